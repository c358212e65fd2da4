#pragma once

#include <QString>

// A developer aid that logs how long named tasks take. It is switched off:
// while analysisActive answers NO, starting and stopping do nothing.
class KQTimingAnalysis {
public:
    static constexpr bool AnalysisActive = false;
    static bool analysisActive() { return AnalysisActive; }

    static void startTiming(const QString& taskName);
    static void stopTimingAndPrintResult(const QString& taskName);
    static void printResultWithStart_End_Name(double start, double end, const QString& taskName);

    KQTimingAnalysis() = delete;
};
