#include "platform/core/base/BlockPool.h"

#include "platform/core/base/Assert.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <new>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);

constexpr std::size_t roundUp(std::size_t value, std::size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

std::size_t blockSizeFor(std::size_t requested)
{
    return roundUp(requested == 0 ? 1 : requested, kBlockAlignment);
}

std::atomic<std::size_t> gBytesInUse{0};

}  // namespace

// The header sits at the start of its slab, so a block finds its slab by
// masking its address down to the slab alignment.
struct BlockPool::Slab {
    struct FreeBlock {
        FreeBlock* next;
    };

    // A slab's place in one of the pool's lists.
    struct Links {
        Slab* prev = nullptr;
        Slab* next = nullptr;
    };

    BlockPool* owner;
    Links availableLinks;
    Links allLinks;
    FreeBlock* freeList = nullptr;
    std::size_t blocksOut = 0;
    std::size_t blocksCarved = 0;  // blocks handed out in address order so far
    bool isAvailable = false;

    explicit Slab(BlockPool* pool) : owner(pool) {}

    static std::size_t firstBlockOffset() { return roundUp(sizeof(Slab), kBlockAlignment); }
    char* block(std::size_t index, std::size_t blockSize)
    {
        return reinterpret_cast<char*>(this) + firstBlockOffset() + index * blockSize;
    }
    static Slab* of(void* block)
    {
        return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kSlabSize - 1));
    }

    // The pool's lists are threaded through the slabs: `links` names the
    // list's links in each slab, `head` its first slab.
    static void pushFront(Slab*& head, Slab* slab, Links Slab::*links) noexcept
    {
        (slab->*links) = Links{nullptr, head};
        if (head)
            (head->*links).prev = slab;
        head = slab;
    }
    static void unlink(Slab*& head, Slab* slab, Links Slab::*links) noexcept
    {
        Links& own = slab->*links;
        if (own.prev)
            (own.prev->*links).next = own.next;
        else
            head = own.next;
        if (own.next)
            (own.next->*links).prev = own.prev;
        own = Links{};
    }
};

BlockPool& BlockPool::forSize(std::size_t blockSize)
{
    KQ_ASSERT(blockSize <= kMaxBlockSize, "Pooled block size within bounds");
    static std::mutex registryMutex;
    // Leaked on purpose: blocks may come back during static destruction.
    static auto* pools = new std::map<std::size_t, BlockPool*>;
    const std::size_t size = blockSizeFor(blockSize);
    std::lock_guard lock(registryMutex);
    BlockPool*& pool = (*pools)[size];
    if (!pool)
        pool = new BlockPool(size);
    return *pool;
}

std::size_t BlockPool::totalBytesInUse()
{
    return gBytesInUse.load(std::memory_order_relaxed);
}

BlockPool::BlockPool(std::size_t blockSize) : blockSize_(blockSizeFor(blockSize))
{
    KQ_ASSERT(blockSize_ <= kMaxBlockSize, "Pooled block size within bounds");
    blocksPerSlab_ = (kSlabSize - Slab::firstBlockOffset()) / blockSize_;
}

BlockPool::~BlockPool()
{
    gBytesInUse.fetch_sub(blocksOut_ * blockSize_, std::memory_order_relaxed);
    while (allSlabs_)
        unmapSlab(allSlabs_);
}

void* BlockPool::allocate()
{
    std::lock_guard lock(mutex_);
    if (!available_) {
        Slab* slab = reserve_ ? reserve_ : mapSlab();
        reserve_ = nullptr;
        linkAvailable(slab);
    }
    Slab* slab = available_;
    void* block;
    if (slab->freeList) {
        block = slab->freeList;
        slab->freeList = slab->freeList->next;
    } else {
        block = slab->block(slab->blocksCarved++, blockSize_);
    }
    if (++slab->blocksOut == blocksPerSlab_)
        unlinkAvailable(slab);
    ++blocksOut_;
    gBytesInUse.fetch_add(blockSize_, std::memory_order_relaxed);
    return block;
}

void BlockPool::deallocate(void* block) noexcept
{
    if (!block)
        return;
    Slab* slab = Slab::of(block);
    std::lock_guard lock(mutex_);
    slab->freeList = new (block) Slab::FreeBlock{slab->freeList};
    --slab->blocksOut;
    --blocksOut_;
    gBytesInUse.fetch_sub(blockSize_, std::memory_order_relaxed);
    if (slab->blocksOut > 0) {
        // The slab just freed into goes first, so its pages stay in use.
        if (slab != available_) {
            if (slab->isAvailable)
                unlinkAvailable(slab);
            linkAvailable(slab);
        }
        return;
    }
    unlinkAvailable(slab);
    if (reserve_) {
        unmapSlab(slab);
        return;
    }
    slab->freeList = nullptr;
    slab->blocksCarved = 0;
    reserve_ = slab;
}

std::size_t BlockPool::bytesInUse() const
{
    std::lock_guard lock(mutex_);
    return blocksOut_ * blockSize_;
}

std::size_t BlockPool::slabCount() const
{
    std::lock_guard lock(mutex_);
    return slabCount_;
}

BlockPool::Slab* BlockPool::mapSlab()
{
    // Map twice the size and keep the aligned middle: mmap promises only page
    // alignment, and a huge page needs its own.
    const std::size_t span = 2 * kSlabSize;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = roundUp(start, kSlabSize);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + span - (aligned + kSlabSize); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kSlabSize), tail);
    void* slabMemory = reinterpret_cast<void*>(aligned);
    // A pool's first slab keeps small pages: a huge page is backed whole
    // once touched, and a small document would hold 2 MiB per pool for a
    // few objects. From the second slab on the pool serves a long outline.
    // A refusal leaves small pages, which work as well, only slower to walk.
    if (slabCount_ > 0)
        (void)madvise(slabMemory, kSlabSize, MADV_HUGEPAGE);

    auto* slab = new (slabMemory) Slab(this);
    Slab::pushFront(allSlabs_, slab, &Slab::allLinks);
    ++slabCount_;
    return slab;
}

void BlockPool::unmapSlab(Slab* slab) noexcept
{
    Slab::unlink(allSlabs_, slab, &Slab::allLinks);
    if (slab == reserve_)
        reserve_ = nullptr;
    --slabCount_;
    slab->~Slab();
    munmap(slab, kSlabSize);
}

void BlockPool::linkAvailable(Slab* slab) noexcept
{
    Slab::pushFront(available_, slab, &Slab::availableLinks);
    slab->isAvailable = true;
}

void BlockPool::unlinkAvailable(Slab* slab) noexcept
{
    if (!slab->isAvailable)
        return;
    Slab::unlink(available_, slab, &Slab::availableLinks);
    slab->isAvailable = false;
}

}  // namespace platform
