#pragma once

#include <cstddef>
#include <mutex>

namespace platform {

// Fixed-size blocks carved out of 2 MiB slabs that ask the kernel for huge
// pages (all but a pool's first, which serves small documents). Objects walked one after another in large numbers (items of a big
// outline) then share pages instead of each sitting on its own 4 KiB page
// among the objects allocated with it, which saves a TLB miss per object.
//
// Inside a slab blocks go out in address order; freed blocks are reused
// first. A slab whose blocks are all free is given back to the system, except
// one kept in reserve so that making and dropping a single object does not map
// and unmap a slab each time. Thread-safe.
class BlockPool {
public:
    static constexpr std::size_t kSlabSize = std::size_t(2) << 20;
    // Larger blocks gain little from packing and would waste slab space.
    static constexpr std::size_t kMaxBlockSize = std::size_t(16) << 10;

    // The process-wide pool for blocks of at least `blockSize` bytes; the same
    // pool for every size that rounds to the same block size. Never destroyed,
    // so blocks may still be freed while the process exits.
    static BlockPool& forSize(std::size_t blockSize);
    // Bytes in blocks handed out and not yet freed, over every pool.
    static std::size_t totalBytesInUse();

    // A pool of its own (tests); its slabs go back to the system when it is
    // destroyed, whether or not blocks are still out.
    explicit BlockPool(std::size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Aligned to alignof(std::max_align_t); throws std::bad_alloc when no slab
    // can be mapped.
    void* allocate();
    void deallocate(void* block) noexcept;

    std::size_t blockSize() const { return blockSize_; }
    std::size_t blocksPerSlab() const { return blocksPerSlab_; }
    std::size_t bytesInUse() const;
    // Slabs currently mapped, the one kept in reserve included.
    std::size_t slabCount() const;

private:
    struct Slab;

    Slab* mapSlab();
    void unmapSlab(Slab* slab) noexcept;
    void linkAvailable(Slab* slab) noexcept;
    void unlinkAvailable(Slab* slab) noexcept;

    const std::size_t blockSize_;
    std::size_t blocksPerSlab_;
    mutable std::mutex mutex_;
    Slab* available_ = nullptr;  // slabs with a free block, most recently freed into first
    Slab* reserve_ = nullptr;    // an empty slab kept mapped
    Slab* allSlabs_ = nullptr;   // every slab in use, for the destructor
    std::size_t slabCount_ = 0;
    std::size_t blocksOut_ = 0;
};

}  // namespace platform
