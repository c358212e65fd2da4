// One structural change to a table of 1,000, 10,000 and 100,000 rows, as
// the editor makes them: a row inserted, removed or moved, or one row's
// height changed. The table is set up like the editor's (one column, item
// views as content, automatic heights answered by the delegate, in a scroll
// view) and each iteration times the change plus the geometry the editor
// reads right after it (the changed row's rectangle and the table height),
// so work the table defers is counted too. Each change is undone untimed,
// so every iteration sees the same table.

#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace platform;

namespace {

class ItemView : public View {
public:
    explicit ItemView(double height) : height_(height) {}
    Size intrinsicContentSize() const override { return Size{ViewNoIntrinsicMetric, height_}; }
    void setHeight(double height)
    {
        height_ = height;
        invalidateIntrinsicContentSize();
    }

private:
    double height_;
};

// The data source: a fixed list of item views seen through at most one
// pending edit, so the model's side of a change costs nothing and does not
// flush the caches the table works in (a vector edit over 100,000 items
// would).
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::shared_ptr<ItemView>> items;
    enum class Edit { None, Insert, Remove, Move } edit = Edit::None;
    long at = -1;  // Insert, Remove; Move: from
    long to = -1;  // Move
    std::shared_ptr<ItemView> inserted;

    long count() const
    {
        return long(items.size()) + (edit == Edit::Insert ? 1 : edit == Edit::Remove ? -1 : 0);
    }
    ItemView* item(long row) const
    {
        switch (edit) {
        case Edit::None:
            break;
        case Edit::Insert:
            if (row == at)
                return inserted.get();
            row -= row > at ? 1 : 0;
            break;
        case Edit::Remove:
            row += row >= at ? 1 : 0;
            break;
        case Edit::Move:
            if (row == to)
                row = at;
            else if (at < to && row >= at && row < to)
                row += 1;
            else if (to < at && row > to && row <= at)
                row -= 1;
            break;
        }
        return row >= 0 && row < long(items.size()) ? items[size_t(row)].get() : nullptr;
    }

    long numberOfRowsInTableView(TableView*) override { return count(); }
    ViewPtr tableView_viewForTableColumn_row(TableView*, TableColumn*, long row) override
    {
        ItemView* view = item(row);
        return view ? view->sharedAs<View>() : nullptr;
    }
    double tableView_heightOfRow(TableView*, long row) override
    {
        ItemView* view = item(row);
        return view ? view->intrinsicContentSize().height : 0;
    }
};

double heightFor(long i)
{
    return 18 + double(i % 7) * 4;
}

struct Fixture {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 400, 600));
    TableViewPtr table = std::make_shared<TableView>(Rect(0, 0, 400, 0));
    std::mt19937 random{20261226};

    explicit Fixture(long count)
    {
        table->setIntercellSpacing(Size{0, 0});
        table->setUsesAutomaticRowHeights(true);
        table->addTableColumn(std::make_shared<TableColumn>(QStringLiteral("outline")));
        rows->items.reserve(size_t(count));
        for (long i = 0; i < count; ++i)
            rows->items.push_back(std::make_shared<ItemView>(heightFor(i)));
        table->setDataSource(rows);
        table->setDelegate(rows);
        scroll->setDocumentView(table);
        table->reloadData();
        table->layoutSubtreeIfNeeded();
    }
    long anyRow() { return long(random() % rows->items.size()); }
    void readGeometry(long row)
    {
        benchmark::DoNotOptimize(table->rectOfRow(row));
        benchmark::DoNotOptimize(table->frame().height());
    }
    // Per iteration: the model's edit set up and the table's change undone
    // untimed, the change and the geometry read after it timed.
    template <class Change, class Undo>
    void timeChanges(benchmark::State& state, Rows::Edit edit, Change change, Undo undo)
    {
        for (auto _ : state) {
            state.PauseTiming();
            rows->edit = edit;
            rows->at = anyRow();
            rows->to = anyRow();
            state.ResumeTiming();
            change();
            state.PauseTiming();
            rows->edit = Rows::Edit::None;
            undo();
            table->clearUpdateLog();
            state.ResumeTiming();
        }
    }
};

void BM_Row_Insert(benchmark::State& state)
{
    Fixture f(state.range(0));
    f.rows->inserted = std::make_shared<ItemView>(30);
    f.timeChanges(
        state, Rows::Edit::Insert,
        [&] {
            f.table->insertRowsAtIndexes_withAnimation(IndexSet{f.rows->at});
            f.readGeometry(f.rows->at);
        },
        [&] { f.table->removeRowsAtIndexes_withAnimation(IndexSet{f.rows->at}); });
}

void BM_Row_Remove(benchmark::State& state)
{
    Fixture f(state.range(0));
    f.timeChanges(
        state, Rows::Edit::Remove,
        [&] {
            f.table->removeRowsAtIndexes_withAnimation(IndexSet{f.rows->at});
            f.readGeometry(f.rows->at);
        },
        [&] { f.table->insertRowsAtIndexes_withAnimation(IndexSet{f.rows->at}); });
}

void BM_Row_Move(benchmark::State& state)
{
    Fixture f(state.range(0));
    f.timeChanges(
        state, Rows::Edit::Move,
        [&] {
            f.table->beginUpdates();
            f.table->moveRowAtIndex_toIndex(f.rows->at, f.rows->to);
            f.table->endUpdates();
            f.readGeometry(f.rows->to);
        },
        [&] { f.table->moveRowAtIndex_toIndex(f.rows->to, f.rows->at); });
}

void BM_Row_Height(benchmark::State& state)
{
    Fixture f(state.range(0));
    bool taller = true;
    for (auto _ : state) {
        state.PauseTiming();
        const long row = f.anyRow();
        f.rows->items[size_t(row)]->setHeight(taller ? 60 : heightFor(row));
        taller = !taller;
        state.ResumeTiming();
        f.table->noteHeightOfRowsWithIndexesChanged(IndexSet{row});
        f.readGeometry(row);
    }
}

}  // namespace

BENCHMARK(BM_Row_Insert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Row_Remove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Row_Move)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Row_Height)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
