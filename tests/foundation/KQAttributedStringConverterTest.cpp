/*
 * Checks how font and underline attributes turn into text with u, i and b tags. The table test
 * builds each text from short segments and converts it whole, so its expected strings fix where
 * tags open, close and nest. The last test drives closeTag directly, keeping the tag stack, the
 * state flags and the open flags in local variables. closeTag changes these in place, so its three
 * calls build on one another and their order matters.
 */
#include "foundation/KQAttributedStringConverter.h"

#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Dictionary;
using platform::Font;
using platform::Value;

namespace {

// A styled text written as segments "text:flags", flags from u (underline),
// b (bold) and i (italic).
AttributedString styled(const std::vector<std::pair<QString, QString>>& segments)
{
    AttributedString text;
    for (const auto& [segment, flags] : segments) {
        Dictionary attributes;
        const bool bold = flags.contains('b');
        const bool italic = flags.contains('i');
        if (bold || italic) {
            // The face is carried by the font name alone. Bold comes before Italic whatever the
            // order of the flags, so "bi" and "ib" both give "Helvetica Neue Bold Italic".
            const QString name = QStringLiteral("Helvetica Neue") + (bold ? QStringLiteral(" Bold") : QString()) +
                                 (italic ? QStringLiteral(" Italic") : QString());
            attributes.setObject(platform::NSFontAttributeName, Font::fontWithName(name, 14));
        } else {
            attributes.setObject(platform::NSFontAttributeName, Font::fontWithName("Helvetica Neue", 14));
        }
        if (flags.contains('u'))
            attributes.setObject(platform::NSUnderlineStyleAttributeName, Value::int32(platform::NSUnderlineStyleSingle));
        text.appendAttributedString(AttributedString(segment, attributes));
    }
    return text;
}

TEST(KQAttributedStringConverterTest, TagsNestProperly)
{
    struct Case {
        const char* label;
        std::vector<std::pair<QString, QString>> segments;
        QString expected;
    };
    // Tags that open at the same character nest as u, i, b from the outside in. When an outer tag
    // ends while an inner one goes on, the inner one is closed first and then opened again: a:u,
    // b:ub, c:b gives <u>a<b>b</b></u><b>c</b>.
    const std::vector<Case> cases{
        {"empty", {}, ""},
        {"plain", {{"plain", ""}}, "plain"},
        {"bold then plain", {{"ab", "b"}, {"cd", ""}}, "<b>ab</b>cd"},
        {"bold underlined, space, bold", {{"AB", "ub"}, {" ", ""}, {"CD", "b"}}, "<u><b>AB</b></u> <b>CD</b>"},
        {"bold inside underline", {{"a", "u"}, {"b", "ub"}, {"c", "u"}}, "<u>a<b>b</b>c</u>"},
        {"underline ends inside bold", {{"a", "u"}, {"b", "ub"}, {"c", "b"}}, "<u>a<b>b</b></u><b>c</b>"},
        {"italic then bold italic", {{"x", "i"}, {"y", "bi"}, {"z", "b"}}, "<i>x<b>y</b></i><b>z</b>"},
        {"all three at once", {{"q", "ubi"}}, "<u><i><b>q</b></i></u>"},
        {"underline ends under italic and bold", {{"q", "ubi"}, {"r", "bi"}}, "<u><i><b>q</b></i></u><i><b>r</b></i>"},
        {"tag still open at the end", {{"x", ""}, {"y", "u"}}, "x<u>y</u>"},
        {"special characters", {{"a&<", "b"}, {">\"'", ""}}, "<b>a&amp;&lt;</b>&gt;&quot;&apos;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(KQAttributedStringConverter::stringWithXMLStyleInfoForAttributedString(styled(c.segments)),
                  c.expected);
    }
}

TEST(KQAttributedStringConverterTest, TextWithoutFontOrWithZeroUnderlineIsPlain)
{
    AttributedString text("ab");
    // Only the "a" gets the zero underline; the "b" has no attributes, so both ways of having no
    // style appear in one text.
    text.addAttribute(platform::NSUnderlineStyleAttributeName, Value::int32(0), platform::Range{0, 1});
    EXPECT_EQ(KQAttributedStringConverter::stringWithXMLStyleInfoForAttributedString(text), "ab");
}

TEST(KQAttributedStringConverterTest, ClosingATagPopsOnlyWhatIsOpenAndIgnoresUnknownNames)
{
    QString xml;
    // The last entry is the innermost tag, so u cannot be closed without popping b first.
    QStringList tags{"u", "b"};
    bool stateU = true, stateB = true, stateI = false;
    bool openU = false, openB = false, openI = false;

    KQAttributedStringConverter::closeTag("x", xml, tags, false, false, false, stateU, stateB, stateI, openU, openB,
                                          openI);
    EXPECT_EQ(xml, "");

    // The character keeps bold: it is reopened after the underline closes.
    KQAttributedStringConverter::closeTag("u", xml, tags, false, true, false, stateU, stateB, stateI, openU, openB,
                                          openI);
    // Both tags are closed in the text, but no new <b> is written here: openB only marks that one
    // is due, while stateB stays true.
    EXPECT_EQ(xml, "</b></u>");
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_FALSE(stateU);
    EXPECT_TRUE(stateB);
    EXPECT_TRUE(openB);

    // A tag that is not on the stack empties it without failing.
    stateI = true;
    tags = QStringList{"b"};
    KQAttributedStringConverter::closeTag("i", xml, tags, false, false, false, stateU, stateB, stateI, openU, openB,
                                          openI);
    // Bold is not wanted this time, so popping b clears stateB as well.
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_FALSE(stateI);
    EXPECT_FALSE(stateB);
}

}  // namespace
