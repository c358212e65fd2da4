/*
 * Pins down how a paragraph style behaves as a plain value. It checks the defaults and the integer
 * values of some enum members, then equality field by field, then the trip into a Value and back.
 * The equality test works on copies of one base style, so the base stays at its defaults
 * throughout.
 */
#include "platform/core/text/ParagraphStyle.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ParagraphStyle, DefaultsAreTheOriginals)
{
    const ParagraphStyle s = ParagraphStyle::defaultParagraphStyle();
    EXPECT_EQ(s.alignment, TextAlignment::Natural);
    EXPECT_EQ(s.lineBreakMode, LineBreakMode::WordWrapping);
    EXPECT_EQ(s.baseWritingDirection, WritingDirection::Natural);
    // Twelve left stops with the first at 28 and the last at 336, which is 12 × 28. The size is
    // asserted because front() and back() need a non-empty list.
    ASSERT_EQ(s.tabStops.size(), 12u);
    EXPECT_EQ(s.tabStops.front(), (TextTab{TextAlignment::Left, 28}));
    EXPECT_EQ(s.tabStops.back(), (TextTab{TextAlignment::Left, 336}));
    EXPECT_FLOAT_EQ(s.tighteningFactorForTruncation, 0.05f);
    EXPECT_TRUE(s.isDefault());
    // The archived numbering of alignments and line-break modes.
    EXPECT_EQ(static_cast<int>(TextAlignment::Right), 1);
    EXPECT_EQ(static_cast<int>(TextAlignment::Center), 2);
    EXPECT_EQ(static_cast<int>(LineBreakMode::CharWrapping), 1);
    EXPECT_EQ(static_cast<int>(LineBreakMode::TruncatingTail), 4);
}

TEST(ParagraphStyle, EqualityComparesEveryFieldButMutability)
{
    ParagraphStyle a;
    // The copy reports another class name, yet must still compare equal.
    ParagraphStyle b = a.mutableCopy();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.className(), QStringLiteral("NSParagraphStyle"));
    EXPECT_EQ(b.className(), QStringLiteral("NSMutableParagraphStyle"));

    // Every entry alters one thing on a fresh copy, so the index printed on failure tells which
    // change the comparison missed.
    const std::vector<std::function<void(ParagraphStyle&)>> changes{
        [](ParagraphStyle& s) { s.alignment = TextAlignment::Center; },
        [](ParagraphStyle& s) { s.lineBreakMode = LineBreakMode::TruncatingTail; },
        [](ParagraphStyle& s) { s.headIndent = 10; },
        [](ParagraphStyle& s) { s.tailIndent = -5; },
        [](ParagraphStyle& s) { s.paragraphSpacing = 4; },
        [](ParagraphStyle& s) { s.lineHeightMultiple = 1.2; },
        [](ParagraphStyle& s) { s.tabStops.pop_back(); },
        [](ParagraphStyle& s) { s.tabStops[0].alignment = TextAlignment::Right; },
        [](ParagraphStyle& s) { s.headerLevel = 2; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        ParagraphStyle c = a;
        changes[i](c);
        EXPECT_NE(c, a) << i;
        EXPECT_FALSE(c.isDefault()) << i;
        // Equality must also hold through the Value wrapper.
        EXPECT_FALSE(Value(c) == Value(a)) << i;
    }
}

TEST(ParagraphStyle, IsAValueKind)
{
    ParagraphStyle s;
    s.alignment = TextAlignment::Right;
    const Value v(s);
    EXPECT_EQ(v.kind(), ValueKind::ParagraphStyle);
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(v.as<ParagraphStyle>(), nullptr);
    EXPECT_EQ(v.as<ParagraphStyle>()->alignment, TextAlignment::Right);
    EXPECT_TRUE(v.description().startsWith(QStringLiteral("Alignment right, ")));
}

}  // namespace
