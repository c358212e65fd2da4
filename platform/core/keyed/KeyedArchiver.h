#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Writes a Value graph as a keyed archive in binary property-list form, laid
// out as the original keyed archiver lays it out: "$objects" starts with
// "$null", every object is numbered before its children, a class description
// follows its first instance's children, numbers and short immutable strings
// are archived once per value, fonts, colours and paragraph styles of
// ordinary size once per object in memory, containers, long strings,
// attributed strings and mutable objects once per occurrence, so what it
// writes never expands far beyond its bytes when read back (ExpansionBudget). Values with no archived form (ranges, geometry, images) make
// the encoding fail.
class KeyedArchiver {
public:
    static constexpr int MaximumDepth = 512;

    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Encodes the value under a top-level key ("root", "documentDict").
    // A null value is stored as a nil reference. False with an error text
    // when the value cannot be archived; the archive is then unusable.
    bool encodeObject(const Value& value, const QString& key, QString* error = nullptr);

    // The finished archive; nothing when an encoding failed or it was
    // already taken.
    std::optional<QByteArray> encodedData(QString* error = nullptr);

    static std::optional<QByteArray> archivedData(const Value& root, const QString& key = QStringLiteral("root"),
                                                  QString* error = nullptr);

private:
    class Encoder;
    std::unique_ptr<Encoder> d_;
};

}  // namespace platform
