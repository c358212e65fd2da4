#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::typedstream {

// The small binary property-list form a typed stream embeds for a font's
// name (little-endian 32-bit type and length, the bytes, zero padding to a
// multiple of four). Only strings are needed: written as UTF-16 with a
// byte-order mark like the platform does, read also in the 8-bit form.
class TypedStreamPropertyList {
public:
    static QByteArray dataWithString(const QString& string);
    static std::optional<QString> stringFromData(const QByteArray& data);
};

}  // namespace platform::typedstream
