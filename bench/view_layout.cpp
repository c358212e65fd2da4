// Lays out the rows of an outline: each row a table row view holding an
// item's content view, whose indicator, text, note and two buttons are
// placed by constraints. Reports the time per row for the first layout of a
// fresh tree and for a relayout after the window width changes, and the heap
// memory one row's views and constraints take; and the time to lay out again
// after one row's indicator moves (only that row is solved again).
#include "bench/BenchMemory.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/View.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

// A fixed intrinsic size stands in for measured text. addRow passes no intrinsic width and a
// height of 17 or 14, so the height comes from here while the width has to come from the leading
// and trailing constraints.
class TextLikeView : public View {
public:
    explicit TextLikeView(Size intrinsic) : intrinsic_(intrinsic) { setTranslatesAutoresizingMaskIntoConstraints(false); }
    bool isFlipped() const override { return true; }
    Size intrinsicContentSize() const override { return intrinsic_; }

private:
    Size intrinsic_;
};

// Flipped, so that y grows downwards and row 0 sits at the top.
class DocumentView : public View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

constexpr double RowHeight = 40;

// The view gets no frame, so its place comes from constraints alone. It joins its parent before
// any constraint names it, since the two ends of an active constraint need a common ancestor.
ViewPtr fixedSubview(const ViewPtr& parent)
{
    auto v = std::make_shared<View>();
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(v);
    return v;
}

// The row itself is placed by its frame and follows the document's width through its autoresizing
// mask; only what is inside it is solved by constraints. The result is the indicator's leading
// constraint, which lets a caller move one row's indicator later.
LayoutConstraintPtr addRow(const ViewPtr& document, int index)
{
    auto row = std::make_shared<View>(Rect(0, index * RowHeight, document->frame().width(), RowHeight));
    row->setAutoresizingMask(AutoresizingMask::WidthSizable);
    document->addSubview(row);

    auto content = fixedSubview(row);
    const ViewsDictionary rowViews{{QStringLiteral("view"), content}};
    for (const char* format : {"V:|-0-[view]-0-|", "H:|-0-[view]-0@490-|"})
        LayoutConstraint::activateConstraints(
            LayoutConstraint::constraintsWithVisualFormat(QString::fromLatin1(format), 0, {}, rowViews));

    auto indicator = fixedSubview(content);
    auto text = std::make_shared<TextLikeView>(Size{ViewNoIntrinsicMetric, 17});
    auto note = std::make_shared<TextLikeView>(Size{ViewNoIntrinsicMetric, 14});
    content->addSubview(text);
    content->addSubview(note);
    auto fold = fixedSubview(content);
    auto addNote = fixedSubview(content);
    // From the top, 4 + 17 + 2 + 14 puts the note's bottom at 37, while this asks for 36 in a
    // 40-high row. A priority below required lets the solver miss it by that point instead of
    // facing a conflict.
    auto noteBottom = note->bottomAnchor().constraintEqualToAnchor(content->bottomAnchor(), -4);
    noteBottom->setPriority(750);
    // Indents cycle through four levels: rows 0 to 3 start at 12, 32, 52 and 72, and row 4 is back
    // at 12.
    auto indicatorLeading = indicator->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor(),
                                                                               12 + 20 * (index % 4));
    // In row 0 at width 600, the indicator spans 12 to 21, the text 29 to 556, fold 560 to 574 and
    // addNote 578 to 592. The -44 on the text is what leaves room for both buttons.
    LayoutConstraint::activateConstraints({
        indicatorLeading,
        indicator->widthAnchor().constraintEqualToConstant(9),
        indicator->heightAnchor().constraintEqualToConstant(9),
        indicator->centerYAnchor().constraintEqualToAnchor(text->centerYAnchor()),
        text->leadingAnchor().constraintEqualToAnchor(indicator->trailingAnchor(), 8),
        text->trailingAnchor().constraintEqualToAnchor(content->trailingAnchor(), -44),
        text->topAnchor().constraintEqualToAnchor(content->topAnchor(), 4),
        note->leadingAnchor().constraintEqualToAnchor(text->leadingAnchor()),
        note->trailingAnchor().constraintEqualToAnchor(text->trailingAnchor()),
        note->topAnchor().constraintEqualToAnchor(text->bottomAnchor(), 2),
        noteBottom,
        fold->leadingAnchor().constraintEqualToAnchor(text->trailingAnchor(), 4),
        fold->topAnchor().constraintEqualToAnchor(content->topAnchor(), 4),
        fold->widthAnchor().constraintEqualToConstant(14),
        fold->heightAnchor().constraintEqualToConstant(14),
        addNote->leadingAnchor().constraintEqualToAnchor(fold->trailingAnchor(), 4),
        addNote->topAnchor().constraintEqualToAnchor(content->topAnchor(), 4),
        addNote->widthAnchor().constraintEqualToConstant(14),
        addNote->heightAnchor().constraintEqualToConstant(14),
    });
    return indicatorLeading;
}

// Only builds the tree; the caller runs the layout. The constraints are collected in row order, so
// entry i belongs to row i.
std::shared_ptr<DocumentView> makeDocument(int rows, LayoutConstraints* indicatorLeadings = nullptr)
{
    auto document = std::make_shared<DocumentView>(Rect(0, 0, 600, rows * RowHeight));
    for (int i = 0; i < rows; ++i) {
        auto leading = addRow(document, i);
        if (indicatorLeadings)
            indicatorLeadings->push_back(leading);
    }
    return document;
}

size_t heapInUse()
{
    // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so both
    // are needed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_FirstLayout(benchmark::State& state)
{
    const int rows = int(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapInUse();
        auto document = makeDocument(rows);
        // Taken before the layout runs, so it covers building the views and constraints but
        // nothing the layout itself allocates.
        bytes = heapInUse() - before;
        state.ResumeTiming();
        document->layoutSubtreeIfNeeded();
        benchmark::DoNotOptimize(document->subviews().back()->frame());
        state.PauseTiming();
        // Destroyed while the timer is paused; left to the end of the scope, the teardown would be
        // timed.
        document.reset();
        state.ResumeTiming();
    }
    // An inverted rate is seconds per row: 50 iterations of 10,000 rows in 2 s give 4
    // microseconds.
    state.counters["rows"] = benchmark::Counter(double(rows) * state.iterations(),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_row"] = double(bytes) / rows;
    state.counters["peak_MiB"] = kqPeakMemoryMiB();
}

void BM_RelayoutAfterResize(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto document = makeDocument(rows);
    document->layoutSubtreeIfNeeded();
    double width = 600;
    for (auto _ : state) {
        // Alternating 640 and 600 makes every iteration a real change of width.
        width = width == 600 ? 640 : 600;
        document->setFrameSize(Size{width, rows * RowHeight});
        document->layoutSubtreeIfNeeded();
    }
    state.counters["rows"] = benchmark::Counter(double(rows) * state.iterations(),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RelayoutAfterOneRowChanges(benchmark::State& state)
{
    const int rows = int(state.range(0));
    LayoutConstraints leadings;
    auto document = makeDocument(rows, &leadings);
    document->layoutSubtreeIfNeeded();
    int i = 0;
    for (auto _ : state) {
        // Walks the rows in turn and starts over after the last. Each visit adds 20, so the
        // constant always differs from the one last laid out.
        auto& leading = leadings[size_t(i++ % rows)];
        leading->setConstant(leading->constant() + 20);
        document->layoutSubtreeIfNeeded();
    }
}

}  // namespace

BENCHMARK(BM_FirstLayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutAfterResize)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutAfterOneRowChanges)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
