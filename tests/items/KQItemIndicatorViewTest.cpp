/*
 * Checks indicator views that build on one another: a base view holding level, text state and
 * accent colour, one that shows a text label and takes its size, and a counter that turns an
 * item's place among its siblings into that label. The central path is updateForItem, which reads
 * an item and, for the counter, looks through the outline for earlier siblings. The fake outline
 * is filled in order by add, whose first argument is the item's level, and is handed over as the
 * editor.
 */
#include "FakeOutline.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQCounterItemIndicator.h"

#include <gtest/gtest.h>

using platform::Color;

TEST(KQItemIndicatorViewTest, StartsWithNothingHiddenAndABlackAccent)
{
    auto indicator = KQItemIndicatorView::make();
    EXPECT_EQ(indicator->level(), 0u);
    EXPECT_FALSE(indicator->itemHasText());
    // The starting limit lies far above the levels used here, so nothing counts as hidden until it
    // is lowered.
    EXPECT_EQ(indicator->hiddenFromLevel(), 10000);
    ASSERT_TRUE(indicator->accentColor());
    EXPECT_EQ(*indicator->accentColor(), Color::blackColor());
    EXPECT_TRUE(indicator->accentIsBlack());
    EXPECT_FALSE(indicator->dontUseAccentColor());
    EXPECT_EQ(indicator->currentTheme(), KQThemeKindLight);
}

// Equality of colours takes the colour space into account. Device black has the same components as
// blackColor() but doesn't equal it, so it is treated as a chosen accent and returned unchanged.
TEST(KQItemIndicatorViewTest, ABlackInAnotherColourSpaceIsAnAccent)
{
    auto indicator = KQItemIndicatorView::make();
    indicator->setAccentColor(Color::colorWithDeviceRed(0, 0, 0, 1));
    EXPECT_FALSE(indicator->accentIsBlack());
    EXPECT_EQ(indicator->currentAccentColor(), Color::colorWithDeviceRed(0, 0, 0, 1));
}

TEST(KQItemIndicatorViewTest, UpdateTakesLevelAndTextStateAndRedrawsOnlyWhenTheStateChanges)
{
    auto outline = std::make_shared<FakeOutline>();
    auto item = outline->add(3, QString());
    auto indicator = KQItemIndicatorView::make();
    // Drawing once clears the pending redraw, so the flag checked after the update reflects the
    // update alone.
    indicator->display();

    // The level goes from 0 to 3 here without asking for a redraw; what triggers one is a change
    // between empty and non-empty text.
    indicator->updateForItem(item, nullptr);
    EXPECT_EQ(indicator->level(), 3u);
    EXPECT_FALSE(indicator->itemHasText());
    EXPECT_FALSE(indicator->needsDisplay());  // still empty: nothing to redraw

    item->text = QStringLiteral("now with text");
    indicator->updateForItem(item, nullptr);
    EXPECT_TRUE(indicator->itemHasText());
    EXPECT_TRUE(indicator->needsDisplay());

    // Clears the flag raised by the text change, so that a second update with the same text can be
    // seen to leave it down.
    indicator->display();
    indicator->updateForItem(item, nullptr);
    EXPECT_FALSE(indicator->needsDisplay());

    indicator->updateForItem(nullptr, nullptr);  // no item: nothing changes
    EXPECT_EQ(indicator->level(), 3u);
}

TEST(KQItemIndicatorViewTest, AccessibilityLabelNamesTheLevel)
{
    auto indicator = KQItemIndicatorView::make();
    EXPECT_EQ(indicator->accessibilityLabel(), QStringLiteral("Indicator: Level 0"));
    indicator->setLevel(2);
    EXPECT_EQ(indicator->accessibilityLabel(), QStringLiteral("Indicator: Level 2"));
}

TEST(KQAlphaNumericItemIndicatorViewTest, LabelIsAPlainBlackTextInTheItemFont)
{
    auto indicator = KQAlphaNumericItemIndicatorView::make();
    const auto& label = indicator->label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->superview(), indicator);
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isBordered());
    EXPECT_FALSE(label->drawsBackground());
    EXPECT_EQ(label->textColor(), Color::blackColor());
    EXPECT_EQ(label->font(), KQOutlineStyle().itemTextFont());
    EXPECT_EQ(label->lineBreakMode(), platform::LineBreakMode::CharWrapping);
    EXPECT_EQ(indicator->hiddenFromLevel(), 10000);  // the base set-up ran too

    indicator->setTextColor(Color::redColor());
    EXPECT_EQ(label->textColor(), Color::redColor());
}

TEST(KQAlphaNumericItemIndicatorViewTest, TextSizesTheLabelAndTheIndicator)
{
    auto indicator = KQAlphaNumericItemIndicatorView::make();
    indicator->setText(QStringLiteral("12."));
    EXPECT_EQ(indicator->label()->stringValue(), QStringLiteral("12."));
    // Kept by value, since the next setText resizes the frame and the old width is needed for
    // comparison.
    const platform::Size shortSize = indicator->frame().size;
    EXPECT_GT(shortSize.width, 0);
    EXPECT_GT(shortSize.height, 0);
    EXPECT_EQ(shortSize, indicator->label()->frame().size);

    indicator->setText(QStringLiteral("1234."));
    EXPECT_GT(indicator->frame().width(), shortSize.width);
}

TEST(KQCounterItemIndicatorTest, LabelsByStyle)
{
    struct Case {
        unsigned long style;
        unsigned long count;
        const char* label;
    };
    // Style 1 is the bare number, 2 adds a dot and 3 uses letters starting at A for 0. Letters end
    // at 25, which is Z, so 26 falls back to the number with a dot. Styles outside 1 to 3 give
    // "N/A", with 0 and 4 testing both edges.
    const Case cases[] = {
        {1, 0, "0"},    {1, 41, "41"},  {2, 0, "0."},   {2, 7, "7."},    {3, 0, "A."},  {3, 1, "B."},
        {3, 25, "Z."},  {3, 26, "26."}, {3, 99, "99."}, {0, 3, "N/A"},   {4, 3, "N/A"},
    };
    auto indicator = KQCounterItemIndicator::make();
    for (const Case& c : cases) {
        // The static conversion and the label set through an instance are checked against the same
        // text, so the two can't drift apart.
        EXPECT_EQ(KQCounterItemIndicator::stringForCount(c.count, c.style), QString::fromUtf8(c.label))
            << "style " << c.style << " count " << c.count;
        indicator->setEnumerationStyle(c.style);
        indicator->setStringForCountInGroup(c.count);
        EXPECT_EQ(indicator->label()->stringValue(), QString::fromUtf8(c.label));
    }
}

TEST(KQCounterItemIndicatorTest, CountsEarlierSiblingsFromZero)
{
    auto outline = std::make_shared<FakeOutline>();
    auto first = outline->add(0);
    auto second = outline->add(0);
    auto sub = outline->add(1);
    auto third = outline->add(0);

    auto indicator = KQCounterItemIndicator::make();
    // The default style is number with a dot, which is why the labels below end in one.
    EXPECT_EQ(indicator->enumerationStyle(), 2u);
    // The level 1 item starts its own count at 0 and doesn't add to the one around it: the last
    // item has two earlier siblings at level 0 and gets "2.", not "3.".
    const std::pair<std::shared_ptr<FakeItem>, const char*> expected[] = {
        {first, "0."}, {second, "1."}, {sub, "0."}, {third, "2."}};
    for (const auto& [item, label] : expected) {
        indicator->updateForItem(item, outline);
        EXPECT_EQ(indicator->label()->stringValue(), QString::fromUtf8(label));
    }
}

// The count stops at the enclosing level 0 item. If it ran on to the start of the outline, the two
// level 1 items of the first group would be included and the first label would be "C." instead of
// "A.". The level 2 item between the two siblings is passed over, so the second gets "B.".
TEST(KQCounterItemIndicatorTest, SiblingsUnderASuperItemAreCountedInsideItsGroupOnly)
{
    auto outline = std::make_shared<FakeOutline>();
    outline->add(0);
    outline->add(1);  // in the first group: not a sibling of the ones below
    outline->add(1);
    outline->add(0);
    auto a = outline->add(1);
    outline->add(2);
    auto b = outline->add(1);
    const auto editor = outline;

    auto indicator = KQCounterItemIndicator::make();
    indicator->setEnumerationStyle(3);
    indicator->updateForItem(a, editor);
    EXPECT_EQ(indicator->countInGroup(), 0u);
    EXPECT_EQ(indicator->label()->stringValue(), QStringLiteral("A."));
    indicator->updateForItem(b, editor);
    EXPECT_EQ(indicator->countInGroup(), 1u);
    EXPECT_EQ(indicator->label()->stringValue(), QStringLiteral("B."));
}

TEST(KQCounterItemIndicatorTest, TwentySeventhSiblingInLetterStyleIsANumber)
{
    auto outline = std::make_shared<FakeOutline>();
    std::shared_ptr<FakeItem> last;
    // The last of 27 items has 26 before it, the first count beyond the letter Z.
    for (int i = 0; i < 27; ++i)
        last = outline->add(0);
    auto indicator = KQCounterItemIndicator::make();
    indicator->setEnumerationStyle(3);
    indicator->updateForItem(last, outline);
    EXPECT_EQ(indicator->label()->stringValue(), QStringLiteral("26."));
}

// The counter's update differs from the base one, which would have taken level 4 and the text
// state from this item. Here it sets the label and leaves both at their starting values.
TEST(KQCounterItemIndicatorTest, UpdateLeavesLevelAndTextStateAlone)
{
    auto outline = std::make_shared<FakeOutline>();
    auto item = outline->add(4, QStringLiteral("text"));
    auto indicator = KQCounterItemIndicator::make();
    indicator->updateForItem(item, outline);
    EXPECT_EQ(indicator->level(), 0u);
    EXPECT_FALSE(indicator->itemHasText());

    indicator->updateForItem(item, nullptr);  // without an editor nothing precedes it
    EXPECT_EQ(indicator->label()->stringValue(), QStringLiteral("0."));
}
