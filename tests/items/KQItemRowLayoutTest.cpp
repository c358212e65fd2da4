/*
 * Checks where the row's constraints put its parts at different widths, levels and contents. A
 * test sets text, note or level, lays the row out at a width and, where the height matters, lets
 * the row take the height it asks for before reading the frames. The y axis points up: the text
 * hangs 3 points below the row's top edge and the attachment container lies beneath it. The
 * reference is a one-line row, 600 points wide and 30 high.
 */
#include "ItemRowFixture.h"

#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTriangleButton.h"

namespace {

using platform::Rect;
using platform::Size;

// Supplies the two layout steps the tests combine. layOut changes only the width, so a test that
// expects another height has to call fitHeight after it.
class ItemRowLayoutTest : public ItemRowFixture {
protected:
    // Lays the row out at the given width, keeping its height.
    void layOut(const KQItemViewControllerPtr& item, double width)
    {
        auto row = item->itemView();
        row->setFrameSize(Size{width, row->frame().height()});
        row->layoutSubtreeIfNeeded();
    }
    // Gives the row the height it asks for and lays it out again, as the
    // editor's table does.
    void fitHeight(const KQItemViewControllerPtr& item)
    {
        auto row = item->itemView();
        // A layout pass can change the height the row asks for, so sizing and layout are repeated
        // to let the two settle. Tests that compare the row's height with its intrinsic height
        // rely on that.
        for (int round = 0; round < 3; ++round) {
            row->setFrameSize(Size{row->frame().width(), row->intrinsicContentSize().height});
            row->layoutSubtreeIfNeeded();
        }
    }
    // Touching edges count as inside. Both rectangles must be in the same coordinate system.
    static void expectInside(const Rect& inner, const Rect& outer, const char* what)
    {
        EXPECT_GE(inner.minX(), outer.minX()) << what;
        EXPECT_GE(inner.minY(), outer.minY()) << what;
        EXPECT_LE(inner.maxX(), outer.maxX()) << what;
        EXPECT_LE(inner.maxY(), outer.maxY()) << what;
    }
};

// The numbers belong together: the text runs from 44 to 564, which leaves the 36 points of right
// margin, and its 24 points plus 3 above and below make the row's 30. Without a note or label the
// container has no height.
TEST_F(ItemRowLayoutTest, LevelZeroKeepsTheInterfaceFilesFramesAndMetrics)
{
    const auto& item = items[0];
    item->redrawItem();
    layOut(item, 600);
    EXPECT_EQ(item->indicator()->frame(), Rect(20, 7, 16, 16));
    EXPECT_EQ(item->disclosureTriangle()->frame(), Rect(4, 9, 12, 12));
    EXPECT_EQ(item->textView()->frame(), Rect(44, 3, 520, 24));
    EXPECT_EQ(item->attachmentContainer()->frame(), Rect(44, 0, 520, 0));
    EXPECT_EQ(item->indicatorLeadingConstraint()->constant(), 0);
    EXPECT_EQ(item->itemView()->intrinsicContentSize().height, 30);
    EXPECT_EQ(item->baseLayerIndent_Indicator(), 20);
    EXPECT_EQ(item->baseLayerIndent_TextView(), 44);
    EXPECT_EQ(item->spaceRight_TextView(), 36);
    EXPECT_EQ(item->spaceTop_TextView(), 3);
    EXPECT_EQ(item->frameSpaceHeight(), 3);
}

// A level moves the left edges only. At level 3 the indent is 75, so the text starts at 119, still
// ends at 564 and is 445 wide instead of 520.
TEST_F(ItemRowLayoutTest, LevelsIndentIndicatorTriangleTextAndAttachments)
{
    const auto& item = items[0];
    item->setNote(QStringLiteral("a note"));
    for (int level : {0, 1, 3}) {
        item->setLayerIndexAndRedrawForLayer_animated(level, false);
        layOut(item, 600);
        const double indent = item->indentationForLayer(level);
        EXPECT_EQ(item->indicatorLeadingConstraint()->constant(), indent) << level;
        EXPECT_EQ(item->indicator()->frame().origin.x, 20 + indent) << level;
        EXPECT_EQ(item->disclosureTriangle()->frame().origin.x, 4 + indent) << level;
        EXPECT_EQ(item->textView()->frame().origin.x, 44 + indent) << level;
        EXPECT_EQ(item->textView()->frame().maxX(), 564) << level;
        EXPECT_EQ(item->attachmentContainer()->frame().origin.x, 44 + indent) << level;
        EXPECT_EQ(item->attachmentContainer()->frame().width(), item->textView()->frame().width()) << level;
        // The triangle stays centred on the indicator's middle line.
        EXPECT_EQ(item->disclosureTriangle()->frame().midY(), item->indicator()->frame().midY()) << level;
    }
    // The loop takes its expected indents from the item itself; this line ties one of them to a
    // fixed number, 3 times 25.
    EXPECT_EQ(item->indentationForLayer(3), 75);
}

TEST_F(ItemRowLayoutTest, TextReachesTheRightMarginAtEveryRowWidth)
{
    const auto& item = items[1];
    item->setLayerIndexAndRedrawForLayer_animated(1, false);
    // The widths go up and then down again, so both growing and shrinking are covered. At 400 the
    // text is 400 - 69 - 36 = 295 wide, where 69 is the base 44 plus one level of 25.
    for (double width : {400.0, 800.0, 600.0}) {
        layOut(item, width);
        const Rect text = item->textView()->frame();
        EXPECT_EQ(text.origin.x, 69) << width;
        EXPECT_EQ(text.width(), width - 69 - item->spaceRight_TextView()) << width;
        // The buttons at the right follow the edge as well.
        EXPECT_EQ(item->btnaddAndEditNote()->frame().maxX(), width - 16) << width;
    }
}

TEST_F(ItemRowLayoutTest, MoreTextOrANoteMakesTheRowTallerWithNothingClipped)
{
    struct Case {
        const char* what;
        QString text;
        QString note;
    };
    const Case cases[] = {
        {"two lines of text", QStringLiteral("first line\nsecond line"), QString()},
        {"a note", QStringLiteral("an item"), QStringLiteral("its note")},
        {"a long text wrapping at the row's width",
         QStringLiteral("a text long enough to need more than one line of the row at this width, and more"),
         QString()},
        {"two lines and a two-line note", QStringLiteral("one\ntwo"), QStringLiteral("three\nfour")},
    };
    for (const Case& c : cases) {
        // Each case gets a new item, so no height or note is left over from the one before.
        auto item = makeItem(QStringLiteral("x"));
        item->setItemString(c.text);
        if (!c.note.isEmpty())
            item->setNote(c.note);
        item->redrawItem();
        layOut(item, 400);
        fitHeight(item);
        const Rect row = item->itemView()->bounds();
        EXPECT_GT(row.height(), 30) << c.what;
        const Rect text = item->textView()->frame();
        EXPECT_GE(text.height(), item->textView()->intrinsicContentSize().height) << c.what;
        expectInside(text, row, c.what);
        // The text stays pinned to the top, so extra height has to open up below it.
        EXPECT_EQ(row.maxY() - text.maxY(), 3) << c.what;
        const Rect container = item->attachmentContainer()->frame();
        expectInside(container, row, c.what);
        EXPECT_LE(container.maxY(), text.minY()) << c.what;
        if (auto note = item->notesTextView()) {
            EXPECT_GE(note->frame().height(), note->intrinsicContentSize().height) << c.what;
            EXPECT_GT(note->frame().height(), 0) << c.what;
            // The note's frame is in the container's coordinates, so it is compared with a
            // rectangle at the origin and not with the container's own frame.
            expectInside(note->frame(), Rect(0, 0, container.width(), container.height()), c.what);
        }
        // The row asks for exactly what it holds.
        EXPECT_EQ(item->itemView()->intrinsicContentSize().height, row.height()) << c.what;
    }
}

// The row must shrink as well as grow: a note view still taking part in the layout after its
// removal would keep the row above 30 points.
TEST_F(ItemRowLayoutTest, RemovingTheNoteBringsTheRowBackToOneLine)
{
    const auto& item = items[2];
    item->setNote(QStringLiteral("a note"));
    layOut(item, 600);
    fitHeight(item);
    EXPECT_GT(item->itemView()->frame().height(), 30);
    item->removeNote();
    layOut(item, 600);
    fitHeight(item);
    EXPECT_EQ(item->itemView()->frame().height(), 30);
    EXPECT_EQ(item->textView()->frame(), Rect(44, 3, 520, 24));
}

}  // namespace
