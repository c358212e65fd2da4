#pragma once

#include <sys/resource.h>

// Peak resident memory of the process so far, in MiB, for benchmark counters.
inline double kqPeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}
