#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The classes a keyed archive of ours may name, with the chains the original
// archiver records for them in "$classes" (most derived first). Decoding
// accepts exactly these classes, so the list is also the allow-list.
class KeyedClasses {
public:
    static inline const QString Archiver = QStringLiteral("NSKeyedArchiver");
    static constexpr int Version = 100000;
    static inline const QString NullName = QStringLiteral("$null");

    // Empty for a class outside the allow-list.
    static QStringList chain(const QString& className);
    static bool isKnown(const QString& className) { return !chain(className).isEmpty(); }
};

}  // namespace platform
