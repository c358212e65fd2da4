#include "platform/ui/drawing/AnimationContext.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/Animation.h"

#include <algorithm>
#include <deque>

namespace platform {

namespace {

struct ContextState {
    AnimationContext defaultContext;
    // Deque: references handed out by currentContext() stay valid while
    // inner groups open and close.
    std::deque<AnimationContext> groups;
    std::vector<ViewAnimation> recorded;
};

ContextState& contextState()
{
    static ContextState state;
    return state;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { contextState() = ContextState{}; });

void pruneFinished(std::vector<ViewAnimation>& recorded, double now)
{
    recorded.erase(std::remove_if(recorded.begin(), recorded.end(),
                                  [now](const ViewAnimation& a) { return a.endTime() <= now || a.target.expired(); }),
                   recorded.end());
}

}  // namespace

AnimationContext& AnimationContext::currentContext()
{
    ContextState& s = contextState();
    return s.groups.empty() ? s.defaultContext : s.groups.back();
}

void AnimationContext::runAnimationGroup(const std::function<void(AnimationContext&)>& changes,
                                         std::function<void()> completionHandler)
{
    beginGrouping();
    AnimationContext& context = currentContext();
    context.setCompletionHandler(std::move(completionHandler));
    if (changes) {
        try {
            changes(context);
        } catch (...) {
            // A failed change (an assertion in a test) must not leave the
            // group open for everything that follows.
            contextState().groups.pop_back();
            throw;
        }
    }
    endGrouping();
}

void AnimationContext::beginGrouping()
{
    contextState().groups.emplace_back();
}

void AnimationContext::endGrouping()
{
    ContextState& s = contextState();
    if (s.groups.empty())
        return;
    AnimationContext context = std::move(s.groups.back());
    s.groups.pop_back();
    if (!context.completion_)
        return;
    // Exactly once, after the group's duration on the clock, as its own
    // top-level event; a zero-length group completes on the next turn.
    RunLoop::main().performAfterDelay(context.duration_, std::move(context.completion_), RunLoopMode::Common);
}

int AnimationContext::groupingDepth()
{
    return int(contextState().groups.size());
}

void AnimationContext::noteAnimatedChange(const std::shared_ptr<Object>& target, const QString& keyPath,
                                          const Value& fromValue, const Value& toValue)
{
    ContextState& s = contextState();
    const double now = currentMediaTime();
    pruneFinished(s.recorded, now);
    const AnimationContext& context = currentContext();
    if (context.duration_ <= 0)
        return;  // a zero-length group changes values without a visible move
    ViewAnimation animation;
    animation.target = target;
    animation.keyPath = keyPath;
    animation.fromValue = fromValue;
    animation.toValue = toValue;
    animation.beginTime = now;
    animation.duration = context.duration_;
    animation.timingFunction = context.timing_;
    // A new change of the same property takes over from the running one.
    s.recorded.erase(std::remove_if(s.recorded.begin(), s.recorded.end(),
                                    [&](const ViewAnimation& a) {
                                        return a.keyPath == keyPath && a.target.lock() == target;
                                    }),
                     s.recorded.end());
    s.recorded.push_back(animation);
}

std::vector<ViewAnimation> AnimationContext::runningAnimations(const Object* target)
{
    ContextState& s = contextState();
    pruneFinished(s.recorded, currentMediaTime());
    std::vector<ViewAnimation> out;
    for (const ViewAnimation& a : s.recorded)
        if (!target || a.target.lock().get() == target)
            out.push_back(a);
    return out;
}

void AnimationContext::reset()
{
    ContextState& s = contextState();
    s.groups.clear();
    s.recorded.clear();
    s.defaultContext = AnimationContext();
}

}  // namespace platform
