/*
 * Converts a wrapped string, URL or image into pasteboard content and back. For writing,
 * writableTypesForPasteboard offers the types and pasteboardPropertyListForType yields the content
 * for one of them, so the two must agree on which kind of value takes which types. For reading,
 * three descriptors pair the accepted types with a callback that turns raw content into a new
 * wrapper, or returns null when the content does not fit.
 */
#include "platform/ui/pasteboard/PasteboardValue.h"

#include "platform/core/graphics/Image.h"
#include "platform/ui/pasteboard/PasteboardType.h"

namespace platform {

QString PasteboardValue::className() const
{
    if (value_.isUrl())
        return QStringLiteral("NSURL");
    if (value_.as<Image>())
        return QStringLiteral("NSImage");
    // Also the answer for an empty value, or for one that is neither URL nor image.
    return QStringLiteral("NSString");
}

QStringList PasteboardValue::writableTypesForPasteboard(Pasteboard*) const
{
    if (const Url* url = value_.url())
        return {url->isFileURL() ? PasteboardType::FileURL : PasteboardType::URL, PasteboardType::String};
    if (value_.as<Image>())
        return {PasteboardType::TIFF, PasteboardType::PNG};
    if (value_.isString())
        return {PasteboardType::String};
    return {};
}

Value PasteboardValue::pasteboardPropertyListForType(const QString& type) const
{
    // The requested type plays no part for a URL: its URL type and the plain text type get the
    // same absolute string.
    if (const Url* url = value_.url())
        return url->absoluteString();
    if (const Image* image = value_.as<Image>()) {
        if (type == PasteboardType::TIFF)
            return image->TIFFRepresentation();
        if (type == PasteboardType::PNG)
            return image->PNGRepresentation();
        return Value();
    }
    return value_.isString() && type == PasteboardType::String ? value_ : Value();
}

PasteboardReading PasteboardValue::stringClass()
{
    PasteboardReading cls;
    cls.name = QStringLiteral("NSString");
    cls.readableTypes = {PasteboardType::String};
    cls.readingOptionsForType = [](const QString&) { return PasteboardReadingOption::AsString; };
    cls.initWithPasteboardPropertyList = [](const Value& content, const QString&, const Dictionary&) -> ObjectPtr {
        // Content of another kind, such as bytes, is refused rather than converted.
        return content.isString() ? make(content) : nullptr;
    };
    return cls;
}

PasteboardReading PasteboardValue::urlClass()
{
    PasteboardReading cls;
    cls.name = QStringLiteral("NSURL");
    cls.readableTypes = {PasteboardType::FileURL, PasteboardType::URL};
    cls.readingOptionsForType = [](const QString&) { return PasteboardReadingOption::AsString; };
    cls.initWithPasteboardPropertyList = [](const Value& content, const QString&,
                                            const Dictionary& options) -> ObjectPtr {
        // Trimming lets a URL with surrounding blanks or a line end still parse. Text that gives
        // no URL, or an empty one, yields null.
        auto url = Url::URLWithString(content.string().trimmed());
        if (!url || url->isEmpty())
            return nullptr;
        if (options.value(PasteboardReadingOptionKey::URLReadingFileURLsOnly).boolValue() && !url->isFileURL())
            return nullptr;
        return make(*url);
    };
    return cls;
}

PasteboardReading PasteboardValue::imageClass()
{
    PasteboardReading cls;
    cls.name = QStringLiteral("NSImage");
    cls.readableTypes = {PasteboardType::TIFF, PasteboardType::PNG};
    // No reading option is set here, unlike for strings and URLs: the image is decoded from bytes,
    // not text.
    cls.initWithPasteboardPropertyList = [](const Value& content, const QString&, const Dictionary&) -> ObjectPtr {
        auto image = Image::fromData(content.data());
        return image ? make(Value(*image)) : nullptr;
    };
    return cls;
}

}  // namespace platform
