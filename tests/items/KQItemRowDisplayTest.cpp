/*
 * Checks what a single row draws around its text: disclosure controls, dotted separators, the
 * insert line, the blinking highlight mask, the buttons that reveal and hoist an item, and the
 * category shape. The tests drive a controller from the shared fixture and then read back its
 * views, their frames and whether they still hang on the row. The fake editor supplies the
 * category filter and records the calls that reach it. Tests about blinking install a virtual
 * clock before they start a highlight, so ticks come only when the test advances time.
 */
#include "ItemRowFixture.h"
#include "TestImageData.h"

#include "foundation/ui/GrayBackView.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQTriangleButton.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/controls/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/ControlState.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// Adds a replaceable separator image and a check for direct children of the row to the shared
// fixture. The image matters because its width decides how many tiles a row needs.
class ItemRowDisplayTest : public ItemRowFixture {
protected:
    // Ships a separator tile of the given bytes in front of the project's own.
    void useTile(const QByteArray& png)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then carries on
        // with whatever tile the bundle finds.
        ASSERT_TRUE(tiles.isValid());
        QFile file(tiles.filePath(QStringLiteral("dottedLinePart.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();
        // The directory is registered after the file is written and closed, so a lookup through
        // the main bundle finds complete bytes.
        platform::Bundle::main().addResourceDirectory(tiles.path());
    }
    // Accepts direct children of the row only, and a null view counts as not on it. A negative
    // check therefore passes both for a part that was dropped and for one that was merely
    // detached.
    bool onRow(const KQItemViewControllerPtr& item, const std::shared_ptr<platform::View>& view) const
    {
        return view && view->superview() == item->itemView();
    }

    // Deleted together with the fixture object, so each test writes its tile into a directory of
    // its own.
    QTemporaryDir tiles;
};

// A part that does not exist counts as hidden, so callers need no null check first.
bool shown(const std::shared_ptr<platform::View>& view)
{
    return view && !view->isHidden();
}

// The triangle needs subitems and no filter; the count label also needs the group to be folded.
// The filter hides both without unfolding anything.
TEST_F(ItemRowDisplayTest, DisclosureFollowsSubitemsFoldingAndTheFilter)
{
    struct Case {
        const char* what;
        int subitems;
        bool folded;
        bool filter;
        bool triangle;
        bool label;
        QString text;
        long state;
    };
    const Case cases[] = {
        {"no subitems", 0, false, false, false, false, {}, platform::ControlStateValue::On},
        {"open group", 2, false, false, true, false, {}, platform::ControlStateValue::On},
        // Three subitems, one with two of its own: every deeper item counts.
        {"folded group", 5, true, false, true, true, QStringLiteral("+5"), platform::ControlStateValue::Off},
        {"folded under the filter", 5, true, true, false, false, {}, platform::ControlStateValue::Off},
    };
    // All cases run on the same item, so each one sets the subitems, the fold and the filter
    // before asking for the update; otherwise it would inherit them from the case before.
    for (const Case& c : cases) {
        auto& b = items[1];
        giveSubitems(1, c.subitems);
        b->setSubitemsAreHidden(c.folded);
        b->drawItemForCategoryFilter(c.filter);
        b->subitemsDidChange();
        EXPECT_EQ(shown(b->disclosureTriangle()), c.triangle) << c.what;
        EXPECT_EQ(shown(b->subitemsLabel()), c.label) << c.what;
        if (c.label) {
            EXPECT_EQ(b->subitemsLabel()->stringValue(), c.text) << c.what;
        }
        // The state is checked even where the triangle is hidden: under the filter it must still
        // say Off, so that the fold shows correctly once the filter goes.
        EXPECT_EQ(b->disclosureTriangle()->state(), c.state) << c.what;
    }
}

// Tiles are laid from the left until they reach the right edge. With a tile 30 points wide, a row
// of 100 needs four tiles (120 drawn) and a row of 130 needs five (150 drawn).
TEST_F(ItemRowDisplayTest, SeparatorTilesCoverTheRowAreOnlyAddedAndGoAllAtOnce)
{
    useTile(pngImageData(30, 2));
    auto& a = items[0];
    auto row = rowOf(a);
    row->setFrameSize(Size{100, 30});
    a->setDrawSeperatorLine(true);
    a->redrawSeperatorLine();
    ASSERT_EQ(a->dottedLineImageViews().size(), 4u);
    EXPECT_EQ(a->dottedLineDrawnWidth(), 120);
    // The tiles stand edge to edge at 0, 30, 60 and 90, so the last one runs 20 points past the
    // row's right edge.
    for (size_t i = 0; i < 4; ++i) {
        const auto& tile = a->dottedLineImageViews()[i];
        EXPECT_EQ(tile->frame(), Rect(30 * double(i), 0, 30, 2)) << i;
        EXPECT_DOUBLE_EQ(tile->alphaValue(), 0.8);
        EXPECT_TRUE(onRow(a, tile));
    }

    row->setFrameSize(Size{130, 30});
    a->redrawSeperatorLine();
    EXPECT_EQ(a->dottedLineImageViews().size(), 5u);
    EXPECT_EQ(a->dottedLineDrawnWidth(), 150);
    // A narrower row keeps what it has.
    row->setFrameSize(Size{50, 30});
    a->redrawSeperatorLine();
    EXPECT_EQ(a->dottedLineImageViews().size(), 5u);

    // Keeps one tile alive past the clearing of the list, so that the test can see it was also
    // taken off the row and not just forgotten.
    const auto first = a->dottedLineImageViews()[0];
    a->setDrawSeperatorLine(false);
    a->redrawSeperatorLine();
    EXPECT_TRUE(a->dottedLineImageViews().empty());
    EXPECT_EQ(a->dottedLineDrawnWidth(), 0);
    EXPECT_FALSE(onRow(a, first));
}

// Bytes that do not decode give no tile width to step by, and a loop that waits for the drawn
// width to reach the row's would make no progress. The call must return with no tiles and a drawn
// width of 0.
TEST_F(ItemRowDisplayTest, AnUnusableTileLeavesTheRowWithoutSeparatorInsteadOfHanging)
{
    useTile(QByteArray("not an image"));
    items[0]->setDrawSeperatorLine(true);
    items[0]->redrawSeperatorLine();
    EXPECT_TRUE(items[0]->dottedLineImageViews().empty());
    EXPECT_EQ(items[0]->dottedLineDrawnWidth(), 0);
}

// The second argument picks the edge. In a row 40 points high the 2-point line sits at y 38 for
// false, the top, and at y 0 for true, the bottom.
TEST_F(ItemRowDisplayTest, OneInsertLineMovesBetweenTheTopAndTheBottomEdge)
{
    auto& a = items[0];
    rowOf(a)->setFrameSize(Size{300, 40});
    a->drawInsertLine_afterNoteBefore(true, false);
    const auto line = a->seperatorLineBox();
    ASSERT_TRUE(line);
    EXPECT_TRUE(onRow(a, line));
    EXPECT_EQ(line->frame(), Rect(0, 38, 300, 2));
    EXPECT_EQ(line->boxType(), platform::BoxType::Custom);
    EXPECT_EQ(line->borderType(), platform::BoxBorderType::NoBorder);
    EXPECT_EQ(line->fillColor(), KQAppearanceManager::editorOverlayUIColor());

    a->drawInsertLine_afterNoteBefore(true, true);
    EXPECT_EQ(a->seperatorLineBox(), line);
    EXPECT_EQ(line->frame(), Rect(0, 0, 300, 2));
    // The controller holds only one line, so a second box left behind on the row would show up
    // only by counting the row's subviews.
    long boxes = 0;
    for (const auto& view : a->itemView()->subviews().toVector())
        boxes += std::dynamic_pointer_cast<platform::Box>(view) ? 1 : 0;
    EXPECT_EQ(boxes, 1);

    a->drawInsertLine_afterNoteBefore(false, false);
    EXPECT_FALSE(a->seperatorLineBox());
    EXPECT_FALSE(onRow(a, line));
}

// Each blink takes two ticks, one to show the mask and one to remove it, so two blinks start with
// a count of 4. The first tick comes after the delay of 0.3 s, the others 0.08 s apart.
TEST_F(ItemRowDisplayTest, TwoBlinksShowTheMaskTwiceOnTheClockAndEndWithItRemoved)
{
    auto clock = platform::VirtualClock::install();
    auto& a = items[0];
    a->highlightItemWithNumberOfBlinks_delay(2, 0.3f);
    EXPECT_EQ(a->blinkCount(), 4);
    struct Step {
        double at;
        bool mask;
    };
    // Probes halfway between the ticks at 0.3, 0.38, 0.46 and 0.54 s.
    const Step steps[] = {{0.29, false}, {0.34, true}, {0.42, false}, {0.50, true}, {0.58, false}, {1.0, false}};
    double now = 0;
    for (const Step& s : steps) {
        // The steps hold absolute times while the clock moves by differences, hence the
        // subtraction of the previous probe's time.
        clock->advance(s.at - now);
        now = s.at;
        EXPECT_EQ(bool(a->highlightingMask()), s.mask) << s.at;
    }
    EXPECT_EQ(a->blinkCount(), 0);
    EXPECT_FALSE(a->blinkStateOn());
    EXPECT_FALSE(a->animationTimer()->isValid());
}

// The running chain must own its item: once the outline lets go of it, only the blink keeps it
// alive, and the last tick must release it.
TEST_F(ItemRowDisplayTest, ABlinkingItemStaysAliveUntilItsChainHasEnded)
{
    auto clock = platform::VirtualClock::install();
    std::weak_ptr<KQItemViewController> watched = items[2];
    items[2]->highlightItemWithNumberOfBlinks_delay(1, 0.1f);
    // The watched item is the last one in both lists; these two lines drop the references held by
    // the outline and the fixture.
    editor->outline.pop_back();
    items.pop_back();
    EXPECT_FALSE(watched.expired());
    clock->advance(0.5);
    EXPECT_TRUE(watched.expired());
}

// A second highlight begins while the first one shows its mask. It has to stop the old timer and
// remove the mask at once, or ticks from two chains would mix and could leave the mask on.
TEST_F(ItemRowDisplayTest, ANewHighlightCancelsTheRunningChainSoTheRowNeverStaysGrey)
{
    auto clock = platform::VirtualClock::install();
    auto& a = items[0];
    a->highlightItemWithNumberOfBlinks_delay(2, 0.3f);
    clock->advance(0.34);
    ASSERT_TRUE(a->highlightingMask());
    const auto first = a->animationTimer();

    a->highlightItemWithNumberOfBlinks_delay(1, 0.1f);
    EXPECT_FALSE(first->isValid());
    EXPECT_FALSE(a->highlightingMask());
    EXPECT_EQ(a->blinkCount(), 2);
    clock->advance(0.14);  // 0.48: the new chain's first tick at 0.44
    EXPECT_TRUE(a->highlightingMask());
    clock->advance(2.0);
    EXPECT_FALSE(a->highlightingMask());
    EXPECT_FALSE(a->blinkStateOn());
    // Counted on the row itself, since a mask the controller had lost track of would still grey
    // the row while highlightingMask() returned null.
    long masks = 0;
    for (const auto& view : a->itemView()->subviews().toVector())
        masks += std::dynamic_pointer_cast<GrayBackView>(view) ? 1 : 0;
    EXPECT_EQ(masks, 0);
}

// Asking for the mask twice must not stack two of them, which would darken the row and leave one
// behind on removal. Being last among the subviews puts it above the other parts.
TEST_F(ItemRowDisplayTest, TheHighlightCoversTheRowTranslucentlyOnTop)
{
    auto& a = items[0];
    a->displayHighlightingMask(true);
    a->displayHighlightingMask(true);
    const auto mask = a->highlightingMask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->frame(), a->itemView()->bounds());
    EXPECT_DOUBLE_EQ(mask->alphaValue(), 0.3);
    EXPECT_EQ(a->itemView()->subviews().toVector().back(), mask);
    long masks = 0;
    for (const auto& view : a->itemView()->subviews().toVector())
        masks += std::dynamic_pointer_cast<GrayBackView>(view) ? 1 : 0;
    EXPECT_EQ(masks, 1);
    a->displayHighlightingMask(false);
    EXPECT_FALSE(a->highlightingMask());
    EXPECT_FALSE(onRow(a, mask));
}

// The button stands in for the structure controls while the filter is on, so showing it hides the
// triangle, the count and the hoist button.
TEST_F(ItemRowDisplayTest, TheShowItemButtonSitsTopLeftAndRevealsTheItem)
{
    auto& b = items[1];
    giveSubitems(1, 2);
    b->setSubitemsAreHidden(true);
    // The triangle, the count and the hoist button are brought up while the filter is still off,
    // so that their absence further down is the work of showShowItemButton.
    b->redrawDisclosureInterface();
    b->showHoistButton(true);
    editor->categoryFilter = true;
    b->showShowItemButton(true);
    const auto button = b->showItemButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(onRow(b, button));
    // A 30-point row: ceil(30 - 23) from the bottom edge.
    EXPECT_EQ(button->frame(), Rect(12, 7, 17, 17));
    EXPECT_DOUBLE_EQ(button->alphaValue(), 0.43);
    EXPECT_EQ(button->autoresizingMask(), platform::AutoresizingMask::MinYMargin);
    EXPECT_EQ(button->buttonType(), platform::ButtonType::MomentaryChange);
    EXPECT_FALSE(button->isBordered());
    EXPECT_EQ(button->image().name(), QStringLiteral("NSQuickLookTemplate"));
    EXPECT_EQ(button->action(), QStringLiteral("pushShowItem:"));
    EXPECT_FALSE(shown(b->disclosureTriangle()));
    EXPECT_FALSE(shown(b->subitemsLabel()));
    EXPECT_FALSE(shown(b->hoistButton()));

    editor->calls.clear();
    button->performClick();
    EXPECT_EQ(editor->calls, QStringList{"disableCategoryFilterAndHighlightItem: b"});

    // Showing it again replaces the button.
    b->showShowItemButton(true);
    EXPECT_NE(b->showItemButton(), button);
    EXPECT_FALSE(onRow(b, button));

    // Taken away under the filter: the structure controls stay hidden.
    b->showShowItemButton(false);
    EXPECT_FALSE(onRow(b, b->showItemButton()));
    EXPECT_FALSE(shown(b->disclosureTriangle()));
    // With the filter off a folded item gets them back.
    editor->categoryFilter = false;
    // Shown and removed once more because it is the removal that brings the structure controls
    // back, and it does so only with the filter off.
    b->showShowItemButton(true);
    b->showShowItemButton(false);
    EXPECT_TRUE(shown(b->disclosureTriangle()));
    EXPECT_TRUE(shown(b->subitemsLabel()));
}

TEST_F(ItemRowDisplayTest, TheHoistButtonShowsOnlyWithTheFilterOff)
{
    struct Case {
        bool show;
        bool filter;
        bool shown;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        editor->categoryFilter = c.filter;
        items[0]->showHoistButton(c.show);
        EXPECT_EQ(shown(items[0]->hoistButton()), c.shown) << c.show << c.filter;
        EXPECT_DOUBLE_EQ(items[0]->hoistButton()->alphaValue(), c.shown ? 1.0 : 0.0) << c.show << c.filter;
    }
}

// Editing under the filter puts the button on the row, and the end of editing takes it off again.
// With the filter off, editing makes no button at all.
TEST_F(ItemRowDisplayTest, BeginningToEditUnderTheFilterTakesTheShowItemButtonOver)
{
    editor->categoryFilter = true;
    items[0]->beginEditing();
    ASSERT_TRUE(items[0]->showItemButton());
    EXPECT_TRUE(onRow(items[0], items[0]->showItemButton()));
    items[0]->endItemEditing(0);
    EXPECT_FALSE(onRow(items[0], items[0]->showItemButton()));

    editor->categoryFilter = false;
    items[1]->beginEditing();
    EXPECT_FALSE(items[1]->showItemButton());
}

// The shape starts 6 points left of the indicator and 2 below the text. Its width is both widths
// plus 15: 16 + 520 + 15 = 551, and without the indicator 0 + 520 + 15 = 535. Its height is the
// text's 24 plus 6.
TEST_F(ItemRowDisplayTest, CategoryShapeSurroundsTheIndicatorAndTheText)
{
    auto& a = items[0];
    a->indicator()->setFrame(Rect(20, 7, 16, 16));
    a->textView()->setFrame(Rect(44, 3, 520, 24));
    a->updateContentBoundingRect();
    EXPECT_EQ(rowOf(a)->categoryShapeRect(), Rect(14, 1, 551, 30));
    // A missing indicator counts as an all-zero frame.
    a->setIndicator(nullptr);
    a->updateContentBoundingRect();
    EXPECT_EQ(rowOf(a)->categoryShapeRect(), Rect(-6, 1, 535, 30));
}

TEST_F(ItemRowDisplayTest, TheGroupLineHookHandsTypeAndLevelToTheRow)
{
    auto row = rowOf(items[0]);
    // Clears the pending redraw first, so that needsDisplay() at the end can only come from the
    // hook.
    window->displayIfNeeded();
    items[0]->drawItemGroupLinePartOfType_ForLayer(3, 2);
    EXPECT_EQ(row->groupLineTypeToDraw(), 3u);
    EXPECT_EQ(row->layerToDrawGroupLineFor(), 2);
    EXPECT_TRUE(row->needsDisplay());
}

// The end of the resize does two things: it lays separators for the new width, three tiles of 30
// for 90 points, and it lifts the flag that keeps text changes from the editor.
TEST_F(ItemRowDisplayTest, TheEndOfALiveResizeRelaysTheRowAndLetsTypingReachTheStatistics)
{
    useTile(pngImageData(30, 2));
    auto& a = items[0];
    a->setDontInformOthersAboutTextChanges(true);
    a->setDrawSeperatorLine(true);
    rowOf(a)->setFrameSize(Size{90, 30});
    a->windowDidEndLiveResize();
    EXPECT_FALSE(a->dontInformOthersAboutTextChanges());
    EXPECT_EQ(a->dottedLineImageViews().size(), 3u);
    editor->calls.clear();
    a->textView()->insertText(QStringLiteral("x"));
    // The insertion point may stand before or after the existing "a", so either resulting text is
    // accepted.
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("updateTextRelatedStatsWithChangeHint: ax")) ||
                editor->calls.contains(QStringLiteral("updateTextRelatedStatsWithChangeHint: xa")))
        << editor->calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ItemRowDisplayTest, AnItemWithoutRowOrEditorDrawsNothingAndDoesNotCrash)
{
    // view() is not called and no editor is attached, so each drawing call below has to cope with
    // both being absent.
    auto lone = KQItemViewController::make();
    lone->redrawItem();
    lone->updateContentBoundingRect();
    lone->setDrawSeperatorLine(true);
    lone->redrawSeperatorLine();
    lone->drawInsertLine_afterNoteBefore(true, true);
    lone->displayHighlightingMask(true);
    lone->showShowItemButton(true);
    lone->showShowItemButton(false);
    lone->showHoistButton(true);
    lone->drawItemGroupLinePartOfType_ForLayer(1, 0);
    lone->windowDidEndLiveResize();
    EXPECT_TRUE(lone->dottedLineImageViews().empty());
    EXPECT_FALSE(lone->seperatorLineBox());
    EXPECT_FALSE(lone->highlightingMask());
    EXPECT_EQ(lone->itemSizeForWidth(300), Rect());
}

}  // namespace
