#include "platform/core/base/Assert.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Window.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <random>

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

TEST_F(TableViewTest, TheUpdateLogKeepsOnlyTheLatestCalls)
{
    // The log lives as long as the table; it must not grow with every call
    // made in a long session, in number or in indexes held.
    fill({"A", "B", "C"});
    for (size_t i = 0; i < TableView::MaxLoggedUpdates + 10; ++i) {
        moveModel(0, 2);
        table->moveRowAtIndex_toIndex(0, 2);
    }
    EXPECT_LE(table->updateLog().size(), TableView::MaxLoggedUpdates);
    EXPECT_GE(table->updateLog().size(), TableView::MaxLoggedUpdates / 2);
    EXPECT_EQ(table->updateLog().back(), (TableUpdate{TableUpdate::Kind::Move, {}, 0, 2}));

    table->clearUpdateLog();
    const long many = 4000;
    for (long i = 0; i < many; ++i)
        model->add(QStringLiteral("x%1").arg(i));
    table->insertRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(3, many));
    const long rounds = long(TableView::MaxLoggedIndexes) / many + 2;
    for (long round = 0; round < rounds; ++round) {
        const auto kept = std::vector<std::shared_ptr<ItemView>>(model->items.begin() + 3, model->items.end());
        model->items.resize(3);
        table->removeRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(3, many));
        model->items.insert(model->items.end(), kept.begin(), kept.end());
        table->insertRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(3, many));
    }
    size_t held = 0;
    for (const TableUpdate& update : table->updateLog())
        held += size_t(update.indexes.count());
    EXPECT_LE(held, TableView::MaxLoggedIndexes);
    ASSERT_FALSE(table->updateLog().empty());
    EXPECT_EQ(table->updateLog().back().kind, TableUpdate::Kind::Insert);
    EXPECT_EQ(table->numberOfRows(), 3 + many);
    EXPECT_TRUE(table->lastBatchWasConsistent());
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

namespace {

// A table built from scratch over the same heights, with views of its own:
// what the edited table's geometry must equal.
class FreshRows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<double> heights;
    long numberOfRowsInTableView(TableView*) override { return long(heights.size()); }
    ViewPtr tableView_viewForTableColumn_row(TableView*, TableColumn*, long row) override
    {
        return std::make_shared<ItemView>(QString::number(row), heights[size_t(row)]);
    }
    double tableView_heightOfRow(TableView*, long row) override { return heights[size_t(row)]; }
};

class TableGeometryTest : public TableViewTest {
protected:
    void SetUp() override
    {
        TableViewTest::SetUp();
        table->setIntercellSpacing(Size{3, 2});
        table->setUsesAutomaticRowHeights(true);
        scroll->setDocumentView(table);
    }
    double anyHeight() { return 4 + double(random() % 40) * 0.25; }  // sums stay exact
    long anyIndex(long below) { return below <= 0 ? 0 : long(random() % size_t(below)); }
    QStringList modelNames() const
    {
        QStringList names;
        for (const auto& item : model->items)
            names << item->identifier();
        return names;
    }
    long modelIndexOf(const View* content) const
    {
        for (size_t i = 0; i < model->items.size(); ++i)
            if (model->items[i].get() == content)
                return long(i);
        return -1;
    }
    // What is in view shows every row at its place: each row in view has
    // its frame, the views drawn are those rows' own, in order, and a click
    // on a row hits it. (The views of other rows may stand anywhere.)
    void expectRowsInViewInPlace()
    {
        const Rect visible = scroll->documentVisibleRect();
        const Range inView = table->rowsInRect(visible);
        const long first = long(inView.location), end = long(inView.location + inView.length);
        for (long r = first; r < end; ++r)
            EXPECT_EQ(model->items[size_t(r)]->superview()->frame(), table->rectOfRow(r)) << "row " << r;
        const std::vector<ViewPtr> drawn = table->subviewsToDisplayInRect(visible);
        ASSERT_EQ(long(drawn.size()), end - first);
        auto clip = scroll->contentView();
        for (long r = first; r < end; ++r) {
            auto content = model->items[size_t(r)];
            EXPECT_EQ(drawn[size_t(r - first)], content->superview()) << "row " << r;
            const Rect row = table->rectOfRow(r);
            const double y = std::max(row.minY(), visible.minY()) + 0.25;
            if (y >= std::min(row.maxY(), visible.maxY()))
                continue;
            const ViewPtr expected = y - row.minY() < content->frame().height() ? content : content->superview();
            EXPECT_EQ(table->hitTest(table->convertPoint_toView(Point{10, y}, clip.get())), expected) << "row " << r;
        }
    }
    void expectSameGeometryAsAFreshTable()
    {
        auto freshRows = std::make_shared<FreshRows>();
        for (const auto& item : model->items)
            freshRows->heights.push_back(item->intrinsicContentSize().height);
        auto fresh = std::make_shared<TableView>(Rect(0, 0, 200, 0));
        fresh->setIntercellSpacing(table->intercellSpacing());
        fresh->addTableColumn(std::make_shared<TableColumn>(QStringLiteral("outline")));
        fresh->setDataSource(freshRows);
        fresh->setDelegate(freshRows);
        fresh->reloadData();

        ASSERT_EQ(table->numberOfRows(), fresh->numberOfRows());
        EXPECT_EQ(table->frame().height(), fresh->frame().height());
        for (long r = 0; r < fresh->numberOfRows(); ++r)
            ASSERT_EQ(table->rectOfRow(r), fresh->rectOfRow(r)) << "row " << r;
        const double end = fresh->frame().height();
        for (double y = -1; y <= end + 1; y += 3.25) {
            EXPECT_EQ(table->rowAtPoint(Point{5, y}), fresh->rowAtPoint(Point{5, y})) << "y " << y;
            EXPECT_EQ(table->rowsInRect(Rect(0, y, 10, 37.5)), fresh->rowsInRect(Rect(0, y, 10, 37.5))) << "y " << y;
        }
        // Rows near what shows hold their own content; the others hold none
        // and their content stands nowhere.
        const QStringList names = modelNames();
        const QStringList inTable = shown();
        for (size_t i = 0; i < model->items.size(); ++i) {
            if (table->isRowRealized(long(i))) {
                EXPECT_EQ(inTable[qsizetype(i)], names[qsizetype(i)]) << "row " << i;
                EXPECT_EQ(table->rowForView(model->items[i].get()), long(i));
            } else {
                EXPECT_EQ(inTable[qsizetype(i)], QStringLiteral("-")) << "row " << i;
                EXPECT_FALSE(model->items[i]->superview()) << "row " << i;
            }
        }
        EXPECT_GT(table->numberOfRealizedRows(), 0);
    }

    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 200, 90));
    std::mt19937 random{1234};
    int names = 0;
};

TEST_F(TableGeometryTest, MixedEditsLeaveTheGeometryOfAFreshTable)
{
    // Enough rows for the row list to split and join its blocks.
    for (int i = 0; i < 600; ++i)
        model->add(QString::number(names++), anyHeight());
    table->reloadData();
    table->layoutSubtreeIfNeeded();

    for (int step = 0; step < 400; ++step) {
        const long rows = table->numberOfRows();
        switch (random() % 7) {
        case 0: {  // insert one to three rows
            IndexSet indexes;
            const long add = 1 + anyIndex(3);
            for (long k = 0; k < add; ++k) {
                const long at = anyIndex(rows + k + 1);
                model->items.insert(model->items.begin() + at,
                                    std::make_shared<ItemView>(QString::number(names++), anyHeight()));
                // Later post-insertion indexes at or after this one shift.
                IndexSet shifted;
                for (long index : indexes)
                    shifted.addIndex(index >= at ? index + 1 : index);
                shifted.addIndex(at);
                indexes = shifted;
            }
            table->insertRowsAtIndexes_withAnimation(indexes);
            break;
        }
        case 1: {  // remove one to three rows
            if (rows < 4)
                break;
            IndexSet indexes;
            const long removals = 1 + anyIndex(3);
            for (long k = 0; k < removals; ++k)
                indexes.addIndex(anyIndex(rows));
            for (auto it = indexes.indexes().rbegin(); it != indexes.indexes().rend(); ++it)
                model->items.erase(model->items.begin() + *it);
            table->removeRowsAtIndexes_withAnimation(indexes);
            break;
        }
        case 2: {  // a batch of moves
            table->beginUpdates();
            const long moves = 1 + anyIndex(4);
            for (long k = 0; k < moves; ++k) {
                const long from = anyIndex(rows), to = anyIndex(rows);
                moveModel(from, to);
                table->moveRowAtIndex_toIndex(from, to);
            }
            table->endUpdates();
            break;
        }
        case 3: {  // a height the editor notes itself
            const long row = anyIndex(rows);
            model->items[size_t(row)]->setHeight(anyHeight());
            table->noteHeightOfRowsWithIndexesChanged(IndexSet{row});
            break;
        }
        case 4: {  // a height found by the layout pass, or noted for a row without a view
            const long row = anyIndex(rows);
            model->items[size_t(row)]->setHeight(anyHeight());
            if (!table->isRowRealized(row))
                table->noteHeightOfRowsWithIndexesChanged(IndexSet{row});
            table->layoutSubtreeIfNeeded();
            break;
        }
        case 5:  // scrolling somewhere
            scroll->contentView()->scrollToPoint(Point{0, double(anyIndex(long(table->frame().height())))});
            break;
        default:
            table->layoutSubtreeIfNeeded();
            expectRowsInViewInPlace();
            break;
        }
        if (step % 20 == 19) {
            table->layoutSubtreeIfNeeded();
            expectRowsInViewInPlace();
            expectSameGeometryAsAFreshTable();
        }
        ASSERT_FALSE(HasFailure()) << "after step " << step;
    }
}

// Counts what the table asks, as the editor's tests do.
class CountingModel : public Model {
public:
    std::map<long, int> heightAsks;
    double tableView_heightOfRow(TableView* table, long row) override
    {
        ++heightAsks[row];
        return Model::tableView_heightOfRow(table, row);
    }
};

TEST_F(TableGeometryTest, OnlyTheRowWhoseContentChangedIsMeasuredAgain)
{
    auto counting = std::make_shared<CountingModel>();
    model = counting;
    table->setDataSource(counting);
    table->setDelegate(counting);
    fill({"T", "A", "B", "C", "D", "E"});
    table->layoutSubtreeIfNeeded();
    counting->heightAsks.clear();

    counting->items[3]->setHeight(45);
    table->layoutSubtreeIfNeeded();
    EXPECT_EQ(table->rectOfRow(3).height(), 47);
    EXPECT_EQ(table->rectOfRow(4).origin.y, 3 * 22 + 47);
    ASSERT_FALSE(counting->heightAsks.empty());
    for (const auto& [row, asks] : counting->heightAsks)
        EXPECT_EQ(row, 3) << "asked for row " << row;

    // A new width may wrap content to other heights: every row is asked.
    counting->heightAsks.clear();
    scroll->setFrameSize(Size{150, 90});
    table->setFrameSize(Size{150, table->frame().height()});
    table->layoutSubtreeIfNeeded();
    EXPECT_EQ(counting->heightAsks.size(), 6u);
    EXPECT_EQ(table->rowViewAtRow_makeIfNecessary(5, false)->frame().width(), 150);
}

TEST_F(TableGeometryTest, RowsInViewAreInPlaceWheneverLaidOutDrawnOrHit)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QString::number(i);
    fill(names);  // rows of 22 (20 + spacing), 90 in view: rows 0 to 4
    table->layoutSubtreeIfNeeded();
    expectRowsInViewInPlace();

    // An insertion at the top pushes row 4 out of view: it is no longer
    // drawn, wherever its view stands.
    model->items.insert(model->items.begin(), std::make_shared<ItemView>("new", 20));
    table->insertRowsAtIndexes_withAnimation(IndexSet{0});
    table->layoutSubtreeIfNeeded();
    expectRowsInViewInPlace();
    const auto drawn = table->subviewsToDisplayInRect(scroll->documentVisibleRect());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), model->items[5]->superview()), 0);

    // Asking for a row gives it its place.
    EXPECT_EQ(table->rowViewAtRow_makeIfNecessary(16, false)->frame(), table->rectOfRow(16));

    // After scrolling, a click lands on the row shown under it before any
    // layout pass, and drawing shows the rows now in view.
    auto clip = scroll->contentView();
    clip->scrollToPoint(Point{0, 300});
    ViewPtr hit = table->hitTest(table->convertPoint_toView(Point{10, 325}, clip.get()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit, model->items[size_t(table->rowAtPoint(Point{10, 325}))]);
    expectRowsInViewInPlace();

    // A row scrolled to stands at its place before any layout pass.
    table->scrollRowToVisible(20);
    EXPECT_EQ(model->items[20]->superview()->frame(), table->rectOfRow(20));
}

TEST_F(TableViewTest, SubviewsOtherThanRowsStillFollowTheTablesSize)
{
    fill({"T", "A"});
    auto overlay = std::make_shared<View>(Rect(0, 0, 200, 40));
    overlay->setAutoresizingMask(AutoresizingMask::WidthSizable | AutoresizingMask::HeightSizable);
    table->addSubview(overlay);
    model->add(QStringLiteral("B"));
    table->insertRowsAtIndexes_withAnimation(IndexSet{2});
    EXPECT_EQ(overlay->frame(), Rect(0, 0, 200, 60));
    EXPECT_EQ(table->rowForView(overlay.get()), -1);
}

}  // namespace

namespace {

// The editor's arrangement: row views and content views placed by
// constraints (edge to edge horizontally, the content flush with its row
// vertically), heights from the content's intrinsic size.
class ConstrainedRows : public Model {
public:
    void tableView_didAddRowView_forRow(TableView* table, TableRowView* rowView, long row) override
    {
        Model::tableView_didAddRowView_forRow(table, rowView, row);
        auto content = items[size_t(row)];
        ViewPtr rowPtr = rowView->sharedAs<View>();
        rowView->setTranslatesAutoresizingMaskIntoConstraints(false);
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        LayoutConstraint::activateConstraints(
            LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("H:|-0-[view]-0-|"), 0, {}, {{"view", rowPtr}}));
        LayoutConstraint::activateConstraints(
            LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("V:|-0-[view]-0-|"), 0, {}, {{"view", content}}));
        LayoutConstraint::activateConstraints(
            LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("H:|-0-[view]-0@490-|"), 0, {}, {{"view", content}}));
    }
};

TEST_F(TableGeometryTest, ConstrainedRowsStayInPlaceThroughEditsAndScrolling)
{
    auto constrained = std::make_shared<ConstrainedRows>();
    model = constrained;
    table->setDataSource(constrained);
    table->setDelegate(constrained);
    table->setIntercellSpacing(Size{0, 0});  // as the editor has it
    auto window = std::make_shared<Window>(Rect(0, 0, 200, 90), WindowStyleMask::Titled);
    window->contentView()->addSubview(scroll);
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QString::number(i);
    fill(names);
    window->layoutIfNeeded();
    expectRowsInViewInPlace();

    for (int step = 0; step < 60; ++step) {
        const long rows = table->numberOfRows();
        const long at = anyIndex(rows);
        if (step % 3 == 0) {
            model->items.insert(model->items.begin() + at, std::make_shared<ItemView>(QStringLiteral("n%1").arg(step), anyHeight()));
            table->insertRowsAtIndexes_withAnimation(IndexSet{at});
        } else if (step % 3 == 1) {
            model->items[size_t(at)]->setHeight(anyHeight());
            if (!table->isRowRealized(at))
                table->noteHeightOfRowsWithIndexesChanged(IndexSet{at});
        } else {
            scroll->contentView()->scrollToPoint(Point{0, double(anyIndex(long(table->frame().height())))});
        }
        window->layoutIfNeeded();
        expectRowsInViewInPlace();
        const Range inView = table->rowsInRect(scroll->documentVisibleRect());
        for (long r = long(inView.location); r < long(inView.location + inView.length); ++r) {
            auto content = model->items[size_t(r)];
            EXPECT_EQ(content->frame(), Rect(0, 0, 200, content->intrinsicContentSize().height)) << "row " << r;
        }
        ASSERT_FALSE(HasFailure()) << "after step " << step;
    }
    expectSameGeometryAsAFreshTable();
}

// Only the rows crossing the clip view's bounds, and about a screen above
// and below, have row views; the realized rows are always one stretch here.
class TableRealizationTest : public TableGeometryTest {
protected:
    void fillNumbered(int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QString::number(i);
        fill(names);  // rows of 22 (20 + spacing)
        table->layoutSubtreeIfNeeded();
        model->calls.clear();
    }
    // The rows the table should realize for the clip view's bounds now.
    Range expectedRealized() const
    {
        const Rect shown = scroll->contentView()->bounds();
        const double margin = std::max(shown.height(), 300.0);
        return table->rowsInRect(Rect(0, shown.minY() - margin, 200, shown.height() + 2 * margin));
    }
    void expectRealizedAsExpected()
    {
        const Range wanted = expectedRealized();
        long realized = 0;
        for (long r = 0; r < table->numberOfRows(); ++r) {
            const bool inside = r >= long(wanted.location) && r < long(wanted.location + wanted.length);
            EXPECT_EQ(table->isRowRealized(r), inside) << "row " << r;
            EXPECT_EQ(bool(model->items[size_t(r)]->superview()), inside) << "row " << r;
            realized += inside ? 1 : 0;
        }
        EXPECT_EQ(table->numberOfRealizedRows(), realized);
        long inTree = 0;
        for (const ViewPtr& sub : table->subviews())
            inTree += dynamic_cast<TableRowView*>(sub.get()) ? 1 : 0;
        EXPECT_EQ(inTree, realized);
    }
};

TEST_F(TableRealizationTest, ScrollingGivesBackTheRowsThatLeaveAndRealizesThoseThatCome)
{
    fillNumbered(300);
    expectRealizedAsExpected();
    EXPECT_EQ(expectedRealized().location, 0);
    EXPECT_LT(table->numberOfRealizedRows(), 30);

    scroll->contentView()->scrollToPoint(Point{0, 22 * 150});
    expectRealizedAsExpected();
    // The delegate heard of every row that went and came, with its content;
    // the content views of rows that went stand nowhere now.
    const Range now = expectedRealized();
    QStringList expected;
    for (long r = 0; r < 18; ++r)
        expected << QStringLiteral("remove %1 %1").arg(r);
    for (long r = long(now.location); r < long(now.location + now.length); ++r)
        expected << QStringLiteral("add %1 %1").arg(r);
    EXPECT_EQ(model->calls, expected);
    expectRowsInViewInPlace();

    // A click lands on the row under it, drawing shows the rows in view.
    const long under = table->rowAtPoint(Point{10, 22 * 150 + 30});
    auto clip = scroll->contentView();
    EXPECT_EQ(table->hitTest(table->convertPoint_toView(Point{10, 22 * 150 + 30}, clip.get())),
              model->items[size_t(under)]);
}

TEST_F(TableRealizationTest, AskingForARowOffScreenRealizesItOnlyWhenToldTo)
{
    fillNumbered(300);
    EXPECT_FALSE(table->rowViewAtRow_makeIfNecessary(200, false));
    EXPECT_FALSE(table->viewAtColumn_row_makeIfNecessary(0, 200, false));
    EXPECT_EQ(table->rowForView(model->items[200].get()), -1);

    auto rowView = table->rowViewAtRow_makeIfNecessary(200, true);
    ASSERT_TRUE(rowView);
    EXPECT_EQ(rowView->frame(), table->rectOfRow(200));
    EXPECT_EQ(table->viewAtColumn_row_makeIfNecessary(0, 200, false), model->items[200]);
    EXPECT_EQ(table->rowForView(model->items[200].get()), 200);
    EXPECT_EQ(model->calls, QStringList{QStringLiteral("add 200 200")});

    // Walking the available rows sees the realized ones only, in order.
    std::vector<long> walked;
    table->enumerateAvailableRowViewsUsingBlock([&](TableRowView* view, long row) {
        EXPECT_EQ(view->viewAtColumn(0), model->items[size_t(row)]);
        walked.push_back(row);
    });
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), 200);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    EXPECT_EQ(long(walked.size()), table->numberOfRealizedRows());

    // The next bring-up-to-date gives it back: it is far from what shows.
    table->setNeedsLayout(true);
    model->items[0]->setHeight(24);
    table->layoutSubtreeIfNeeded();
    expectRealizedAsExpected();
}

TEST_F(TableRealizationTest, InsertsRemovesAndMovesKeepTheRealizedStretchAroundWhatShows)
{
    fillNumbered(120);
    // Forty rows at the top push the first rows out of reach.
    std::vector<std::shared_ptr<ItemView>> added;
    for (int i = 0; i < 40; ++i)
        added.push_back(std::make_shared<ItemView>(QStringLiteral("new %1").arg(i), 20));
    model->items.insert(model->items.begin(), added.begin(), added.end());
    table->insertRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(0, 40));
    expectRealizedAsExpected();
    EXPECT_TRUE(model->calls.contains(QStringLiteral("remove 40 0")));
    EXPECT_TRUE(model->calls.contains(QStringLiteral("add 0 new 0")));

    // Removing them brings the old rows back, with their own content.
    model->calls.clear();
    model->items.erase(model->items.begin(), model->items.begin() + 40);
    table->removeRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(0, 40));
    expectRealizedAsExpected();
    EXPECT_TRUE(model->calls.contains(QStringLiteral("add 0 0")));

    // A batch of moves brings a far row into view and sends a near one away.
    model->calls.clear();
    table->beginUpdates();
    moveModel(100, 0);
    table->moveRowAtIndex_toIndex(100, 0);
    moveModel(1, 110);
    table->moveRowAtIndex_toIndex(1, 110);
    table->endUpdates();
    expectRealizedAsExpected();
    EXPECT_EQ(table->viewAtColumn_row_makeIfNecessary(0, 0, false), model->items[0]);
    EXPECT_EQ(model->items[0]->identifier(), QStringLiteral("100"));
    expectSameGeometryAsAFreshTable();
}

TEST_F(TableRealizationTest, TheRowHoldingTheFirstResponderKeepsItsViewWhenScrolledAway)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 200, 90), WindowStyleMask::Titled);
    window->contentView()->addSubview(scroll);
    fillNumbered(300);
    window->makeFirstResponder(model->items[2]);
    ASSERT_EQ(window->firstResponder(), model->items[2]);

    // Far down, the focused row keeps its view (typing still reaches it);
    // the rows around it do not.
    scroll->contentView()->scrollToPoint(Point{0, 22 * 200});
    EXPECT_TRUE(table->isRowRealized(2));
    EXPECT_EQ(model->items[2]->window(), window);
    EXPECT_FALSE(table->isRowRealized(3));

    // Once the focus is elsewhere, the next scroll gives it back.
    window->makeFirstResponder(nullptr);
    scroll->contentView()->scrollToPoint(Point{0, 22 * 201});
    EXPECT_FALSE(table->isRowRealized(2));
    expectRealizedAsExpected();
}

TEST_F(TableViewTest, ATableOutsideAClipViewRealizesEveryRow)
{
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names << QString::number(i);
    fill(names);
    EXPECT_EQ(table->numberOfRealizedRows(), 100);
    EXPECT_EQ(table->viewAtColumn_row_makeIfNecessary(0, 99, false), model->items[99]);
}

}  // namespace
