/*
 * Checks restyling, trimming, word counting and measuring of texts. The restyling tests compare
 * single characters first, then a batch run through one UnifiedAttributes object against the same
 * texts restyled one by one, which shows that reuse between texts changes no result. The trimming
 * tests run a plain and an attributed form over the same table. The measuring test mostly compares
 * sizes with each other, because exact numbers would depend on font metrics.
 */
#include "foundation/KQAttributedStringHelper.h"

#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Color;
using platform::Dictionary;
using platform::Font;
using platform::Range;
using platform::Value;

namespace {

TEST(KQAttributedStringHelperTest, UnifyKeepsFacesAndOtherAttributes)
{
    // Characters 0 to 3 are "Bold", 4 is the space and 5 to 8 are "rest". The ranges below are a
    // start and a length, so the link at {6, 2} covers characters 6 and 7 only.
    AttributedString text("Bold rest");
    text.addAttribute(platform::NSFontAttributeName, Font::fontWithName("Helvetica Neue Bold", 18), Range{0, 4});
    text.addAttribute(platform::NSForegroundColorAttributeName, Color::redColor(), Range{0, 9});
    text.addAttribute(platform::NSUnderlineStyleAttributeName, Value::int32(1), Range{5, 4});
    text.addAttribute(platform::NSLinkAttributeName, "https://example.org", Range{6, 2});

    const Color blue = Color::colorWithDeviceRed(0, 0, 1, 1);
    const AttributedString unified = KQAttributedStringHelper::unifyAttributedStringStyle(text, 12, blue);

    ASSERT_EQ(unified.string(), text.string());
    struct Expected {
        qint64 index;
        Font font;
        bool underlined;
        bool link;
    };
    // The indexes sit on both sides of the run borders: 3 and 4 for the font, 4 and 5 for the
    // underline, 6 and 8 for the link. Characters from 4 on had no font and must come out as
    // Helvetica Neue, while "Bold" keeps its face and only goes from size 18 to 12.
    const std::vector<Expected> expected{
        {0, Font::fontWithName("Helvetica Neue Bold", 12), false, false},
        {3, Font::fontWithName("Helvetica Neue Bold", 12), false, false},
        {4, Font::fontWithName("Helvetica Neue", 12), false, false},
        {5, Font::fontWithName("Helvetica Neue", 12), true, false},
        {6, Font::fontWithName("Helvetica Neue", 12), true, true},
        {8, Font::fontWithName("Helvetica Neue", 12), true, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.index);
        const Dictionary attributes = unified.attributesAtIndex(e.index);
        // This has to stop the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(attributes.value(platform::NSFontAttributeName).as<Font>());
        EXPECT_EQ(*attributes.value(platform::NSFontAttributeName).as<Font>(), e.font);
        EXPECT_EQ(attributes.value(platform::NSForegroundColorAttributeName), Value(blue));
        EXPECT_EQ(attributes.contains(platform::NSUnderlineStyleAttributeName), e.underlined);
        EXPECT_EQ(attributes.contains(platform::NSLinkAttributeName), e.link);
    }
    EXPECT_TRUE(unified.isMutable());
    EXPECT_EQ(KQAttributedStringHelper::unifyAttributedStringStyle(AttributedString(), 12, blue).length(), 0);
}

// Texts restyled together share what was restyled from shared attributes,
// answer as each restyled alone does, and an edit of one leaves the others
// (and the texts they came from) as they were.
TEST(KQAttributedStringHelperTest, TextsRestyledTogetherShareAttributesButNotEdits)
{
    // This one dictionary is handed to several texts, which is what makes sharing of the restyled
    // result possible.
    const Dictionary shared{{platform::NSFontAttributeName, Font::fontWithName("Helvetica Neue Bold", 18)},
                            {platform::NSUnderlineStyleAttributeName, Value::int32(1)}};
    // Equal to the shared attributes but a dictionary of its own, with its
    // keys in the other order.
    const Dictionary alike{{platform::NSUnderlineStyleAttributeName, Value::int32(1)},
                           {platform::NSFontAttributeName, Font::fontWithName("Helvetica Neue Bold", 18)}};
    const Dictionary other{{platform::NSFontAttributeName, Font::fontWithName("Times-Roman", 9)}};
    // Later checks use positions in this list: 0 and 2 are built from the same dictionary, 3 from
    // the equal but separate one. Adding a text before them would shift those checks.
    std::vector<AttributedString> texts{AttributedString("first", shared), AttributedString("second", other),
                                        AttributedString("third", shared), AttributedString("fourth", alike),
                                        AttributedString("", shared)};
    // "shared" starts at character 11 and "other" at 23. The words between them have no
    // attributes, so one text mixes bare runs with runs whose attributes were seen in earlier
    // texts.
    AttributedString mixed("plain then shared then other");
    mixed.setAttributes(shared, Range{11, 6});
    mixed.setAttributes(other, Range{23, 5});
    texts.push_back(mixed);
    // More distinct attributes than are looked for, then the shared ones again.
    for (int i = 0; i < 12; ++i)
        texts.emplace_back(QStringLiteral("size %1").arg(i),
                           Dictionary{{platform::NSFontAttributeName, Font::fontWithName("Courier", 8 + i)}});
    texts.emplace_back("last", shared);
    // Kept for the last check, which would show an edit of a restyled text reaching back into its
    // source.
    const std::vector<AttributedString> before = texts;

    const Color blue = Color::colorWithDeviceRed(0, 0, 1, 1);
    // One object serves all the texts, so what it worked out for one can be used for the next; its
    // size and color are fixed here.
    KQAttributedStringHelper::UnifiedAttributes style(12, blue);
    std::vector<AttributedString> together;
    for (const AttributedString& t : texts)
        together.push_back(style.unify(t));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const AttributedString alone = KQAttributedStringHelper::unifyAttributedStringStyle(texts[i], 12, blue);
        EXPECT_EQ(together[i], alone);
        // The run counts must agree before the loop below uses one index for both lists.
        ASSERT_EQ(together[i].runs().size(), alone.runs().size());
        for (size_t r = 0; r < alone.runs().size(); ++r)
            EXPECT_EQ(together[i].runs()[r].attributes.allKeys(), alone.runs()[r].attributes.allKeys());
        EXPECT_TRUE(together[i].isMutable());
    }
    // Texts 0 and 2 must share storage, not merely be equal. Text 3 has equal attributes too, but
    // they come from another dictionary and so keep their own storage.
    EXPECT_TRUE(together[0].runs()[0].attributes.sharesStorageWith(together[2].runs()[0].attributes));
    EXPECT_FALSE(together[0].runs()[0].attributes.sharesStorageWith(together[3].runs()[0].attributes));

    // Text 0 shares its attributes with text 2 at this point, so both edits must work on a copy.
    // "first" has five characters: 0 and 1 turn red, 2 to 4 lose the underline.
    together[0].addAttribute(platform::NSForegroundColorAttributeName, Color::redColor(), Range{0, 2});
    together[0].removeAttribute(platform::NSUnderlineStyleAttributeName, Range{2, 3});
    EXPECT_EQ(together[2], KQAttributedStringHelper::unifyAttributedStringStyle(texts[2], 12, blue));
    EXPECT_EQ(together[2].runs()[0].attributes.value(platform::NSForegroundColorAttributeName), Value(blue));
    EXPECT_TRUE(together[2].runs()[0].attributes.contains(platform::NSUnderlineStyleAttributeName));
    EXPECT_EQ(texts, before);
}

TEST(KQAttributedStringHelperTest, NormalizeTrimsOnlyTheEnds)
{
    struct Case {
        QString input;
        QString expected;
    };
    // Tabs, line breaks, the no-break space, the line separator and the ideographic space all go
    // when they stand at an end. White space between other characters stays as it is, even three
    // spaces in a row, and a text of nothing else becomes empty.
    const std::vector<Case> cases{
        {"\tfoo bar\n", "foo bar"},
        {"foo bar", "foo bar"},
        {"foo b", "foo b"},
        {"foo   bar", "foo   bar"},
        {"  \n ", ""},
        {"", ""},
        {QString::fromUtf8("\u00a0\u2028x\u3000"), "x"},
        {"a\n\nb", "a\n\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(KQAttributedStringHelper::normalizeString(c.input), c.expected);
        const AttributedString normalized = KQAttributedStringHelper::normalizeAttributedString(AttributedString(c.input));
        EXPECT_EQ(normalized.string(), c.expected);
    }
}

TEST(KQAttributedStringHelperTest, NormalizeKeepsTheAttributesOfWhatRemains)
{
    AttributedString text(" ab ");
    // The underline covers "b" and the trailing space. Trimming moves "b" from index 2 to 1, so
    // attributes must move along with their characters.
    text.addAttribute(platform::NSUnderlineStyleAttributeName, Value::int32(1), Range{2, 2});
    const AttributedString normalized = KQAttributedStringHelper::normalizeAttributedString(text);
    ASSERT_EQ(normalized.string(), "ab");
    EXPECT_FALSE(normalized.attributesAtIndex(0).contains(platform::NSUnderlineStyleAttributeName));
    EXPECT_TRUE(normalized.attributesAtIndex(1).contains(platform::NSUnderlineStyleAttributeName));
    EXPECT_TRUE(normalized.isMutable());
}

TEST(KQAttributedStringHelperTest, CountsWords)
{
    struct Case {
        QString input;
        unsigned long words;
    };
    // Spaces, line breaks and tabs separate words, and punctuation on its own counts as none, so
    // "--- !!" gives 0.
    const std::vector<Case> cases{
        {"", 0}, {"hello, world", 2}, {"  ", 0}, {"one", 1}, {"a b\nc\td", 4}, {"--- !!", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQAttributedStringHelper::numberOfWordsInString(c.input), c.words) << c.input.toStdString();
}

// Sets a font explicitly, so the measured texts do not depend on what is used when none is given.
AttributedString sample(const QString& string)
{
    return AttributedString(string, Dictionary{{platform::NSFontAttributeName, Font::fontWithName("Helvetica Neue", 14)}});
}

TEST(KQAttributedStringHelperTest, MeasuresTheSpaceTheTextNeeds)
{
    EXPECT_EQ(KQAttributedStringHelper::stringSize(AttributedString(), 100, 100), (platform::Size{0, 0}));

    const AttributedString line = sample("Some words");
    // Bounds this large leave the short text on one line; the result serves as the yardstick for
    // the checks below.
    const platform::Size one = KQAttributedStringHelper::stringSize(line, 1000, 1000);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);

    // A final line break adds no empty line to the height.
    const platform::Size withBreak = KQAttributedStringHelper::stringSize(sample("Some words\n"), 1000, 1000);
    EXPECT_DOUBLE_EQ(withBreak.height, one.height);

    // These two functions are compared as float, so the double sizes are cast before comparing.
    const float unboundedHeight = KQAttributedStringHelper::calcAttributedStringSize_forWidth(line, 1000);
    EXPECT_FLOAT_EQ(unboundedHeight, static_cast<float>(one.height));
    // A width of 40 makes the text wrap, and only the extra height is checked, not its amount.
    const float narrowHeight = KQAttributedStringHelper::calcAttributedStringSize_forWidth(line, 40);
    EXPECT_GT(narrowHeight, unboundedHeight);
    EXPECT_FLOAT_EQ(KQAttributedStringHelper::calcAttributedStringSize_forHeight(line, 1000),
                    static_cast<float>(one.width));
}

}  // namespace
