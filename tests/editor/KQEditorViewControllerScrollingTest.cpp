/*
 * Checks the editor's surroundings: the views and helpers it is built with, row selection,
 * questions about subitems, scrolling an item into view, and the clean-up. The scrolling tests lay
 * out sixty items in a small view and compare the visible part of the document with the rectangle
 * of a table row. Table rows are one higher than display positions, so items[50] is looked for in
 * row 51. Each test runs on the editor that the fixture has prepared.
 */
#include "EditorFixture.h"
#include "editor/KQDocumentClipView.h"
#include "editor/KQDocumentScrollView.h"
#include "editor/KQInvisibleTableHeaderView.h"
#include "editor/KQItemPagingController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/KQTableRowView.h"
#include "editor/KQTableView.h"
#include "platform/ui/tables/ScrollView.h"

#include <algorithm>

namespace {

class EditorAreaTest : public EditorFixture {
protected:
    // Many one-line items, laid out in the editor's 600 x 400 view.
    std::vector<ItemPtr> fillLong(int count)
    {
        std::vector<ItemPtr> made;
        for (int i = 0; i < count; ++i)
            made.push_back(makeItem(QStringLiteral("item %1").arg(i)));
        // The outline is replaced in one go, and the layout is then forced, because the rectangles
        // the tests measure are meaningful only once the rows have been laid out.
        replaceOutline(made);
        editor->view()->layoutSubtreeIfNeeded();
        return made;
    }
    platform::Rect visible() const { return editor->editorScrollView()->documentVisibleRect(); }
    platform::Rect rowRect(long row) const { return table()->rectOfRow(row); }
};

TEST_F(EditorAreaTest, ThePreparedEditorHasItsAreaViewsAndHelpers)
{
    const auto kqTable = std::dynamic_pointer_cast<KQTableView>(editor->editorTableView());
    ASSERT_TRUE(kqTable);
    // The casts check the concrete classes: a plain base view in one of these places would give
    // null and fail.
    EXPECT_TRUE(std::dynamic_pointer_cast<KQInvisibleTableHeaderView>(kqTable->headerView()));
    EXPECT_TRUE(kqTable->tableViewWidthConstraint());
    EXPECT_TRUE(dynamic_cast<KQTableRowView*>(kqTable->rowViewAtRow_makeIfNecessary(1, true).get()));

    const auto scrollView = std::dynamic_pointer_cast<KQDocumentScrollView>(editor->editorScrollView());
    ASSERT_TRUE(scrollView);
    // The parts must point back to this very editor, not merely to some editor.
    EXPECT_EQ(scrollView->editor(), editor);
    const auto clip = std::dynamic_pointer_cast<KQDocumentClipView>(scrollView->contentView());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->editor(), editor);
    EXPECT_EQ(editor->editorClipView(), clip);

    ASSERT_TRUE(editor->outlineDocView());
    EXPECT_EQ(editor->outlineDocView(), editor->view());
    EXPECT_EQ(editor->outlineDocView()->editor(), editor);

    ASSERT_TRUE(editor->itemsFetcher());
    EXPECT_EQ(editor->itemsFetcher()->editor(), editor);
    const auto paging = editor->pagingController();
    ASSERT_TRUE(paging);
    EXPECT_FALSE(paging->pagingEnabled());
    EXPECT_EQ(paging->editor(), editor);
    EXPECT_TRUE(paging->itemPlaceholderTop());
    EXPECT_TRUE(paging->itemPlaceholderBottom());
    EXPECT_FALSE(paging->pageInOneItemAtAnySide());
}

TEST_F(EditorAreaTest, NoRowOfTheEditorTableCanBeSelected)
{
    fill({{"A", 0}, {"B", 0}});
    // Two items give rows 0 to 2, so the leading row is tried as well. A selected row of -1 means
    // no selection.
    table()->selectRowIndexes_byExtendingSelection(platform::IndexSet{0, 1, 2}, false);
    EXPECT_EQ(table()->selectedRow(), -1);
    EXPECT_EQ(table()->selectedRowIndexes().count(), 0);
}

TEST_F(EditorAreaTest, TheItemsStructureQuestionsAreAnsweredByTheFetcher)
{
    const auto items = fill({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 1}, {"E", 0}});
    // Asked through the base type, as a caller that knows nothing of the outline editor would do
    // it.
    KQIndicatorEditor& asked = *editor;
    EXPECT_EQ(asked.getSuperItemOfSubitem(items[2]), items[1]);
    EXPECT_EQ(asked.getSuperItemOfSubitem(items[4]), nullptr);
    // Subitems run up to the next item of the same or a lower layer, deeper ones included. A at
    // layer 0 therefore gets B, C and D and stops at E, while B gets C and stops at D.
    const auto subitems = asked.subitemsOfItem(items[0]);
    EXPECT_EQ(subitems, (std::vector<KQIndicatorEditor::ItemPtr>{items[1], items[2], items[3]}));
    EXPECT_TRUE(editor->checkSubitemsOfIndex(1));
    EXPECT_FALSE(editor->checkSubitemsOfIndex(4));
    EXPECT_EQ(editor->subitemsOfIndex(1), (std::vector<ItemPtr>{items[2]}));
}

TEST_F(EditorAreaTest, AnItemScrollsItsRowIntoView)
{
    const auto items = fillLong(60);
    // Makes sure the row starts out of view; without this the scrolling could do nothing and the
    // test would still pass.
    ASSERT_FALSE(visible().contains(rowRect(51)));
    items[50]->makeVisibleByScrolling();
    EXPECT_TRUE(visible().contains(rowRect(51)));
    // Scrolling through the item leaves the active item alone, whereas the editor's
    // makeVisibleByScrolling below also makes its item active.
    EXPECT_NE(editor->activeItem(), items[50]);

    editor->makeVisibleByScrolling(items[5]);
    EXPECT_TRUE(visible().contains(rowRect(6)));
    EXPECT_EQ(editor->activeItem(), items[5]);

    editor->makeTitleVisibleByScrolling();
    EXPECT_EQ(visible().origin.y, 0.0);
}

TEST_F(EditorAreaTest, AHiddenItemScrollsToItsDisplayedSuperItem)
{
    auto items = fillLong(60);
    // One layer deeper, item 51 becomes a subitem of item 50, the one to be scrolled to in its
    // place.
    items[51]->setLayer(1);
    editor->beginEditingOutlineOrder();
    editor->hideItem(items[51]);
    editor->endEditingOutlineOrder();
    editor->checkOutlineConsistency();

    editor->makeVisibleByScrollingWithoutSettingActive(items[51]);
    EXPECT_EQ(editor->displayPositionOfItem(items[51]), -1);
    EXPECT_EQ(editor->displayPositionOfItem(items[50]), 50);
    EXPECT_TRUE(visible().contains(rowRect(51)));
}

TEST_F(EditorAreaTest, CleaningUpTakesTheDocumentViewOutOfTheThemeRegistry)
{
    // Holding the view here keeps its address valid for the search after the clean-up.
    const auto docView = editor->outlineDocView();
    const auto& registered = KQThemedBackView::globalThemeViewsArray();
    ASSERT_NE(std::find(registered.begin(), registered.end(), docView.get()), registered.end());
    editor->cleanUp();
    const auto& after = KQThemedBackView::globalThemeViewsArray();
    EXPECT_EQ(std::find(after.begin(), after.end(), docView.get()), after.end());
    EXPECT_FALSE(editor->itemsFetcher());
    EXPECT_FALSE(editor->pagingController());
}

}  // namespace
