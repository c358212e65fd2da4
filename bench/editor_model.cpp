// Loading generated outlines of 1,000, 10,000 and 100,000 items into a
// prepared editor: the item models and views, the lists, the one
// transaction and the table's rows. Levels follow a random walk between 0
// and 6 and 30% of the items are folded, so their subitems load hidden.
// bytes_per_item is the heap the loaded outline keeps (model, item views,
// rows) divided by the number of items.

#include "bench/BenchGuiMain.h"
#include "bench/BenchMemory.h"
#include "bench/BenchOutlines.h"
#include "editor/KQEditorViewController.h"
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

void BM_Outline_Load(benchmark::State& state)
{
    const int items = int(state.range(0));
    const platform::Dictionary document = kqGeneratedOutline(items);
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = preparedEditor();
        const double before = kqHeapInUseBytes();
        state.ResumeTiming();
        editor->loadOutlineFromDocumentDictionary(document);
        state.PauseTiming();
        bytes = kqHeapInUseBytes() - before;
        benchmark::DoNotOptimize(editor->displayedCount());
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_item"] = bytes / items;
}

}  // namespace

BENCHMARK(BM_Outline_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
