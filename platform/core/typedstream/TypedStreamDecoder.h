#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/typedstream/TypedStreamParser.h"

#include <memory>
#include <optional>

namespace platform::typedstream {

// Gives the objects of a parsed stream their meaning: checks each class
// against the allow-list and its superclass chain, takes the groups its
// coder writes, resolves back-references (refusing an object that contains
// itself) and bounds nesting and how often references repeat objects.
class TypedStreamDecoder {
public:
    TypedStreamDecoder(const StreamContents& contents, qint64 dataSize);
    ~TypedStreamDecoder();

    // The root object: the first top-level group must be a single object.
    std::optional<Value> decodeRoot(QString* error);
    // Any object of the table, for streams whose top level holds more than
    // one value (colour lists, application files).
    std::optional<Value> decodeEntry(int index, QString* error);

private:
    class Decoder;
    std::unique_ptr<Decoder> d_;
};

}  // namespace platform::typedstream
