// Repainting a desktop window after its table scrolled by one row: 40 rows
// visible of 1,000 and of 100,000. Only the visible rows are painted, so the
// long table should repaint about as fast as the short one.
#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Window.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {

constexpr long VisibleRows = 40;
// Together with VisibleRows this makes the window and scroll view 40 * 24 = 960 units high, so the
// visible area holds exactly 40 rows.
constexpr double RowHeight = 24;

// One object answers both roles. The row count is fixed for a run, and each request for a row view
// builds a new label, so a request made while scrolling is part of the timed work.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(long count) : count_(count) {}
    long numberOfRowsInTableView(TableView*) override { return count_; }
    ViewPtr tableView_viewForTableColumn_row(TableView*, TableColumn*, long row) override
    {
        auto label = TextField::labelWithString(QStringLiteral("Row %1 of the outline").arg(row));
        label->setFrame(Rect(0, 0, 300, 20));
        return label;
    }
    double tableView_heightOfRow(TableView*, long) override { return RowHeight; }

private:
    long count_;
};

void BM_Paint_ScrollOneRow(benchmark::State& state)
{
    const long rows = state.range(0);
    auto window = std::make_shared<Window>(Rect(40, 40, 400, VisibleRows * RowHeight), WindowStyleMask::Titled);
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 400, VisibleRows * RowHeight));
    auto table = std::make_shared<TableView>(Rect(0, 0, 400, 0));
    // Without spacing, row n starts at n * 24, which is what the scroll offsets in the loop rely
    // on.
    table->setIntercellSpacing(Size{0, 0});
    table->addTableColumn(std::make_shared<TableColumn>(QStringLiteral("name")));
    auto model = std::make_shared<Rows>(rows);
    table->setDataSource(model);
    table->setDelegate(model);
    scroll->setDocumentView(table);
    table->reloadData();
    window->contentView()->addSubview(scroll);
    window->makeKeyAndOrderFront();
    // The host window is looked up only after the window was ordered front; a null result skips
    // the run.
    host::HostWindow* shown = host::QtHost::hostWindowFor(window.get());
    if (!shown) {
        state.SkipWithError("the host did not show the window");
        return;
    }
    // Shown and exposed on the (offscreen) desktop before timing starts.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    shown->repaint();
    // Read after the warm-up repaint, so that paint stays out of the "paints" counter.
    const int drawsBefore = table->drawCount();

    long top = 0;
    for (auto _ : state) {
        // With 1,000 rows top runs 1 to 959, then wraps to 0, so the last row shown is 959 + 39 =
        // 998. The wrap is the one step that moves by more than a row. The row count must exceed
        // VisibleRows, or the modulus is not positive.
        top = (top + 1) % (rows - VisibleRows);
        scroll->contentView()->scrollToPoint(Point{0, top * RowHeight});
        shown->repaint();
    }
    state.counters["rows"] = double(rows);
    // Proof that every iteration really painted the table.
    state.counters["paints"] = benchmark::Counter(double(table->drawCount() - drawsBefore) / double(state.iterations()));
    window->orderOut();
}

BENCHMARK(BM_Paint_ScrollOneRow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    host::QtHost::start(host::QtHost::Options{false});
    // Runs after QApplication, which has already taken Qt's own options out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::QtHost::stop();
    return 0;
}
