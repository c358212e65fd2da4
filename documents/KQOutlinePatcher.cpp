/*
 * Gives the rich texts of a document dictionary fixed sizes and colours, working on a copy so that
 * the caller's dictionary stays as it was. The title comes first, then the entries of the outline
 * array, and each restyled value goes back under its old key.
 */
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
void unify(Dictionary& dict, const QString& key, KQAttributedStringHelper::UnifiedAttributes& style)
{
    // The value may refer into the dictionary, so its text and its mutable flag are read before
    // setObject replaces the entry.
    const Value& value = dict.value(key);
    if (const AttributedString* text = value.as<AttributedString>()) {
        Value restyled(style.unify(*text));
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
    KQAttributedStringHelper::UnifiedAttributes titleStyle(18, Color::blackColor());
    unify(patched, QStringLiteral("titleAttributed"), titleStyle);

    const Value& outline = patched.value(QStringLiteral("outlineContent"));
    if (outline.isArray()) {
        Array items = outline.array();
        KQAttributedStringHelper::UnifiedAttributes itemStyle(14, Color::blackColor());
        KQAttributedStringHelper::UnifiedAttributes noteStyle(12, Color::windowFrameColor());
        for (qsizetype i = 0; i < items.size(); ++i) {
            // An entry of another kind stays in its place, so the order and the indexes of the
            // items don't shift.
            if (!items.at(i).isDictionary())
                continue;
            // This is a copy; without the assignment back to items[i] the new styles would be
            // lost.
            Dictionary item = items.at(i).dictionary();
            unify(item, QStringLiteral("itemTextAttributed"), itemStyle);
            unify(item, QStringLiteral("notesTextAttributed"), noteStyle);
            items[i] = Value(std::move(item));
        }
        Value restyled(items);
        restyled.setMutable(outline.isMutable());
        patched.setObject(QStringLiteral("outlineContent"), restyled);
    }
    return patched;
}
