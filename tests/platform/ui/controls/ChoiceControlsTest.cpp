/*
 * Drives a radio matrix, a tab view and a toolbar through their public calls and checks what they
 * select and whom they tell. A fixture builds each control afresh and wires it to a recorder:
 * Receiver collects action messages for the matrix and toolbar, TabRecorder collects delegate
 * calls for the tab view. The tests then compare the control's selection with the recorder's list.
 * The recurring rule is that selecting from code in a matrix or toolbar sends no action, while a
 * click sends one.
 */
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/controls/Toolbar.h"
#include "platform/ui/views/Event.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace platform;

namespace {

// Records every action it receives with its sender.
class Receiver : public Responder {
public:
    QStringList got;
    // Runs parallel to got: entry i is the sender of action i, which lets a test check both lists
    // with back().
    std::vector<ObjectPtr> senders;
    void record(const QString& name, const ObjectPtr& sender)
    {
        got << name;
        senders.push_back(sender);
    }
    void pushControl(const ObjectPtr& sender) { record(QStringLiteral("pushControl:"), sender); }
    void pushCell(const ObjectPtr& sender) { record(QStringLiteral("pushCell:"), sender); }
    void pushBehaviour(const ObjectPtr& sender) { record(QStringLiteral("pushBehaviour:"), sender); }
    void pushThemes(const ObjectPtr& sender) { record(QStringLiteral("pushThemes:"), sender); }
    // Actions arrive by name, so a new push method also needs an entry here. The table chains to
    // Responder's own and is static, built on the first call and then shared by all Receiver
    // objects.
    const ActionTable& actionTable() const override
    {
        static const ActionTable table = ActionTable::of<Receiver>(
            &Responder::actionTable(), {{"pushControl:", &Receiver::pushControl}, {"pushCell:", &Receiver::pushCell},
                                        {"pushBehaviour:", &Receiver::pushBehaviour},
                                        {"pushThemes:", &Receiver::pushThemes}});
        return table;
    }
};

// Lists states in the order of cells(). With the fixture's single column that is row order, so {0,
// 0, 1} means only row 2 is on.
std::vector<long> cellStates(const Matrix& matrix)
{
    std::vector<long> states;
    for (const auto& cell : matrix.cells())
        states.push_back(cell->state());
    return states;
}

class MatrixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Target and action are set for every test, so an empty got list shows that nothing was
        // sent, not that nothing was wired up.
        matrix->setTarget(receiver);
        matrix->setAction(QStringLiteral("pushControl:"));
    }
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    MatrixPtr matrix = std::make_shared<Matrix>(Rect(0, 0, 100, 60), 3, 1);  // three modes, one column
};

TEST_F(MatrixTest, ARadioGroupAlwaysHasOneRowSelectedAndCodeSendsNothing)
{
    // No selection call has been made yet: a new radio matrix starts on row 0.
    EXPECT_EQ(matrix->selectedRow(), 0);
    EXPECT_EQ(cellStates(*matrix), (std::vector<long>{1, 0, 0}));
    matrix->selectCellAtRow_column(2, 0);
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_EQ(matrix->selectedColumn(), 0);
    EXPECT_EQ(cellStates(*matrix), (std::vector<long>{0, 0, 1}));

    // Places outside the grid, and "nothing" while a row is required, change nothing.
    matrix->selectCellAtRow_column(3, 0);
    // Rows run from 0 to 2 and the only column is 0, so (3, 0) misses by row and (0, 1) by column.
    matrix->selectCellAtRow_column(0, 1);
    matrix->selectCellAtRow_column(-1, -1);
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_TRUE(receiver->got.isEmpty());
}

TEST_F(MatrixTest, EmptySelectionWhereAllowedReadsMinusOne)
{
    // This has to come first: with the default setting the same (-1, -1) call is ignored, as the
    // test above shows.
    matrix->setAllowsEmptySelection(true);
    matrix->selectCellAtRow_column(-1, -1);
    EXPECT_EQ(matrix->selectedRow(), -1);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->selectedTag(), -1);
    EXPECT_EQ(cellStates(*matrix), (std::vector<long>{0, 0, 0}));
    // Requiring a selection again picks the first row.
    matrix->setAllowsEmptySelection(false);
    EXPECT_EQ(matrix->selectedRow(), 0);

    // A default-built matrix reads as unselected even though nobody has allowed an empty
    // selection.
    Matrix empty;
    EXPECT_EQ(empty.selectedRow(), -1);
}

TEST_F(MatrixTest, AClickSelectsTheCellAndSendsTheActionOncePerClick)
{
    matrix->clickCellAtRow_column(1, 0);
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(receiver->got, QStringList({"pushControl:"}));
    // The sender is the matrix and not the clicked cell, so a receiver learns which cell was hit
    // by asking the matrix for its selection.
    EXPECT_EQ(receiver->senders.back(), matrix);
    // Clicking the selected cell again is a click all the same.
    matrix->clickCellAtRow_column(1, 0);
    EXPECT_EQ(receiver->got.size(), 2);
    EXPECT_EQ(cellStates(*matrix), (std::vector<long>{0, 1, 0}));

    // A cell with an action of its own sends that instead, still from the matrix.
    matrix->cellAtRow_column(2, 0)->setAction(QStringLiteral("pushCell:"));
    matrix->clickCellAtRow_column(2, 0);
    EXPECT_EQ(receiver->got.back(), "pushCell:");
    EXPECT_EQ(receiver->senders.back(), matrix);
    // Two clicks on row 1 and one on row 2 make three: the cell's own action replaces the matrix's
    // and is not sent in addition.
    EXPECT_EQ(receiver->got.size(), 3);
}

TEST_F(MatrixTest, DisabledCellsAndMatricesIgnoreClicks)
{
    // Two separate gates are tried: a disabled cell in an enabled matrix, then an enabled cell in
    // a disabled matrix. Row 0 keeps its initial selection through both.
    matrix->cellAtRow_column(1, 0)->setEnabled(false);
    matrix->clickCellAtRow_column(1, 0);
    matrix->setEnabled(false);
    matrix->clickCellAtRow_column(2, 0);
    EXPECT_EQ(matrix->selectedRow(), 0);
    EXPECT_TRUE(receiver->got.isEmpty());
}

TEST_F(MatrixTest, CellsStackFromTheTopAndTheMouseHitsThem)
{
    matrix->setCellSize(Size{100, 18});
    matrix->setIntercellSpacing(Size{0, 2});
    // Rows are 18 + 2 = 20 points apart, so row 2 starts at 2 * 20 = 40.
    EXPECT_EQ(matrix->cellFrameAtRow_column(2, 0), Rect(0, 40, 100, 18));
    matrix->sizeToCells();
    // Three cells and the two gaps between them: 3 * 18 + 2 * 2 = 58, with no gap after the last
    // row.
    EXPECT_EQ(matrix->frame().size, (Size{100, 58}));
    long row = -1, column = -1;
    // y = 45 falls within row 2, which covers 40 to 58. Further down, y = 19 lies between the end
    // of row 0 at 18 and the start of row 1 at 20.
    EXPECT_TRUE(matrix->getRow_column_forPoint(row, column, Point{50, 45}));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(matrix->getRow_column_forPoint(row, column, Point{50, 19}));  // in the gap

    // A mouse-down through the window's coordinates (no window: the matrix's own frame).
    matrix->mouseDown(Event::mouse(EventType::LeftMouseDown, matrix->convertPoint_toView(Point{10, 25}, nullptr)));
    // y = 25 is inside row 1, which covers 20 to 38. The mouse takes the same course as a click:
    // it selects and sends one action.
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(receiver->got.size(), 1);
}

TEST_F(MatrixTest, RenewingKeepsCellsTitlesAndTheSelection)
{
    const QStringList titles{"Outline", "Notes", "Both"};
    for (long r = 0; r < 3; ++r) {
        matrix->cellAtRow_column(r, 0)->setTitle(titles[r]);
        // Rows 0, 1 and 2 get tags 10, 11 and 12, so a tag identifies a cell whatever happens to
        // the grid around it.
        matrix->cellAtRow_column(r, 0)->setTag(10 + r);
    }
    EXPECT_TRUE(matrix->selectCellWithTag(12));
    matrix->addRow();
    EXPECT_EQ(matrix->numberOfRows(), 4);
    EXPECT_EQ(matrix->cellAtRow_column(1, 0)->title(), "Notes");
    // The added row's cell is a radio button like the others, without the test setting its type.
    EXPECT_EQ(matrix->cellAtRow_column(3, 0)->buttonType(), ButtonType::Radio);
    EXPECT_EQ(matrix->selectedTag(), 12);
    EXPECT_EQ(matrix->cellWithTag(11), matrix->cellAtRow_column(1, 0));
    // Shrinking past the selected row falls back to the first.
    matrix->renewRows_columns(2, 1);
    EXPECT_EQ(matrix->selectedRow(), 0);
    // Tag 12 belonged to row 2, which went when the grid shrank to two rows, so the lookup fails
    // and returns false.
    EXPECT_FALSE(matrix->selectCellWithTag(12));
}

// ---- tab view ----

class TabRecorder : public TabViewDelegate {
public:
    QStringList selected;
    void tabView_didSelectTabViewItem(TabView* tabView, TabViewItem* item) override
    {
        // The new view already shows when the delegate hears of it.
        const bool shown = !tabView->subviews().empty() && tabView->subviews()[0] == item->view();
        selected << item->identifier() + (shown ? "" : " (not shown)");
    }
};

class TabViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The delegate is set before any tab is added, so a report of the first tab's automatic
        // selection would be caught.
        tabView->setDelegate(recorder);
        for (const char* name : {"behaviour", "editing", "themes"}) {
            auto item = std::make_shared<TabViewItem>(QString::fromLatin1(name));
            item->setLabel(QString::fromLatin1(name).toUpper());
            // The view is deliberately not the tab view's size, which makes the later resizing to
            // 400 by 300 visible.
            item->setView(std::make_shared<View>(Rect(0, 0, 10, 10)));
            tabView->addTabViewItem(item);
        }
    }
    std::shared_ptr<TabRecorder> recorder = std::make_shared<TabRecorder>();
    TabViewPtr tabView = std::make_shared<TabView>(Rect(0, 0, 400, 300));
};

TEST_F(TabViewTest, TheFirstItemShowsWithoutAWordToTheDelegate)
{
    EXPECT_EQ(tabView->numberOfTabViewItems(), 3);
    EXPECT_EQ(tabView->selectedTabViewItem(), tabView->tabViewItemAtIndex(0));
    // ASSERT stops the test here if the count is wrong, since the next lines index the first
    // subview.
    ASSERT_EQ(tabView->subviews().size(), 1u);
    EXPECT_EQ(tabView->subviews()[0], tabView->tabViewItemAtIndex(0)->view());
    EXPECT_EQ(tabView->subviews()[0]->frame(), Rect(0, 0, 400, 300));
    EXPECT_TRUE(recorder->selected.isEmpty());
    EXPECT_EQ(tabView->tabViewItemAtIndex(1)->tabView(), tabView);
}

TEST_F(TabViewTest, EachChangeOfSelectionShowsTheViewThenTellsTheDelegateOnce)
{
    tabView->selectTabViewItemAtIndex(2);
    tabView->selectTabViewItemAtIndex(2);  // already selected
    tabView->selectTabViewItemAtIndex(5);  // no such tab
    tabView->selectTabViewItemWithIdentifier(QStringLiteral("editing"));
    tabView->selectTabViewItemWithIdentifier(QStringLiteral("nothing"));
    // Five calls yield two entries: repeating the current tab, an index past the end and an
    // unknown identifier are each ignored.
    EXPECT_EQ(recorder->selected, QStringList({"themes", "editing"}));
    ASSERT_EQ(tabView->subviews().size(), 1u);
    EXPECT_EQ(tabView->subviews()[0], tabView->tabViewItemAtIndex(1)->view());
    EXPECT_EQ(tabView->indexOfTabViewItem(tabView->selectedTabViewItem().get()), 1);

    // The shown view follows the tab view's size.
    tabView->setFrameSize(Size{500, 300});
    EXPECT_EQ(tabView->subviews()[0]->frame(), Rect(0, 0, 500, 300));
}

TEST_F(TabViewTest, ItemsBelongToOneTabViewAndSwapTheirViewsInPlace)
{
    auto other = std::make_shared<TabView>(Rect(0, 0, 100, 100));
    // The item already belongs to tabView, so the second tab view refuses it instead of taking it
    // over.
    other->addTabViewItem(tabView->tabViewItemAtIndex(1));
    EXPECT_EQ(other->numberOfTabViewItems(), 0);
    // Selecting an item that was never added leaves the first tab selected.
    tabView->selectTabViewItem(std::make_shared<TabViewItem>(QStringLiteral("stranger")));
    EXPECT_EQ(tabView->indexOfTabViewItem(tabView->selectedTabViewItem().get()), 0);
    EXPECT_EQ(tabView->indexOfTabViewItemWithIdentifier(QStringLiteral("themes")), 2);

    auto replacement = std::make_shared<View>();
    auto old = tabView->tabViewItemAtIndex(0)->view();
    // Item 0 is the selected one, so its new view must replace the old one on screen at once. The
    // selection itself does not change, and the delegate hears nothing.
    tabView->tabViewItemAtIndex(0)->setView(replacement);
    EXPECT_EQ(old->superview(), nullptr);
    ASSERT_EQ(tabView->subviews().size(), 1u);
    EXPECT_EQ(tabView->subviews()[0], replacement);
    EXPECT_TRUE(recorder->selected.isEmpty());
}

// ---- toolbar ----

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"behaviour", "themes", "help"}) {
            auto item = std::make_shared<ToolbarItem>(QString::fromLatin1(name));
            item->setLabel(QString::fromLatin1(name));
            item->setTarget(receiver);
            toolbar->addItem(item);
        }
        // "help" gets a target but no action, and is left out of the selectable identifiers too,
        // so it stands for a plain, inert item.
        toolbar->items()[0]->setAction(QStringLiteral("pushBehaviour:"));
        toolbar->items()[1]->setAction(QStringLiteral("pushThemes:"));
        toolbar->setSelectableItemIdentifiers({"behaviour", "themes"});
    }
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    ToolbarPtr toolbar = std::make_shared<Toolbar>(QStringLiteral("preferences"));
};

TEST_F(ToolbarTest, AClickSelectsASelectableItemAndSendsItsActionOnce)
{
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "");
    EXPECT_TRUE(toolbar->items()[1]->performClick());
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "themes");
    EXPECT_EQ(receiver->got, QStringList({"pushThemes:"}));
    // Here the sender is the clicked item itself, unlike the matrix, which sends on behalf of its
    // cells.
    EXPECT_EQ(receiver->senders.back(), toolbar->items()[1]);

    // An item that cannot be selected leaves the selection; one without an
    // action sends nothing.
    EXPECT_FALSE(toolbar->items()[2]->performClick());
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "themes");
    EXPECT_EQ(receiver->got.size(), 1);

    // Disabled: neither selected nor sent.
    toolbar->items()[0]->setEnabled(false);
    // This item has an action and is selectable, so only its being disabled can account for the
    // false result.
    EXPECT_FALSE(toolbar->items()[0]->performClick());
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "themes");
    EXPECT_EQ(receiver->got.size(), 1);
}

TEST_F(ToolbarTest, SelectionFromCodeSendsNothingAndItemsKnowTheirToolbar)
{
    toolbar->setSelectedItemIdentifier(QStringLiteral("behaviour"));
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "behaviour");
    EXPECT_TRUE(receiver->got.isEmpty());
    EXPECT_EQ(toolbar->items()[0]->toolbar(), toolbar);

    auto other = std::make_shared<Toolbar>();
    // As with tabs, an item that has a toolbar is not moved by adding it to another one.
    other->addItem(toolbar->items()[0]);
    EXPECT_TRUE(other->items().empty());
    EXPECT_EQ(toolbar->items().size(), 3u);
}

}  // namespace
