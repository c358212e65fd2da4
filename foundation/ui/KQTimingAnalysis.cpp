/*
 * Measures named tasks by pairing a start call with a stop call of the same name and logging the
 * time between them. Starting and stopping return at once while analysisActive is false, whereas
 * printing a result directly does not check it.
 */
#include "foundation/ui/KQTimingAnalysis.h"

#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/Clock.h"

#include <QStringList>
#include <vector>

namespace {

// Two parallel lists: the task at names[i] began at startTimes[i], so an addition or removal must
// touch both.
struct RunningTasks {
    QStringList names;
    std::vector<double> startTimes;
};

RunningTasks& runningTasks()
{
    static RunningTasks tasks;
    return tasks;
}

[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] { runningTasks() = RunningTasks(); });

double now()
{
    return platform::Clock::current().now().timeIntervalSinceReferenceDate();
}

}  // namespace

void KQTimingAnalysis::startTiming(const QString& taskName)
{
    if (!analysisActive())
        return;
    RunningTasks& tasks = runningTasks();
    // A second start under a running name is refused, and the first start time stays in force.
    if (tasks.names.contains(taskName)) {
        platform::log(QStringLiteral("KQTimingAnalysis: task name not unique, could not begin tracking"));
        return;
    }
    tasks.names.append(taskName);
    tasks.startTimes.push_back(now());
    platform::logf(QStringLiteral("Start: %@"), taskName);
}

void KQTimingAnalysis::stopTimingAndPrintResult(const QString& taskName)
{
    if (!analysisActive())
        return;
    RunningTasks& tasks = runningTasks();
    const qsizetype index = tasks.names.indexOf(taskName);
    if (index < 0) {
        platform::log(QStringLiteral("KQTimingAnalysis: task name does not exist"));
        return;
    }
    // The start time is copied out before both entries are erased at the same index, which frees
    // the name for reuse.
    const double start = tasks.startTimes[size_t(index)];
    tasks.names.removeAt(index);
    tasks.startTimes.erase(tasks.startTimes.begin() + index);
    printResultWithStart_End_Name(start, now(), taskName);
}

void KQTimingAnalysis::printResultWithStart_End_Name(double start, double end, const QString& taskName)
{
    platform::log(QStringLiteral("KQTimingAnalysis:"));
    platform::log(QStringLiteral("   ") + taskName);
    // Times are in seconds: a start of 10.0 and an end of 12.5 log 2.500000.
    platform::logf(QStringLiteral("   %f"), end - start);
    platform::log(QStringLiteral("- ").repeated(29));
}
