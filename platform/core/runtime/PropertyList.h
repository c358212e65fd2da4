#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// XML property lists <-> values, through libplist. Booleans stay booleans,
// integers integers (read back as 64-bit) and reals reals (read back as
// doubles). Kinds without a property-list form (ranges, geometry, URLs,
// objects, null) cannot be written.
class PropertyList {
public:
    // Nothing plus an error text for bytes that are not a property list.
    static std::optional<Value> fromXml(const QByteArray& xml, QString* error = nullptr);
    // Nothing plus an error text when the value holds a kind without a
    // property-list form.
    static std::optional<QByteArray> toXml(const Value& value, QString* error = nullptr);
};

}  // namespace platform
