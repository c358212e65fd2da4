// Pasting ten copied items (plain, unfolded, from another outline) after an item in the middle of generated outlines
// of 1,000, 10,000 and 100,000 items: reading them from the pasteboard, the
// inserts, their undo registration and the repair that follows, as one
// top-level event. The undo that restores the outline runs untimed.

#include "bench/BenchGuiMain.h"
#include "bench/BenchOutlines.h"
#include "editor/KQEditorViewController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDelegate.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

namespace {

class UndoDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

struct Bench {
    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<UndoDelegate> delegate = std::make_shared<UndoDelegate>();
    std::shared_ptr<platform::Window> window;
    KQEditorViewController::ItemPtr anchor;

    explicit Bench(int items)
    {
        editor = KQEditorViewController::make();
        editor->view();
        editor->loadOutlineFromDocumentDictionary(kqGeneratedOutline(items));
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 600),
                                                    platform::WindowStyleMask::Borderless);
        window->setDelegate(delegate);
        editor->setDocWindow(window);
        const auto& list = editor->outlineList();
        size_t middle = list.size() / 2;
        while (middle < list.size() && list[middle]->itemIsHidden())
            ++middle;
        anchor = list[std::min(middle, list.size() - 1)];
    }

    void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }

    // Ten plain items of another outline, selected there and copied.
    void copyTen()
    {
        auto source = KQEditorViewController::make();
        source->view();
        platform::Array items;
        for (int i = 0; i < 10; ++i)
            items.append(platform::Dictionary{{QStringLiteral("itemText"), QStringLiteral("Pasted %1").arg(i)},
                                              {QStringLiteral("layer"), 0}});
        source->loadOutlineData(items);
        source->setActiveItem(source->outlineList().front());
        source->setSelectionEndItem(source->outlineList().back());
        event([&] { source->copySelected(); });
    }
};

Bench& benchFor(int items)
{
    static auto* benches = new std::map<int, std::unique_ptr<Bench>>;
    auto& bench = (*benches)[items];
    if (!bench)
        bench = std::make_unique<Bench>(items);
    return *bench;
}

void BM_Key_Paste10(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    bench.copyTen();
    // The first edit after loading lays every row out once; that is the
    // load's cost, not the paste's, so it is paid before timing starts.
    bench.editor->setActiveItem(bench.anchor);
    bench.event([&] { bench.editor->pasteAfterActive(); });
    bench.event([&] { bench.delegate->undo->undo(); });
    bench.delegate->undo->removeAllActions();
    for (auto _ : state) {
        state.PauseTiming();
        bench.editor->setActiveItem(bench.anchor);
        state.ResumeTiming();
        bench.event([&] { bench.editor->pasteAfterActive(); });
        state.PauseTiming();
        bench.event([&] { bench.delegate->undo->undo(); });
        bench.delegate->undo->removeAllActions();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_Key_Paste10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
