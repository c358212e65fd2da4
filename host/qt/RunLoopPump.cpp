#include "host/qt/RunLoopPump.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"

#include <cmath>

namespace host {

namespace {

constexpr int NestedRetryMs = 10;

}  // namespace

RunLoopPump::RunLoopPump()
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { serve(); });
    auto& loop = platform::RunLoop::main();
    loop.setWakeHandler([this] { schedule(); });
    // A nested run that ended inside an event leaves the outer loop to pick
    // up what it did not serve.
    endObserver_ = loop.addEventEndObserver([this] { schedule(); });
    schedule();
}

RunLoopPump::~RunLoopPump()
{
    auto& loop = platform::RunLoop::main();
    loop.setWakeHandler(nullptr);
    loop.removeEventEndObserver(endObserver_);
}

void RunLoopPump::schedule()
{
    if (scheduled_.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { serve(); }, Qt::QueuedConnection);
}

void RunLoopPump::serve()
{
    scheduled_ = false;
    auto& loop = platform::RunLoop::main();
    if (loop.nestingLevel() > 0) {
        // The nested run serves what is due; look again soon, as it may end
        // without any event to say so.
        timer_.start(NestedRetryMs);
        return;
    }
    try {
        loop.servePending(platform::RunLoopMode::Default);
    } catch (...) {
        if (!failure_)
            failure_ = std::current_exception();
    }
    arm();
}

void RunLoopPump::arm()
{
    auto& loop = platform::RunLoop::main();
    const auto next = loop.nextTimerTime(platform::RunLoopMode::Default);
    if (!next) {
        timer_.stop();
        return;
    }
    const double remaining = *next - loop.clock().mediaTime();
    const double ms = remaining <= 0 ? 0.0 : std::min(std::ceil(remaining * 1000.0), 3600.0 * 1000.0);
    timer_.start(int(ms));
}

std::exception_ptr RunLoopPump::takeFailure()
{
    return std::exchange(failure_, nullptr);
}

}  // namespace host
