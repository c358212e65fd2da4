#include "documents/KQOutlinePatcher.h"

#include "foundation/KQAttributedStringHelper.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"

using platform::Array;
using platform::AttributedString;
using platform::Color;
using platform::Dictionary;
using platform::Value;

namespace {

// Restyles the attributed string under a key, when the key holds one.
void unify(Dictionary& dict, const QString& key, float size, const Color& color)
{
    const Value& value = dict.value(key);
    if (const AttributedString* text = value.as<AttributedString>()) {
        Value restyled(KQAttributedStringHelper::unifyAttributedStringStyle(*text, size, color));
        restyled.setMutable(value.isMutable());
        dict.setObject(key, restyled);
    }
}

}  // namespace

Dictionary KQOutlinePatcher::checkAndPatchOutlineDict(const Dictionary& dict)
{
    return setDefaultFontSizeAndColorInOutlineDict(dict);
}

Dictionary KQOutlinePatcher::setDefaultFontSizeAndColorInOutlineDict(const Dictionary& dict)
{
    Dictionary patched = dict;
    unify(patched, QStringLiteral("titleAttributed"), 18, Color::blackColor());

    const Value& outline = patched.value(QStringLiteral("outlineContent"));
    if (outline.isArray()) {
        Array items = outline.array();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items.at(i).isDictionary())
                continue;
            Dictionary item = items.at(i).dictionary();
            unify(item, QStringLiteral("itemTextAttributed"), 14, Color::blackColor());
            unify(item, QStringLiteral("notesTextAttributed"), 12, Color::windowFrameColor());
            items[i] = Value(item);
        }
        Value restyled(items);
        restyled.setMutable(outline.isMutable());
        patched.setObject(QStringLiteral("outlineContent"), restyled);
    }
    return patched;
}
