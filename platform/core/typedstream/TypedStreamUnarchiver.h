#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Reads the root object of a typed stream, the byte form of the non-keyed
// archiver (".kqdoc", ".kqoutline"). Only the classes documents hold are
// turned into values: strings, numbers, data, dates, URLs, null, arrays,
// dictionaries (with their mutable forms), attributed strings, fonts,
// colours and paragraph styles. Inside an attributed string an attribute of
// any other class is skipped; anywhere else it makes the read fail.
//
// Whatever the bytes, it answers the value or nothing plus an error text:
// lengths, counts and references are checked, nesting is bounded, cycles are
// refused, what back-references expand to is held to the ExpansionBudget of
// the input's size and input above MaximumDataSize is not read.
class TypedStreamUnarchiver {
public:
    static constexpr qint64 MaximumDataSize = qint64(512) * 1024 * 1024;

    static std::optional<Value> unarchiveObjectWithData(const QByteArray& data, QString* error = nullptr);
};

}  // namespace platform
