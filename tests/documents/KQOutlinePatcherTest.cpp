/*
 * Fixes what KQOutlinePatcher::checkAndPatchOutlineDict does to the rich texts of an outline
 * dictionary. Titles, items and notes each get their own size and colour, while the font name and
 * other attributes stay. Text without a font gets Helvetica Neue. Dictionaries with absent keys or
 * values of another kind show that the patcher neither adds keys nor converts values.
 */
#include "documents/KQOutlinePatcher.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

AttributedString text(const QString& s, const Dictionary& attrs = {})
{
    return AttributedString(s, attrs);
}

// Looks at every character, so a style that reaches only part of the text fails. An empty string
// would pass without one check. The assertions leave only this helper, not the calling test.
void expectStyle(const Value& v, const QString& fontName, double size, const Color& color)
{
    const AttributedString* s = v.as<AttributedString>();
    ASSERT_NE(s, nullptr);
    for (qint64 i = 0; i < s->length(); ++i) {
        const Dictionary attrs = s->attributesAtIndex(i);
        const Font* font = attrs.value(NSFontAttributeName).as<Font>();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->fontName(), fontName);
        EXPECT_EQ(font->pointSize(), size);
        EXPECT_EQ(attrs.value(NSForegroundColorAttributeName), Value(color));
    }
}

TEST(KQOutlinePatcher, RestylesTitleItemsAndNotes)
{
    // Size 30 and red differ from every expected result, so both must really be replaced: 30
    // becomes 18 in the title and 14 in the item, and the bold font name is kept.
    const Dictionary bold{{NSFontAttributeName, Font::fontWithName("Helvetica Neue Bold", 30)},
                          {NSForegroundColorAttributeName, Color::redColor()},
                          {NSUnderlineStyleAttributeName, 1}};
    const Dictionary dict{
        {"title", "Plan"},
        {"titleAttributed", text("Plan", bold)},
        {"outlineContent",
         Array{Dictionary{{"index", 0}, {"itemText", "a"}, {"itemTextAttributed", text("a", bold)},
                          {"notesText", "n"}, {"notesTextAttributed", text("n")}},
               Dictionary{{"index", 1}, {"itemText", "imported"}, {"notesText", ""}}}},
        {"theme", 3},
    };
    const Dictionary patched = KQOutlinePatcher::checkAndPatchOutlineDict(dict);

    expectStyle(patched.value("titleAttributed"), "Helvetica Neue Bold", 18, Color::blackColor());
    const Array items = patched.value("outlineContent").array();
    ASSERT_EQ(items.size(), 2);
    expectStyle(items.at(0)["itemTextAttributed"], "Helvetica Neue Bold", 14, Color::blackColor());
    // This note came without attributes, so even its font name has to be supplied.
    expectStyle(items.at(0)["notesTextAttributed"], "Helvetica Neue", 12, Color::windowFrameColor());
    // Other attributes and every plain value stay.
    EXPECT_EQ(items.at(0)["itemTextAttributed"].as<AttributedString>()->attributesAtIndex(0).value(
                  NSUnderlineStyleAttributeName),
              Value(1));
    EXPECT_EQ(items.at(0)["itemText"], Value("a"));
    // An item with plain text only is compared as a whole: no styled twin may be made for it.
    EXPECT_EQ(items.at(1), dict.value("outlineContent").array().at(1));
    EXPECT_EQ(patched.value("title"), Value("Plan"));
    EXPECT_EQ(patched.value("theme"), Value(3));
    EXPECT_EQ(patched.allKeys(), dict.allKeys());
}

TEST(KQOutlinePatcher, TitleWithoutRichTextAndMissingOutlineAreLeftAlone)
{
    // A plain title next to a styled item, so one part is skipped while the other is still
    // patched.
    const Dictionary onlyTitle{{"title", "T"}, {"outlineContent", Array{Dictionary{{"itemTextAttributed", text("x")}}}}};
    const Dictionary patched = KQOutlinePatcher::checkAndPatchOutlineDict(onlyTitle);
    EXPECT_FALSE(patched.contains("titleAttributed"));
    expectStyle(patched.value("outlineContent").array().at(0)["itemTextAttributed"], "Helvetica Neue", 14,
                Color::blackColor());

    // The opposite case: a missing outline must not keep the title from being patched, nor appear
    // as an empty array.
    const Dictionary noOutline{{"titleAttributed", text("t")}};
    const Dictionary patchedTitle = KQOutlinePatcher::checkAndPatchOutlineDict(noOutline);
    EXPECT_FALSE(patchedTitle.contains("outlineContent"));
    expectStyle(patchedTitle.value("titleAttributed"), "Helvetica Neue", 18, Color::blackColor());

    // Values of the wrong kind are not touched.
    const Dictionary odd{{"titleAttributed", "plain"}, {"outlineContent", Array{"not a dictionary"}}};
    EXPECT_EQ(KQOutlinePatcher::checkAndPatchOutlineDict(odd), odd);
}

}  // namespace
