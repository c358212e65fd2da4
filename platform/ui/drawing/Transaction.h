#pragma once

#include <functional>

namespace platform {

// Groups layer changes and animations. The completion block of a transaction
// runs once every animation added while it was open has ended (on the next
// run-loop turn when none was added), as its own top-level event. Model
// values change at once; nothing animates implicitly.
class Transaction {
public:
    static void begin();
    static void commit();  // unbalanced commits are ignored
    // Commits every open transaction (the end of a run-loop pass).
    static void flush();
    static int depth();

    // Of the innermost open transaction; nothing happens outside one.
    static void setCompletionBlock(std::function<void()> block);
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static bool disableActions();
    static void setDisableActions(bool disable);

    // Layers report each animation they add, so the open transaction can wait
    // for it. endTime is on the media clock.
    static void noteAnimationAdded(double endTime);
};

}  // namespace platform
