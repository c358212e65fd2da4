#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Writes a value graph as a little-endian typed stream with one root
// object, byte for byte as the original non-keyed archiver does for the
// same objects. Strings, data, arrays and dictionaries take their mutable
// classes from the value's mutability mark; numbers keep their kinds;
// dictionaries are written in their insertion order.
//
// Answers nothing plus an error text for a value that has no typed-stream
// form (ranges, points, sizes, rectangles, images, other objects) or nests
// deeper than the unarchiver reads.
class TypedStreamArchiver {
public:
    static std::optional<QByteArray> archivedDataWithRootObject(const Value& root, QString* error = nullptr);
};

}  // namespace platform
