#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"
#include "platform/ui/drawing/MediaTimingFunction.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A property change a view's animator made: the model value changed at once;
// this is what a screen would show moving from fromValue to toValue.
struct ViewAnimation {
    std::weak_ptr<Object> target;
    QString keyPath;  // "alphaValue", "frame", "frameOrigin", "frameSize"
    Value fromValue;
    Value toValue;
    double beginTime = 0;
    double duration = 0;
    MediaTimingFunction timingFunction;

    double endTime() const { return beginTime + duration; }
};

// Animation groups for views, as the AppKit animation context: a duration, a
// timing function and a completion handler for the changes made inside.
//
// Model values change at once. A group's completion handler runs exactly once,
// after the group's duration has passed on the run loop's clock (on the next
// run-loop turn for duration 0), whether or not anything animated, and each
// completion is its own top-level event.
class AnimationContext {
public:
    // The innermost open group's context, or the default context outside any
    // group (duration defaultDuration, no completion).
    static AnimationContext& currentContext();

    // Opens a group, lets changes configure it and make changes, closes it.
    static void runAnimationGroup(const std::function<void(AnimationContext&)>& changes,
                                  std::function<void()> completionHandler = {});
    static void beginGrouping();
    static void endGrouping();  // unbalanced calls are ignored
    static int groupingDepth();

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    MediaTimingFunction timingFunction() const { return timing_; }
    void setTimingFunction(const MediaTimingFunction& timing) { timing_ = timing; }
    bool allowsImplicitAnimation() const { return allowsImplicitAnimation_; }
    void setAllowsImplicitAnimation(bool allows) { allowsImplicitAnimation_ = allows; }
    std::function<void()> completionHandler() const { return completion_; }
    void setCompletionHandler(std::function<void()> handler) { completion_ = std::move(handler); }

    static constexpr double defaultDuration = 0.25;

    // What an animator proxy calls after setting the model value: records the
    // change with the current context's duration and timing, starting now.
    static void noteAnimatedChange(const std::shared_ptr<Object>& target, const QString& keyPath,
                                   const Value& fromValue, const Value& toValue);
    // What animator proxies do: read the property, apply the change to the
    // model at once, and note the move from the old to the new value.
    template <typename Target, typename Read, typename Apply>
    static void animateChange(const std::shared_ptr<Target>& target, const char* keyPath, Read read, Apply apply)
    {
        if (!target)
            return;
        const Value from(read(*target));
        apply(*target);
        noteAnimatedChange(target, QString::fromLatin1(keyPath), from, Value(read(*target)));
    }
    // Recorded changes of a target (any target when null) whose end is still
    // ahead on the clock, oldest first.
    static std::vector<ViewAnimation> runningAnimations(const Object* target = nullptr);
    // Forgets every recorded change and open group (test set-up).
    static void reset();

private:
    double duration_ = defaultDuration;
    MediaTimingFunction timing_{MediaTimingFunction::Name::Default};
    bool allowsImplicitAnimation_ = false;
    std::function<void()> completion_;
};

}  // namespace platform
