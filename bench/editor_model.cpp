// Loading generated outlines of 1,000, 10,000 and 100,000 items into a
// prepared editor: the item models and views, the lists, the one
// transaction and the table's rows. Levels follow a random walk between 0
// and 6 and 30% of the items are folded, so their subitems load hidden.
// bytes_per_item_all is the heap the loaded outline keeps (model, item
// views, rows, the text laid out in them) divided by the number of items;
// bytes_per_item leaves the laid-out text out: it is the same heap less
// what the item and note text views' layouts give back when they let go of
// their layouts after the load.

#include "bench/BenchGuiMain.h"
#include "bench/BenchMemory.h"
#include "bench/BenchOutlines.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/core/base/Value.h"
#include "platform/core/runtime/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

std::shared_ptr<KQEditorViewController> preparedEditor()
{
    auto editor = KQEditorViewController::make();
    editor->view();
    return editor;
}

// The heap the loaded items' text layouts hold: what letting go of them
// gives back.
double textLayoutBytes(const KQEditorViewController& editor)
{
    const double before = kqHeapInUseBytes();
    for (const auto& item : editor.outlineList()) {
        if (auto text = item->textView())
            text->layoutManager()->discardLayout();
        if (auto note = item->notesTextView())
            note->layoutManager()->discardLayout();
    }
    return before - kqHeapInUseBytes();
}

void BM_Outline_Load(benchmark::State& state)
{
    const int items = int(state.range(0));
    const platform::Dictionary document = kqGeneratedOutline(items);
    double bytes = 0;
    double layoutBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = preparedEditor();
        const double before = kqHeapInUseBytes();
        state.ResumeTiming();
        editor->loadOutlineFromDocumentDictionary(document);
        state.PauseTiming();
        bytes = kqHeapInUseBytes() - before;
        benchmark::DoNotOptimize(editor->displayedCount());
        layoutBytes = textLayoutBytes(*editor);
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_item"] = (bytes - layoutBytes) / items;
    state.counters["bytes_per_item_all"] = bytes / items;
}

}  // namespace

BENCHMARK(BM_Outline_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
