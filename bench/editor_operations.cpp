// Single-key operations (Return, Delete, Tab, Shift-Tab, Option-Down and
// Option-Up, fold, check), a batch delete and a batch move on generated
// outlines of 1,000, 10,000 and 100,000 items, each through the operations
// proxy with its undo registration and the repair that follows, and each
// undo. Levels follow a random walk between 0 and 6 and 30% of the items are
// folded. Every timed step runs as one top-level event; the step that
// restores the outline for the next iteration runs untimed.

#include "bench/BenchEditors.h"
#include "bench/BenchGuiMain.h"
#include "bench/BenchOutlines.h"
#include "editor/KQEditorViewController.h"
#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQFoldToLevelEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDelegate.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

namespace {

// A loaded editor with its proxy and an undo manager, kept per size.
struct Bench {
    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<KQEditorOperationsProxy> proxy;
    std::shared_ptr<KQBenchUndoDelegate> delegate = std::make_shared<KQBenchUndoDelegate>();
    std::shared_ptr<platform::Window> window;

    explicit Bench(int items)
    {
        editor = KQEditorViewController::make();
        editor->view();
        editor->loadOutlineFromDocumentDictionary(kqGeneratedOutline(items));
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 600),
                                                    platform::WindowStyleMask::Borderless);
        window->setDelegate(delegate);
        editor->setDocWindow(window);
        // The first edit after loading lays every row out once; that is the
        // load's cost, not a key's, so it is paid here, untimed.
        pressReturn();
        undo();
        delegate->undo->removeAllActions();
    }

    // A displayed item without subitems in the middle of the outline: the
    // same kind of item at every size, so a key deleting it or adding after
    // it never carries a group along whose size depends on the outline.
    KQEditorViewController::ItemPtr middleItem() const
    {
        const auto& list = editor->outlineList();
        for (size_t i = list.size() / 2; i + 1 < list.size(); ++i)
            if (!list[i]->itemIsHidden() && list[i + 1]->layer() <= list[i]->layer())
                return list[i];
        return list.front();
    }

    void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }
    void pressReturn()
    {
        auto add = std::make_shared<KQAddItemEditorOperation>();
        add->setMode(KQInsertItemEditorOperation::InsertRelativeAfter);
        add->setRelativeItem(middleItem());
        add->setMakeActive(true);
        add->setUndoable(true);
        event([&] { editor->performEditorOperation(add); });
    }
    void pressDelete()
    {
        auto deletion = std::make_shared<KQDeleteItemEditorOperation>();
        deletion->setItem(middleItem());
        deletion->setActivateItem(true);
        deletion->setUndoable(true);
        event([&] { editor->performEditorOperation(deletion); });
    }
    // The run the delete command makes for a selection of count items.
    void deleteRun(size_t from, size_t count)
    {
        std::vector<KQEditorViewController::ItemPtr> doomed(editor->outlineList().begin() + long(from),
                                                            editor->outlineList().begin() + long(from + count));
        const auto run = KQDeleteItemEditorOperation::runForItems(doomed, true);
        event([&] {
            for (const auto& deletion : run)
                editor->performEditorOperation(deletion);
        });
    }
    // Selects count items from a displayed one at or past from whose range
    // ends on a displayed, unfolded item before another displayed one, so
    // the selection is exactly count items with whole groups.
    KQEditorViewController::ItemPtr selectRun(size_t from, size_t count)
    {
        const auto& list = editor->outlineList();
        auto shown = [&](size_t i) { return i < list.size() && !list[i]->itemIsHidden(); };
        size_t first = from;
        while (first + count < list.size() &&
               !(shown(first) && shown(first + count - 1) && !list[first + count - 1]->subitemsAreHidden() &&
                 shown(first + count)))
            ++first;
        editor->removeMultipleSelection();
        editor->setActiveItem(list[first]);
        editor->setSelectionEndItem(list[first + count - 1]);
        return list[first];
    }
    // Option-Down on that selection: each item moves past the displayed
    // item after it.
    void moveRunDown() { event([&] { editor->moveSelectedInDirectionDown(true); }); }
    void undo()
    {
        event([&] { delegate->undo->undo(); });
    }
    // Makes a displayed, unfolded item past the middle that the key may act
    // on the active item, with no selection, so the key acts on it alone.
    void activateMiddleItem(const std::function<bool(size_t)>& accept)
    {
        const auto& list = editor->outlineList();
        KQEditorViewController::ItemPtr chosen = list.front();
        for (size_t i = list.size() / 2; i < list.size(); ++i)
            if (!list[i]->itemIsHidden() && !list[i]->subitemsAreHidden() && accept(i)) {
                chosen = list[i];
                break;
            }
        editor->removeMultipleSelection();
        editor->setActiveItem(chosen);
    }
    // Times the key, or with timeUndo its undo, one per iteration. changed,
    // asked untimed after the key (true) and after its undo (false), tells
    // whether each did what it should; the run stops with an error if not.
    void runKey(benchmark::State& state, bool timeUndo, const std::function<void(KQEditorViewController&)>& press,
                const std::function<bool(bool)>& changed = {})
    {
        auto check = [&](bool pressed) {
            if (changed && !changed(pressed)) {
                state.SkipWithError(pressed ? "the key changed nothing" : "the undo left the change");
                return false;
            }
            return true;
        };
        for (auto _ : state) {
            if (timeUndo) {
                state.PauseTiming();
                event([&] { press(*editor); });
                const bool pressed = check(true);
                state.ResumeTiming();
                undo();
                state.PauseTiming();
                if (!pressed || !check(false))
                    break;
                state.ResumeTiming();
            } else {
                event([&] { press(*editor); });
                state.PauseTiming();
                const bool pressed = check(true);
                undo();
                if (!pressed || !check(false))
                    break;
                state.ResumeTiming();
            }
        }
    }
};

Bench& benchFor(int items)
{
    return kqBenchFor<Bench>(items);
}

void BM_Key_Return(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    for (auto _ : state) {
        bench.pressReturn();
        state.PauseTiming();
        bench.undo();
        state.ResumeTiming();
    }
}

void BM_Key_UndoReturn(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.pressReturn();
        state.ResumeTiming();
        bench.undo();
    }
}

void BM_Key_Delete(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    for (auto _ : state) {
        bench.pressDelete();
        state.PauseTiming();
        bench.undo();
        state.ResumeTiming();
    }
}

void BM_Key_UndoDelete(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.pressDelete();
        state.ResumeTiming();
        bench.undo();
    }
}

void BM_Batch_Delete(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    const size_t from = size_t(state.range(0)) / 3;
    for (auto _ : state) {
        bench.deleteRun(from, 10000);
        state.PauseTiming();
        bench.undo();
        state.ResumeTiming();
    }
}

// Times the undo of a batch of 10,000 items from a third of the outline on,
// the batch itself made untimed before each.
void timeBatchUndo(benchmark::State& state, const std::function<void(Bench&, size_t)>& batch)
{
    Bench& bench = benchFor(int(state.range(0)));
    const size_t from = size_t(state.range(0)) / 3;
    for (auto _ : state) {
        state.PauseTiming();
        batch(bench, from);
        state.ResumeTiming();
        bench.undo();
    }
}

void BM_Batch_UndoDelete(benchmark::State& state)
{
    timeBatchUndo(state, [](Bench& bench, size_t from) { bench.deleteRun(from, 10000); });
}

void BM_Batch_Move(benchmark::State& state)
{
    Bench& bench = benchFor(int(state.range(0)));
    const size_t from = size_t(state.range(0)) / 3;
    for (auto _ : state) {
        state.PauseTiming();
        const auto top = bench.selectRun(from, 10000);
        const int before = top->getItemIndex();
        state.ResumeTiming();
        bench.moveRunDown();
        state.PauseTiming();
        if (top->getItemIndex() == before)
            state.SkipWithError("the selection did not move");
        bench.undo();
        state.ResumeTiming();
    }
}

void BM_Batch_UndoMove(benchmark::State& state)
{
    timeBatchUndo(state, [](Bench& bench, size_t from) {
        bench.selectRun(from, 10000);
        bench.moveRunDown();
    });
}

// Tab and Shift-Tab act at every size on the same kind of item: a
// displayed level-2 item past the middle whose predecessor is a sibling and
// which has no subitems, so Tab may indent it and Shift-Tab outdent it and
// either moves that one item. Each iteration checks that the key changed
// the level and that the undo put it back; a refused key would time
// nothing.
void levelKey(benchmark::State& state, bool indent, bool timeUndo)
{
    Bench& bench = benchFor(int(state.range(0)));
    const auto& list = bench.editor->outlineList();
    constexpr int level = 2;
    bench.activateMiddleItem([&](size_t i) {
        return i > 0 && i + 1 < list.size() && list[i]->layer() == level && list[i - 1]->layer() == level &&
               list[i + 1]->layer() <= level;
    });
    const auto item = bench.editor->activeItem();
    if (item->layer() != level) {
        state.SkipWithError("no item of the chosen kind");
        return;
    }
    const int shifted = indent ? level + 1 : level - 1;
    bench.runKey(
        state, timeUndo, [&](KQEditorViewController& editor) { editor.shiftLayerOfSelected(indent); },
        [&](bool pressed) { return item->layer() == (pressed ? shifted : level); });
}

void BM_Key_Tab(benchmark::State& state) { levelKey(state, true, false); }
void BM_Key_UndoTab(benchmark::State& state) { levelKey(state, true, true); }
void BM_Key_ShiftTab(benchmark::State& state) { levelKey(state, false, false); }
void BM_Key_UndoShiftTab(benchmark::State& state) { levelKey(state, false, true); }

// Option-Down or Option-Up acts at every size on the same kind of item: a
// displayed item past the middle without subitems whose neighbour on the
// side it moves to is a sibling without subitems either, so the key moves
// one item past one item; the shape of the outline around the middle,
// which differs by size, would otherwise decide how much moves.
void moveKey(benchmark::State& state, bool down, bool timeUndo)
{
    Bench& bench = benchFor(int(state.range(0)));
    const auto& list = bench.editor->outlineList();
    auto leafAt = [&](size_t i, int level) {
        return list[i]->layer() == level && (i + 1 == list.size() || list[i + 1]->layer() <= level);
    };
    bench.activateMiddleItem([&](size_t i) {
        const int level = list[i]->layer();
        if (!leafAt(i, level))
            return false;
        return down ? i + 1 < list.size() && leafAt(i + 1, level) : i > 0 && list[i - 1]->layer() == level;
    });
    const auto item = bench.editor->activeItem();
    const int before = item->getItemIndex();
    bench.runKey(
        state, timeUndo, [down](KQEditorViewController& editor) { editor.moveSelectedInDirectionDown(down); },
        [&](bool pressed) { return (item->getItemIndex() != before) == pressed; });
}

void BM_Key_MoveDown(benchmark::State& state) { moveKey(state, true, false); }
void BM_Key_UndoMoveDown(benchmark::State& state) { moveKey(state, true, true); }
void BM_Key_MoveUp(benchmark::State& state) { moveKey(state, false, false); }
void BM_Key_UndoMoveUp(benchmark::State& state) { moveKey(state, false, true); }

// Checks an unchecked item without subitems past the middle, as a click on
// its checkbox does; its undo unchecks it.
void checkKey(benchmark::State& state, bool timeUndo)
{
    Bench& bench = benchFor(int(state.range(0)));
    const auto& list = bench.editor->outlineList();
    bench.activateMiddleItem([&](size_t i) {
        return !list[i]->isChecked() && (i + 1 == list.size() || list[i + 1]->layer() <= list[i]->layer());
    });
    const auto item = bench.editor->activeItem();
    bench.runKey(
        state, timeUndo, [&](KQEditorViewController&) { item->pushCheckbox(); },
        [&](bool pressed) { return item->isChecked() == pressed; });
}

void BM_Key_Check(benchmark::State& state) { checkKey(state, false); }
void BM_Key_UndoCheck(benchmark::State& state) { checkKey(state, true); }

// Folds a displayed, unfolded group of one subitem past the middle, so that
// the size of the outline, not of the group, is what varies; its undo
// unfolds it.
void foldKey(benchmark::State& state, bool timeUndo)
{
    Bench& bench = benchFor(int(state.range(0)));
    const auto& list = bench.editor->outlineList();
    bench.activateMiddleItem([&](size_t i) {
        return i + 2 < list.size() && list[i + 1]->layer() > list[i]->layer() && !list[i + 1]->itemIsHidden() &&
               list[i + 2]->layer() <= list[i]->layer();
    });
    const auto group = bench.editor->activeItem();
    bench.runKey(state, timeUndo, [&](KQEditorViewController& editor) {
        auto fold = std::make_shared<KQFoldItemEditorOperation>();
        fold->setItem(group);
        fold->setUndoable(true);
        editor.performEditorOperation(fold);
    }, [&](bool pressed) { return group->subitemsAreHidden() == pressed; });
}

void BM_Key_Fold(benchmark::State& state) { foldKey(state, false); }
void BM_Key_UndoFold(benchmark::State& state) { foldKey(state, true); }

// Fold to level 1 (level < 0: unfold everything) over the whole outline;
// its undo restores every fold flag from the snapshot.
void foldToLevel(benchmark::State& state, int level, bool timeUndo)
{
    Bench& bench = benchFor(int(state.range(0)));
    bench.runKey(state, timeUndo, [&](KQEditorViewController& editor) {
        auto op = std::make_shared<KQFoldToLevelEditorOperation>();
        op->setUnfoldEverything(level < 0);
        op->setLevel(quint64(std::max(level, 0)));
        op->setUndoable(true);
        editor.performEditorOperation(op);
    });
}

void BM_Outline_FoldToLevel(benchmark::State& state) { foldToLevel(state, 1, false); }
void BM_Outline_UndoFoldToLevel(benchmark::State& state) { foldToLevel(state, 1, true); }
void BM_Outline_UnfoldEverything(benchmark::State& state) { foldToLevel(state, -1, false); }
void BM_Outline_UndoUnfoldEverything(benchmark::State& state) { foldToLevel(state, -1, true); }

}  // namespace

BENCHMARK(BM_Key_Return)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoReturn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_Delete)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoDelete)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_Tab)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoTab)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_ShiftTab)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoShiftTab)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_MoveDown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoMoveDown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_MoveUp)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoMoveUp)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_Check)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoCheck)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batch_Delete)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch_UndoDelete)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch_Move)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch_UndoMove)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
BENCHMARK(BM_Key_Fold)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Key_UndoFold)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline_FoldToLevel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_UndoFoldToLevel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_UnfoldEverything)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_UndoUnfoldEverything)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
