/*
 * Checks the input's size, then runs two stages: the parser turns the bytes into stream contents,
 * and the decoder builds the root value from them, both reporting through the caller's error
 * pointer.
 */
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

#include "platform/core/typedstream/TypedStreamDecoder.h"
#include "platform/core/typedstream/TypedStreamParser.h"

namespace platform {

std::optional<Value> TypedStreamUnarchiver::unarchiveObjectWithData(const QByteArray& data, QString* error)
{
    // Exactly MaximumDataSize bytes still pass.
    if (data.size() > MaximumDataSize) {
        if (error)
            *error = QStringLiteral("the archive is larger than %1 bytes").arg(MaximumDataSize);
        return std::nullopt;
    }
    std::optional<typedstream::StreamContents> contents = typedstream::TypedStreamParser::parse(data, error);
    if (!contents)
        return std::nullopt;
    return typedstream::TypedStreamDecoder(*contents, data.size()).decodeRoot(error);
}

}  // namespace platform
