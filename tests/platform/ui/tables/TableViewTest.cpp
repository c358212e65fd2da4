#include "platform/core/base/Assert.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Window.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace platform;

namespace {

// A content view whose height a test can change, like an item view that
// grows when a note is added.
class ItemView : public View {
public:
    explicit ItemView(const QString& name, double height) : height_(height) { setIdentifier(name); }
    Size intrinsicContentSize() const override { return Size{ViewNoIntrinsicMetric, height_}; }
    void setHeight(double h)
    {
        height_ = h;
        invalidateIntrinsicContentSize();
    }

private:
    double height_;
};

// The editor's arrangement in small: the model is an ordered list of item
// views, the table shows them in that order, and every callback is logged.
class Model : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::shared_ptr<ItemView>> items;
    QStringList calls;

    std::shared_ptr<ItemView> add(const QString& name, double height = 20)
    {
        auto v = std::make_shared<ItemView>(name, height);
        items.push_back(v);
        return v;
    }
    long numberOfRowsInTableView(TableView*) override { return long(items.size()); }
    ViewPtr tableView_viewForTableColumn_row(TableView*, TableColumn*, long row) override
    {
        return row < long(items.size()) ? items[size_t(row)] : nullptr;
    }
    double tableView_heightOfRow(TableView*, long row) override
    {
        return row < long(items.size()) ? items[size_t(row)]->intrinsicContentSize().height : 0;
    }
    void tableView_didAddRowView_forRow(TableView*, TableRowView* rowView, long row) override
    {
        calls << QStringLiteral("add %1 %2").arg(row).arg(rowView->viewAtColumn(0)->identifier());
    }
    void tableView_didRemoveRowView_forRow(TableView*, TableRowView* rowView, long row) override
    {
        auto content = rowView->viewAtColumn(0);
        calls << QStringLiteral("remove %1 %2").arg(row).arg(content ? content->identifier() : QStringLiteral("-"));
    }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = std::make_shared<TableView>(Rect(0, 0, 200, 0));
        table->setIntercellSpacing(Size{0, 0});
        table->addTableColumn(std::make_shared<TableColumn>(QStringLiteral("outline")));
        table->setDataSource(model);
        table->setDelegate(model);
    }
    void fill(const QStringList& names)
    {
        for (const auto& n : names)
            model->add(n);
        table->reloadData();
        model->calls.clear();
        table->clearUpdateLog();
    }
    QStringList shown() const
    {
        QStringList names;
        for (long r = 0; r < table->numberOfRows(); ++r) {
            auto v = table->viewAtColumn_row_makeIfNecessary(0, r, false);
            names << (v ? v->identifier() : QStringLiteral("-"));
        }
        return names;
    }
    void moveModel(long from, long to)
    {
        auto v = model->items[size_t(from)];
        model->items.erase(model->items.begin() + from);
        model->items.insert(model->items.begin() + to, v);
    }

    std::shared_ptr<Model> model = std::make_shared<Model>();
    TableViewPtr table;
};

TEST_F(TableViewTest, ReloadRealizesEveryRowInAscendingOrderAndStacksHeights)
{
    model->add(QStringLiteral("T"), 10);
    model->add(QStringLiteral("A"), 20);
    model->add(QStringLiteral("B"), 30);
    table->reloadData();
    EXPECT_EQ(model->calls, QStringList({"add 0 T", "add 1 A", "add 2 B"}));
    EXPECT_EQ(table->rectOfRow(0), Rect(0, 0, 200, 10));
    EXPECT_EQ(table->rectOfRow(2), Rect(0, 30, 200, 30));
    EXPECT_EQ(table->rectOfRow(3), Rect());
    EXPECT_EQ(table->frame().height(), 60);
    EXPECT_TRUE(table->rowCountMatchesDataSource());

    // A second reload removes every row view first, then adds them again.
    model->calls.clear();
    table->reloadData();
    EXPECT_EQ(model->calls, QStringList({"remove 0 T", "remove 1 A", "remove 2 B", "add 0 T", "add 1 A", "add 2 B"}));
}

TEST_F(TableViewTest, FoldingRemovesTheSubitemRowsInOneCall)
{
    fill({"T", "G", "a", "b", "c", "Y"});
    // The group G folds: its three displayed subitems leave.
    model->items.erase(model->items.begin() + 2, model->items.begin() + 5);
    table->removeRowsAtIndexes_withAnimation(IndexSet{2, 3, 4});

    ASSERT_EQ(table->updateLog().size(), 1u);
    EXPECT_EQ(table->updateLog()[0].kind, TableUpdate::Kind::Remove);
    EXPECT_EQ(table->updateLog()[0].indexes, (IndexSet{2, 3, 4}));
    // Pre-removal indexes, each removed row once, nothing added.
    EXPECT_EQ(model->calls, QStringList({"remove 2 a", "remove 3 b", "remove 4 c"}));
    EXPECT_EQ(shown(), QStringList({"T", "G", "Y"}));
    EXPECT_TRUE(table->lastBatchWasConsistent());
    EXPECT_EQ(table->rectOfRow(2).origin.y, 40);
}

TEST_F(TableViewTest, InsertedIndexesArePostInsertionPositions)
{
    fill({"T", "A", "B"});
    model->items.insert(model->items.begin() + 1, std::make_shared<ItemView>("X", 20));
    model->items.insert(model->items.begin() + 3, std::make_shared<ItemView>("Y", 20));
    table->insertRowsAtIndexes_withAnimation(IndexSet{1, 3});
    EXPECT_EQ(shown(), QStringList({"T", "X", "A", "Y", "B"}));
    EXPECT_EQ(model->calls, QStringList({"add 1 X", "add 3 Y"}));
    EXPECT_TRUE(table->lastBatchWasConsistent());
}

// Moves are sequential array moves: each index refers to the order left by
// the previous move. The cases are what the editor's reordering produces.
struct MoveCase {
    const char* name;
    QStringList before;
    std::vector<std::pair<long, long>> moves;
    QStringList after;
};

class TableViewMoveTest : public TableViewTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TableViewMoveTest, MovesCarryRowViewsWithTheirContentAndCallNoCallbacks)
{
    const MoveCase& c = GetParam();
    fill(c.before);
    std::vector<std::pair<QString, TableRowView*>> rowViews;
    for (long r = 0; r < table->numberOfRows(); ++r)
        rowViews.emplace_back(shown()[r], table->rowViewAtRow_makeIfNecessary(r, false).get());

    table->beginUpdates();
    for (auto [from, to] : c.moves) {
        moveModel(from, to);
        table->moveRowAtIndex_toIndex(from, to);
    }
    table->endUpdates();

    EXPECT_EQ(shown(), c.after);
    EXPECT_TRUE(model->calls.isEmpty()) << model->calls.join(", ").toStdString();
    EXPECT_EQ(table->updateLog().size(), c.moves.size());
    for (const auto& [name, rowView] : rowViews)
        EXPECT_EQ(table->rowViewAtRow_makeIfNecessary(c.after.indexOf(name), false).get(), rowView) << name.toStdString();
    for (long r = 0; r < table->numberOfRows(); ++r)
        EXPECT_EQ(table->rectOfRow(r).origin.y, 20.0 * r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableViewMoveTest,
    ::testing::Values(MoveCase{"DownByThree", {"T", "A", "B", "C", "D", "E"}, {{2, 1}, {3, 2}, {4, 3}},
                               {"T", "B", "C", "D", "A", "E"}},
                      MoveCase{"SwapFirstAndLastOfThree", {"T", "A", "B", "C"}, {{3, 1}, {3, 2}}, {"T", "C", "B", "A"}},
                      MoveCase{"UpByTwo", {"T", "A", "B", "C"}, {{3, 1}}, {"T", "C", "A", "B"}},
                      MoveCase{"OntoItself", {"T", "A"}, {{1, 1}}, {"T", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, RowCountIsCheckedAtTheEndOfTheOutermostBatch)
{
    fill({"T", "A", "B"});
    table->beginUpdates();
    table->beginUpdates();
    model->add(QStringLiteral("C"));  // the model grew but no row was inserted
    table->moveRowAtIndex_toIndex(2, 1);
    EXPECT_NO_THROW(table->endUpdates());  // inner end: not yet
    EXPECT_THROW(table->endUpdates(), AssertionFailure);
    EXPECT_FALSE(table->lastBatchWasConsistent());

    // A lone call is a batch of its own: the mismatch is kept, not fatal,
    // since the editor removes and inserts in two calls.
    table->insertRowsAtIndexes_withAnimation(IndexSet{3});
    EXPECT_TRUE(table->lastBatchWasConsistent());
    model->items.pop_back();
    table->removeRowsAtIndexes_withAnimation(IndexSet{0, 1});
    EXPECT_FALSE(table->lastBatchWasConsistent());
}

TEST_F(TableViewTest, OutOfRangeUpdatesAssert)
{
    fill({"T", "A"});
    EXPECT_THROW(table->moveRowAtIndex_toIndex(2, 0), AssertionFailure);
    EXPECT_THROW(table->moveRowAtIndex_toIndex(0, -1), AssertionFailure);
    EXPECT_THROW(table->removeRowsAtIndexes_withAnimation(IndexSet{2}), AssertionFailure);
    EXPECT_THROW(table->insertRowsAtIndexes_withAnimation(IndexSet{4}), AssertionFailure);
    EXPECT_EQ(shown(), QStringList({"T", "A"}));
}

TEST_F(TableViewTest, AutomaticRowHeightsFollowIntrinsicSizeChanges)
{
    table->setUsesAutomaticRowHeights(true);
    fill({"T", "A", "B"});
    model->items[1]->setHeight(50);
    table->layoutSubtreeIfNeeded();
    EXPECT_EQ(table->rectOfRow(1), Rect(0, 20, 200, 50));
    EXPECT_EQ(table->rectOfRow(2).origin.y, 70);
    EXPECT_EQ(table->frame().height(), 90);
}

TEST_F(TableViewTest, DefaultHeightsComeFromRowHeightOrIntrinsicSize)
{
    struct Plain : TableViewDataSource, TableViewDelegate {
        std::vector<ViewPtr> views;
        long numberOfRowsInTableView(TableView*) override { return long(views.size()); }
        ViewPtr tableView_viewForTableColumn_row(TableView*, TableColumn*, long row) override { return views[size_t(row)]; }
    };
    auto plain = std::make_shared<Plain>();
    plain->views = {std::make_shared<ItemView>("a", 40), std::make_shared<View>()};
    table->setDataSource(plain);
    table->setDelegate(plain);
    table->reloadData();
    EXPECT_EQ(table->rectOfRow(0).height(), TableView::DefaultRowHeight);
    table->setUsesAutomaticRowHeights(true);
    table->layoutSubtreeIfNeeded();
    EXPECT_EQ(table->rectOfRow(0).height(), 40);
    EXPECT_EQ(table->rectOfRow(1).height(), TableView::DefaultRowHeight);  // no intrinsic height
}

TEST_F(TableViewTest, GeometryQueries)
{
    fill({"T", "A", "B", "C"});
    auto inner = std::make_shared<View>(Rect(0, 0, 5, 5));
    model->items[2]->addSubview(inner);
    EXPECT_EQ(table->rowForView(inner.get()), 2);
    EXPECT_EQ(table->columnForView(inner.get()), 0);
    EXPECT_EQ(table->rowForView(std::make_shared<View>().get()), -1);
    EXPECT_EQ(table->rowAtPoint(Point{10, 45}), 2);
    EXPECT_EQ(table->rowAtPoint(Point{10, 80}), -1);
    EXPECT_EQ(table->rowsInRect(Rect(0, 25, 10, 20)), (Range{1, 2}));
    EXPECT_EQ(table->rowsInRect(Rect(0, 20, 10, 20)), (Range{1, 1}));
    EXPECT_EQ(table->rowsInRect(Rect(0, 100, 10, 20)), (Range{0, 0}));
}

TEST_F(TableViewTest, TheTableNeverHoldsContentViewsItWasNotGiven)
{
    fill({"T", "A"});
    auto a = model->items[1];
    // The delegate takes the view away (as the editor does on removal).
    a->removeFromSuperview();
    EXPECT_EQ(table->viewAtColumn_row_makeIfNecessary(0, 1, true), nullptr);
    table->reloadData();
    EXPECT_EQ(table->viewAtColumn_row_makeIfNecessary(0, 1, false), a);
}

// The editor's callbacks: on add it re-parents the content view and re-adds
// the row view to the table; on remove it takes the content view away so the
// item's view is free for another row.
class EditorStyle : public Model {
public:
    void tableView_didAddRowView_forRow(TableView* table, TableRowView* rowView, long row) override
    {
        Model::tableView_didAddRowView_forRow(table, rowView, row);
        auto content = tableView_viewForTableColumn_row(table, nullptr, row);
        if (row == 0 || !content)
            return;
        content->removeFromSuperview();
        table->addSubview(table->rowViewAtRow_makeIfNecessary(row, false));
        rowView->addSubview(content);
    }
    void tableView_didRemoveRowView_forRow(TableView* table, TableRowView* rowView, long row) override
    {
        Model::tableView_didRemoveRowView_forRow(table, rowView, row);
        if (row != 0)
            if (auto content = rowView->viewAtColumn(0))
                content->removeFromSuperview();
    }
};

TEST_F(TableViewTest, EditorStyleCallbacksKeepContentAndRowsTogether)
{
    auto editor = std::make_shared<EditorStyle>();
    model = editor;
    table->setDataSource(editor);
    table->setDelegate(editor);
    fill({"T", "A", "B", "C"});
    EXPECT_EQ(shown(), QStringList({"T", "A", "B", "C"}));
    EXPECT_EQ(table->subviews().size(), 4u);

    // Unhoist-like change: B leaves, then comes back at the end.
    auto b = model->items[2];
    model->items.erase(model->items.begin() + 2);
    table->removeRowsAtIndexes_withAnimation(IndexSet{2});
    EXPECT_EQ(b->superview(), nullptr);
    model->items.push_back(b);
    table->insertRowsAtIndexes_withAnimation(IndexSet{3});
    EXPECT_EQ(shown(), QStringList({"T", "A", "C", "B"}));
    EXPECT_EQ(table->rowForView(b.get()), 3);
    EXPECT_EQ(table->subviews().size(), 4u);
    EXPECT_TRUE(table->rowCountMatchesDataSource());
}

// A clip view subclass that sees every scroll request, as the editor's does.
class RecordingClipView : public ClipView {
public:
    std::vector<Rect> requests;
    bool scrollRectToVisible(Rect rect) override
    {
        requests.push_back(rect);
        return ClipView::scrollRectToVisible(rect);
    }
};

struct ScrollRowCase {
    long row;
    double startY;
    double expectedY;
    bool scrolls;
};

class ScrollRowToVisibleTest : public TableViewTest, public ::testing::WithParamInterface<ScrollRowCase> {};

TEST_P(ScrollRowToVisibleTest, GoesThroughTheClipViewAndScrollsMinimally)
{
    fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});  // 10 rows of 20: 200 high
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 200, 50));
    auto clip = std::make_shared<RecordingClipView>();
    scroll->setContentView(clip);
    scroll->setDocumentView(table);
    clip->scrollToPoint(Point{0, GetParam().startY});

    table->scrollRowToVisible(GetParam().row);
    ASSERT_EQ(clip->requests.size(), 1u);
    EXPECT_EQ(clip->requests[0], table->rectOfRow(GetParam().row));
    EXPECT_EQ(clip->bounds().origin.y, GetParam().expectedY);
    EXPECT_EQ(scroll->documentVisibleRect(), Rect(0, GetParam().expectedY, 200, 50));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollRowToVisibleTest,
                         ::testing::Values(ScrollRowCase{1, 0, 0, false},    // already visible
                                           ScrollRowCase{4, 0, 50, true},    // below: its bottom at the edge
                                           ScrollRowCase{2, 100, 40, true},  // above: its top at the edge
                                           ScrollRowCase{9, 0, 150, true},   // the last row
                                           ScrollRowCase{2, 45, 40, true}));  // partly hidden above

}  // namespace

TEST_F(TableViewTest, AWindowLayoutPassFollowsIntrinsicSizeChangesOfRowContent)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 200, 300), WindowStyleMask::Titled);
    window->contentView()->addSubview(table);
    table->setUsesAutomaticRowHeights(true);
    fill({"T", "A", "B"});
    window->layoutIfNeeded();
    model->items[1]->setHeight(50);
    window->layoutIfNeeded();  // not the table's own pass
    EXPECT_EQ(table->rectOfRow(1), Rect(0, 20, 200, 50));
    EXPECT_EQ(table->rectOfRow(2).origin.y, 70);
    EXPECT_EQ(table->frame().height(), 90);
}
