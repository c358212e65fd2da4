#pragma once

#include <sys/resource.h>

// Peak resident memory of the process so far, in MiB, for benchmark counters.
inline double kqPeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

#include "platform/core/base/BlockPool.h"

#include <malloc.h>

// Bytes the allocators have handed out and not yet taken back (malloc's and
// the block pools'): the difference across a step is the memory that step keeps.
inline double kqHeapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd + platform::BlockPool::totalBytesInUse());
}
