#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kqtest {

// A canonical text of a binary property list (dictionary keys sorted), made
// once by our reader and once by libplist, so the two can be compared.
std::optional<QString> dumpWithOurReader(const QByteArray& bytes);
std::optional<QString> dumpWithLibplist(const QByteArray& bytes);

// The "$objects" table of a keyed archive, one canonical line per object.
QStringList keyedObjectTable(const QByteArray& bytes);

// The same archive with "$top" replaced by {"root": UID(uid)}, so one object
// inside a larger archive (a font in a nib) can be decoded on its own.
QByteArray withRootUid(const QByteArray& bytes, quint64 uid);

}  // namespace kqtest
