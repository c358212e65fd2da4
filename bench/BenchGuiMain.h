#pragma once

// The main of a benchmark program that needs a GUI application: offscreen,
// at a fixed DPI, on the virtual clock.
#include "platform/core/runtime/Clock.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

inline int kqRunGuiBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "72", 1);
    QGuiApplication app(argc, argv);
    platform::VirtualClock::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
