/*
 * Keeps a stack of open transactions in one static shared by all callers; settings are read from
 * and written to the innermost entry. begin pushes an entry, noteAnimationAdded moves end times
 * later, and commit pops the entry and schedules its completion on the main run loop for when the
 * last noted animation ends.
 */
#include "platform/ui/drawing/Transaction.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/Animation.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct OpenTransaction {
    std::function<void()> completion;
    double duration = Animation::defaultDuration;
    bool disableActions = false;
    double lastEnd = 0;  // media time the last animation added inside ends
};

std::vector<OpenTransaction>& openTransactions()
{
    static std::vector<OpenTransaction> stack;
    return stack;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { openTransactions().clear(); });

}  // namespace

void Transaction::begin()
{
    OpenTransaction t;
    // Starting from the current time gives a transaction without animations a delay of zero at
    // commit.
    t.lastEnd = currentMediaTime();
    openTransactions().push_back(std::move(t));
}

void Transaction::commit()
{
    auto& stack = openTransactions();
    if (stack.empty())
        return;
    // Moved out first, because the pop destroys the stack's entry.
    OpenTransaction t = std::move(stack.back());
    stack.pop_back();
    if (!t.completion)
        return;
    // With lastEnd 5.0, a commit at 4.7 waits 0.3, while one at 5.2 gives -0.2, which is raised to
    // 0.
    const double delay = std::max(0.0, t.lastEnd - currentMediaTime());
    // Its own top-level event, even when nothing was added.
    RunLoop::main().performAfterDelay(delay, std::move(t.completion), RunLoopMode::Common);
}

void Transaction::flush()
{
    while (!openTransactions().empty())
        commit();
}

int Transaction::depth()
{
    return int(openTransactions().size());
}

void Transaction::setCompletionBlock(std::function<void()> block)
{
    // A later block replaces an earlier one; with no transaction open the block is dropped without
    // being run.
    if (!openTransactions().empty())
        openTransactions().back().completion = std::move(block);
}

double Transaction::animationDuration()
{
    return openTransactions().empty() ? Animation::defaultDuration : openTransactions().back().duration;
}

void Transaction::setAnimationDuration(double seconds)
{
    if (!openTransactions().empty())
        openTransactions().back().duration = std::max(0.0, seconds);
}

bool Transaction::disableActions()
{
    return !openTransactions().empty() && openTransactions().back().disableActions;
}

void Transaction::setDisableActions(bool disable)
{
    if (!openTransactions().empty())
        openTransactions().back().disableActions = disable;
}

// End times only move later: with entries at 1.0 and 2.0, an animation ending at 1.5 raises the
// first and leaves the second.
void Transaction::noteAnimationAdded(double endTime)
{
    // An enclosing transaction waits for what its nested ones added.
    for (OpenTransaction& t : openTransactions())
        t.lastEnd = std::max(t.lastEnd, endTime);
}

}  // namespace platform
