/*
 * Checks when rows use one look record and when they part from it. The fixture's rows begin on a
 * common record; a setter moves just the row it is called on, and rows whose values match again
 * end up on the same record. The helper detects this by address, so a shared record can be told
 * from an equal copy. The second test takes a colour from the editor's style to the rows and on to
 * their text views.
 */
#include "tests/items/ItemRowFixture.h"

#include "foundation/KQOutlineStyle.h"
#include "items/KQItemTextView.h"

using platform::Color;
using platform::Font;

namespace {

bool shareALook(const KQItemViewControllerPtr& a, const KQItemViewControllerPtr& b)
{
    // Compares addresses rather than colours, so equal colours in two records give false. It needs
    // itemTextColor() to return a reference to the stored colour.
    return &a->itemTextColor() == &b->itemTextColor();
}

}  // namespace

// Rows hold their accent, fonts and colours in one record they share; a
// change to one row's look leaves every other row as it was.
TEST_F(ItemRowFixture, ALookChangedOnOneRowLeavesTheOthersAsTheyWere)
{
    const auto& a = items[0];
    const auto& b = items[1];
    const auto& c = items[2];
    EXPECT_TRUE(shareALook(a, b));
    EXPECT_TRUE(shareALook(b, c));
    const Color red = Color::colorWithSRGBRed(1, 0, 0, 1);
    const Color blue = Color::colorWithSRGBRed(0, 0, 1, 1);
    const Font big = Font::fontWithName(QStringLiteral("Helvetica Neue"), 20);

    a->setAccentColor(red);
    EXPECT_EQ(a->currentAccentColor(), red);
    EXPECT_EQ(b->currentAccentColor(), Color::blackColor());
    EXPECT_FALSE(shareALook(a, b));
    // b reaches red by its own call yet lands on a's record, so equal looks are joined again and
    // not merely split.
    b->setAccentColor(red);
    EXPECT_TRUE(shareALook(a, b));

    c->setItemTextColor(blue);
    c->setItemNoteFont(big);
    c->setItemTextFont(big);
    c->setItemNoteColor(red);
    for (const auto& item : {a, b}) {
        EXPECT_EQ(item->itemTextColor(), Color::blackColor());
        EXPECT_EQ(item->itemNoteColor(), Color::windowFrameColor());
        EXPECT_EQ(item->itemTextFont(), Font::fontWithName(QStringLiteral("Helvetica Neue"), 14));
        EXPECT_EQ(item->itemNoteFont(), Font::fontWithName(QStringLiteral("Helvetica Neue"), 12));
    }
    EXPECT_EQ(c->itemTextColor(), blue);
    EXPECT_EQ(c->itemNoteColor(), red);
    EXPECT_EQ(c->itemTextFont(), big);
    EXPECT_EQ(c->itemNoteFont(), big);
    EXPECT_EQ(c->currentAccentColor(), Color::blackColor());

    // Back to the first look: the row shares it again.
    c->setItemTextColor(Color::blackColor());
    c->setItemNoteColor(Color::windowFrameColor());
    c->setItemTextFont(Font::fontWithName(QStringLiteral("Helvetica Neue"), 14));
    c->setItemNoteFont(Font::fontWithName(QStringLiteral("Helvetica Neue"), 12));
    // A row made only now starts on the first look's record, which shows that c came back to that
    // record and not to an equal one.
    auto fresh = makeItem(QStringLiteral("d"));
    EXPECT_TRUE(shareALook(c, fresh));
}

TEST_F(ItemRowFixture, AStyleColourReachesEveryRowsTextAndTheirSharedLook)
{
    editor->style = std::make_shared<KQOutlineStyle>();
    const Color green = Color::colorWithSRGBRed(0, 0.5, 0, 1);
    editor->style->setItemTextColor(green);
    for (const auto& item : items)
        item->outlineStyleDidChange(*editor->style);
    for (const auto& item : items) {
        EXPECT_EQ(item->itemTextColor(), green);
        EXPECT_EQ(item->textView()->textColor(), green);
    }
    EXPECT_TRUE(shareALook(items[0], items[2]));
    // A row whose text colour is set directly keeps it against the others.
    items[1]->setItemFont_size_color(QStringLiteral("Helvetica Neue"), 14, Color::blackColor());
    EXPECT_EQ(items[1]->itemTextColor(), Color::blackColor());
    EXPECT_EQ(items[1]->textView()->textColor(), Color::blackColor());
    EXPECT_EQ(items[0]->itemTextColor(), green);
}
