#pragma once

#include <sys/resource.h>

// Peak resident memory of the process so far, in MiB, for benchmark counters.
inline double kqPeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

#include <malloc.h>

// Bytes the allocator has handed out and not yet taken back: the difference
// across a step is the memory that step keeps.
inline double kqHeapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}
