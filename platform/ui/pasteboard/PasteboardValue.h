#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"
#include "platform/ui/pasteboard/PasteboardReading.h"
#include "platform/ui/pasteboard/PasteboardWriting.h"

namespace platform {

// A string, URL or image on its way to or from a pasteboard (the value
// classes that write and read themselves in the original). Strings write
// plain text; URLs their URL type and plain text; images TIFF and PNG.
class PasteboardValue : public Object, public PasteboardWriting {
public:
    explicit PasteboardValue(Value value) : value_(std::move(value)) {}
    static std::shared_ptr<PasteboardValue> make(Value value) { return std::make_shared<PasteboardValue>(std::move(value)); }
    QString className() const override;
    const Value& value() const { return value_; }

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    Value pasteboardPropertyListForType(const QString& type) const override;

    // Reading classes. URLs honour the file-URLs-only option.
    static PasteboardReading stringClass();
    static PasteboardReading urlClass();
    static PasteboardReading imageClass();

private:
    Value value_;
};

}  // namespace platform
