#pragma once

// What the editor benchmarks share: the undo manager of the window an
// editor sits in, and one loaded fixture per outline size.
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/WindowDelegate.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

class KQBenchUndoDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

template <typename Bench>
Bench& kqBenchFor(int items)
{
    // Kept to the end of the process: the editors' views must not outlive
    // the application object when statics are torn down.
    static auto* benches = new std::map<int, std::unique_ptr<Bench>>;
    auto& bench = (*benches)[items];
    if (!bench)
        bench = std::make_unique<Bench>(items);
    return *bench;
}

// Per iteration: prepare (untimed), the timed step, then restore (untimed),
// which leaves the outline as the next iteration expects it.
inline void kqTimeStep(benchmark::State& state, const std::function<void()>& prepare,
                       const std::function<void()>& timed, const std::function<void()>& restore)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare)
            prepare();
        state.ResumeTiming();
        timed();
        state.PauseTiming();
        restore();
        state.ResumeTiming();
    }
}
