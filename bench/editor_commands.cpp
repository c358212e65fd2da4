// Whole-outline commands on generated outlines of 1,000, 10,000 and 100,000
// items: a search over every item's text and note, the category filter on
// and off, and hoisting and unhoisting a group of 1,000 items near the
// middle. Levels follow a random walk between 0 and 6 and 30% of the items
// are folded; every fifth item carries each category. Every timed command
// runs as one top-level event; the command that puts the outline back for
// the next iteration runs untimed.

#include "bench/BenchEditors.h"
#include "bench/BenchGuiMain.h"
#include "bench/BenchOutlines.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQSearchController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "editor/operations/KQFilterItemsOperation.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDelegate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr int GroupSize = 1000;

class FiveCategories : public KQItemCategories {
public:
    bool categoryExists(int id) const override { return id >= -1 && id < 5; }
    platform::Array categoriesArray() const override { return {}; }
    std::optional<QString> nameForCategoryId(int) const override { return std::nullopt; }
    platform::Color categoryColorForId(const platform::Value&) const override { return {}; }
};

struct Bench {
    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<KQEditorOperationsProxy> proxy;
    std::shared_ptr<KQBenchUndoDelegate> delegate = std::make_shared<KQBenchUndoDelegate>();
    std::shared_ptr<platform::Window> window;
    KQEditorViewController::ItemPtr group;

    explicit Bench(int items)
    {
        editor = KQEditorViewController::make();
        KQEditorServices services;
        services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>&) {
            return std::make_shared<FiveCategories>();
        };
        editor->setServices(services);
        editor->view();
        const int groupStart = std::max(0, items / 2 - GroupSize / 2);
        editor->loadOutlineFromDocumentDictionary(kqGeneratedOutline(items, groupStart, GroupSize));
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 600),
                                                    platform::WindowStyleMask::Borderless);
        window->setDelegate(delegate);
        editor->setDocWindow(window);
        const auto& list = editor->outlineList();
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->setCategoryByID(int(i % 5));
        group = list[size_t(groupStart)];
        // The first change after loading lays every row out once; that is
        // the load's cost, not a command's, so it is paid here, untimed.
        event([&] { editor->hoistItem(group); });
        event([&] { editor->unhoist(); });
        settle();
    }

    void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }
    void filter(bool on)
    {
        auto operation = std::make_shared<KQFilterItemsOperation>();
        if (on)
            operation->setCategoriesToInclude(platform::Array{platform::Value(2)});
        else
            operation->setDisableFilter(true);
        event([&] { editor->performEditorOperation(operation); });
    }
    // Lets the animations of the last command end and drops its undo steps,
    // so no iteration pays for the ones before.
    void settle()
    {
        if (const auto clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared()))
            clock->advance(1.0);
        delegate->undo->removeAllActions();
    }
};

Bench& benchFor(int items)
{
    return kqBenchFor<Bench>(items);
}

void BM_Outline_Search(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    const auto search = bench.editor->searchController();
    // Every item's text matches: the worst case for collecting results.
    kqTimeStep(
        state, {}, [&] { bench.event([&] { search->searchForString(QStringLiteral("generated")); }); },
        [&] {
            bench.event([&] { search->searchForString(QString()); });
            bench.settle();
        });
}

void BM_Outline_FilterOn(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    kqTimeStep(
        state, {}, [&] { bench.filter(true); },
        [&] {
            bench.filter(false);
            bench.settle();
        });
}

void BM_Outline_FilterOff(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    kqTimeStep(
        state, [&] { bench.filter(true); }, [&] { bench.filter(false); }, [&] { bench.settle(); });
}

void BM_Outline_Hoist(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    kqTimeStep(
        state, {}, [&] { bench.event([&] { bench.editor->hoistItem(bench.group); }); },
        [&] {
            bench.event([&] { bench.editor->unhoist(); });
            bench.settle();
        });
}

void BM_Outline_Unhoist(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    kqTimeStep(
        state,
        [&] {
            bench.event([&] { bench.editor->hoistItem(bench.group); });
            bench.settle();
        },
        [&] { bench.event([&] { bench.editor->unhoist(); }); }, [&] { bench.settle(); });
}

}  // namespace

BENCHMARK(BM_Outline_Search)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_FilterOn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_FilterOff)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_Hoist)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_Unhoist)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
