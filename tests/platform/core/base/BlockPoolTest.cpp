/*
 * Exercises a fixed-size block allocator through the addresses it returns and the counters it
 * keeps, then the standard-style allocator on top of it. Tests of layout, slabs and threads build
 * a pool of their own, so they can expect absolute counts and slab boundaries at multiples of
 * blocksPerSlab(). The shared pools behind forSize() and PoolAllocator belong to the whole
 * process; tests that touch them take totalBytesInUse() first and compare against that reading.
 * What a test allocates it gives back before checking that the counter has returned to its start.
 */
#include "platform/core/base/BlockPool.h"
#include "platform/core/base/PoolAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

bool isAligned(const void* p, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

// The flags the kernel shows for the mapping that holds the address, from
// /proc/self/smaps ("hg": huge pages asked for).
std::string mappingFlags(const void* address)
{
    // smaps describes a mapping by a header line with its address range, followed by "Name: value"
    // lines, the flags among them.
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // Carries over from a header to the lines below it: it turns true at the mapping that holds
    // the address and stays so until its flags are reached.
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0;
        unsigned long end = 0;
        // Header lines have their first colon in the device number, after the first space; in a
        // field line the colon ends the name and comes before any space. The end address is
        // exclusive. The text after "VmFlags:" starts with a space and gets one appended, so a
        // search for " hg " finds a whole flag wherever it stands.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > line.find(' '))
            inside = at >= start && at < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    // Reached when no listed mapping holds the address or it shows no flags; the caller has to
    // tell this from a mapping that merely lacks a flag.
    return {};
}

}  // namespace

TEST(BlockPool, BlocksAreDistinctAlignedAndInAddressOrder)
{
    // 712 is 44 * 16 + 8, so where max_align_t needs 16 bytes the pool has to round the size up,
    // to 720 at least.
    BlockPool pool(712);
    EXPECT_EQ(pool.blockSize() % alignof(std::max_align_t), 0u);
    EXPECT_GE(pool.blockSize(), 712u);

    std::vector<char*> blocks;
    for (int i = 0; i < 100; ++i) {
        auto* block = static_cast<char*>(pool.allocate());
        EXPECT_TRUE(isAligned(block, alignof(std::max_align_t)));
        std::memset(block, i, pool.blockSize());  // the whole block is writable
        blocks.push_back(block);
    }
    // Neighbours lie exactly one block apart only while all 100 blocks come from one slab; nothing
    // orders separate slabs.
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], blocks[i - 1] + pool.blockSize());
    // Checked only after all blocks are filled: if block 5 began inside block 4, the last byte of
    // block 4 would now read 5.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i][pool.blockSize() - 1], char(i)) << "block " << i << " was overwritten";
    // The counter goes by the rounded block size, not by the 712 bytes asked for.
    EXPECT_EQ(pool.bytesInUse(), 100 * pool.blockSize());

    for (char* block : blocks)
        pool.deallocate(block);
    EXPECT_EQ(pool.bytesInUse(), 0u);
}

TEST(BlockPool, FreedBlocksAreReusedBeforeNewOnes)
{
    BlockPool pool(64);
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(pool.allocate());
    pool.deallocate(blocks[3]);
    pool.deallocate(blocks[7]);

    const std::set<void*> freed{blocks[3], blocks[7]};
    // Compared as sets because the order of reuse is left open. Were the same block handed out
    // twice, this set would have one member and the comparison would fail.
    std::set<void*> reused{pool.allocate(), pool.allocate()};
    EXPECT_EQ(reused, freed);
    // Then the slab goes on in address order.
    EXPECT_EQ(static_cast<char*>(pool.allocate()), static_cast<char*>(blocks[9]) + pool.blockSize());
}

TEST(BlockPool, SlabsAreMappedOnDemandAndGivenBackWhenEmpty)
{
    BlockPool pool(4096);
    EXPECT_EQ(pool.slabCount(), 0u);

    const std::size_t perSlab = pool.blocksPerSlab();
    ASSERT_GT(perSlab, 100u);
    std::vector<void*> blocks;
    // Three full slabs and a single block in a fourth. Blocks are handed out slab by slab, so
    // blocks[i] lies in slab i / perSlab, which the loops below rely on to empty one slab at a
    // time.
    for (std::size_t i = 0; i < 3 * perSlab + 1; ++i)
        blocks.push_back(pool.allocate());
    EXPECT_EQ(pool.slabCount(), 4u);
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());

    // Emptying the first slab keeps it as the one in reserve.
    for (std::size_t i = 0; i < perSlab; ++i)
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.slabCount(), 4u);
    // A second empty slab goes back to the system.
    for (std::size_t i = perSlab; i < 2 * perSlab; ++i)
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.slabCount(), 3u);
    // One block left in the last slab keeps it mapped.
    for (std::size_t i = 2 * perSlab; i < 3 * perSlab; ++i)
        pool.deallocate(blocks[i]);
    // The reserve and the slab with the one leftover block remain.
    EXPECT_EQ(pool.slabCount(), 2u);

    pool.deallocate(blocks.back());
    // A pool that has been used keeps one slab even with no block out, unlike a new pool, which
    // starts at 0.
    EXPECT_EQ(pool.slabCount(), 1u);
    EXPECT_EQ(pool.bytesInUse(), 0u);

    // Making and dropping one block over and over reuses the reserve.
    for (int i = 0; i < 5; ++i) {
        // Without a reserve the count would drop to 0 after each deallocate, and each round would
        // pay for mapping a slab again.
        void* block = pool.allocate();
        EXPECT_EQ(pool.slabCount(), 1u);
        pool.deallocate(block);
        EXPECT_EQ(pool.slabCount(), 1u);
    }

    // Filling the reserve and more maps new slabs again.
    blocks.clear();
    // The reserve takes perSlab blocks; the one beyond them forces a second slab.
    for (std::size_t i = 0; i < perSlab + 1; ++i)
        blocks.push_back(pool.allocate());
    EXPECT_EQ(pool.slabCount(), 2u);
    for (void* block : blocks)
        pool.deallocate(block);
    EXPECT_EQ(pool.slabCount(), 1u);
}

TEST(BlockPool, OnlySlabsAfterThePoolsFirstAskForHugePages)
{
    BlockPool pool(4096);
    std::vector<void*> blocks;
    // One block more than a slab holds, so the front block lies in the first slab and the back
    // block in the second.
    for (std::size_t i = 0; i < pool.blocksPerSlab() + 1; ++i)
        blocks.push_back(pool.allocate());
    ASSERT_EQ(pool.slabCount(), 2u);
    const std::string first = mappingFlags(blocks.front());
    const std::string second = mappingFlags(blocks.back());
    ASSERT_FALSE(first.empty());
    // The second slab shows whether the kernel records the advice at all. Where it does not, the
    // missing flag on the first slab would prove nothing.
    if (second.find(" hg ") == std::string::npos)
        GTEST_SKIP() << "this kernel takes no huge-page advice: " << second;
    EXPECT_EQ(first.find(" hg "), std::string::npos) << first;
    for (void* block : blocks)
        pool.deallocate(block);
}

TEST(BlockPool, BlocksFreedInAnyOrderAcrossSlabsComeBackWhole)
{
    BlockPool pool(8000);
    // Five full slabs and 17 further blocks, so frees and refills cross slab boundaries.
    const std::size_t count = 5 * pool.blocksPerSlab() + 17;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(pool.allocate());
        // Each block carries its own index, read back once all are allocated; overlapping blocks
        // would show as a wrong number.
        std::memcpy(blocks.back(), &i, sizeof i);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t stored;
        std::memcpy(&stored, blocks[i], sizeof stored);
        ASSERT_EQ(stored, i);
    }

    // Free every other block, then allocate as many again: the holes are filled
    // and no new slab is needed.
    const std::size_t slabs = pool.slabCount();
    for (std::size_t i = 0; i < count; i += 2)
        pool.deallocate(blocks[i]);
    // Steps through the same even indices as the loop above, so as many blocks are taken as were
    // freed. The odd ones stay in use throughout and must not be handed out again.
    for (std::size_t i = 0; i < count; i += 2)
        blocks[i] = pool.allocate();
    EXPECT_EQ(pool.slabCount(), slabs);
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), count);

    std::reverse(blocks.begin(), blocks.end());
    for (void* block : blocks)
        pool.deallocate(block);
    // Whatever the order in which slabs run empty, one is kept back.
    EXPECT_EQ(pool.slabCount(), 1u);
    EXPECT_EQ(pool.bytesInUse(), 0u);
}

TEST(BlockPool, TwoThreadsNeverGetTheSameBlock)
{
    BlockPool pool(48);
    constexpr int kPerThread = 20000;
    std::vector<void*> first, second;
    // Each thread writes to a vector of its own, so the pool is the only thing they share.
    auto work = [&pool](std::vector<void*>& kept) {
        for (int i = 0; i < kPerThread; ++i) {
            kept.push_back(pool.allocate());
            // Giving back every third block makes the threads race on reuse as well as on new
            // blocks. Indices 0, 3, ... 19998 are freed, so 13333 blocks stay with each thread.
            if (i % 3 == 0) {
                pool.deallocate(kept.back());
                kept.pop_back();
            }
        }
    };
    // std::thread copies its arguments; std::ref makes it fill this vector instead of a copy.
    std::thread a(work, std::ref(first));
    std::thread b(work, std::ref(second));
    a.join();
    b.join();

    std::set<void*> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // A block held by both threads, or twice by one, would leave the set smaller than the sum.
    EXPECT_EQ(all.size(), first.size() + second.size());
    EXPECT_EQ(pool.bytesInUse(), all.size() * pool.blockSize());
    for (void* block : all)
        pool.deallocate(block);
    EXPECT_EQ(pool.bytesInUse(), 0u);
}

TEST(BlockPool, SharedPoolsAreOnePerBlockSizeAndCountedInTheTotal)
{
    BlockPool& pool = BlockPool::forSize(100);
    // Sizes that round to the same block size share a pool. If rounding is to 16, 100 becomes 112,
    // 112 finds the same pool and 113 needs the next one.
    EXPECT_EQ(&BlockPool::forSize(pool.blockSize()), &pool);
    EXPECT_NE(&BlockPool::forSize(pool.blockSize() + 1), &pool);

    const std::size_t before = BlockPool::totalBytesInUse();
    void* block = pool.allocate();
    EXPECT_EQ(BlockPool::totalBytesInUse(), before + pool.blockSize());
    pool.deallocate(block);
    EXPECT_EQ(BlockPool::totalBytesInUse(), before);
}

namespace {

// One byte over the largest block, the smallest single object the pools do not take.
struct Large {
    char bytes[BlockPool::kMaxBlockSize + 1];
};
// Needs more than the max_align_t alignment the blocks are tested for, so its size alone would not
// keep it out of the pools.
struct alignas(64) OverAligned {
    char bytes[64];
};

}  // namespace

TEST(PoolAllocator, SingleObjectsComeFromThePoolAndTheRestFromOperatorNew)
{
    const std::size_t before = BlockPool::totalBytesInUse();

    PoolAllocator<double> doubles;
    double* one = doubles.allocate(1);
    // A double uses up a whole block, so the total grows by the block size and not by
    // sizeof(double).
    EXPECT_EQ(BlockPool::totalBytesInUse(), before + BlockPool::forSize(sizeof(double)).blockSize());
    double* many = doubles.allocate(8);
    for (int i = 0; i < 8; ++i)
        many[i] = i;
    EXPECT_EQ(BlockPool::totalBytesInUse(), before + BlockPool::forSize(sizeof(double)).blockSize());
    // The counts must repeat those given to allocate(), as the allocator rules demand.
    doubles.deallocate(many, 8);
    doubles.deallocate(one, 1);

    PoolAllocator<Large> large;
    Large* big = large.allocate(1);
    big->bytes[sizeof big->bytes - 1] = 1;
    EXPECT_EQ(BlockPool::totalBytesInUse(), before);
    large.deallocate(big, 1);

    PoolAllocator<OverAligned> overAligned;
    OverAligned* aligned = overAligned.allocate(1);
    EXPECT_TRUE(isAligned(aligned, 64));
    EXPECT_EQ(BlockPool::totalBytesInUse(), before);
    overAligned.deallocate(aligned, 1);
}

TEST(PoolAllocator, SharedObjectsOutliveTheirLastStrongReference)
{
    // The flag is a reference to a local of the test, so it can still be read after the object is
    // gone.
    struct Tracked {
        explicit Tracked(bool& destroyed) : destroyed_(destroyed) {}
        ~Tracked() { destroyed_ = true; }
        bool& destroyed_;
        char payload[200] = {};
    };

    const std::size_t before = BlockPool::totalBytesInUse();
    bool destroyed = false;
    // allocate_shared puts object and control block into one allocation made through the rebound
    // allocator, so the bytes held cover both.
    auto strong = std::allocate_shared<Tracked>(PoolAllocator<Tracked>(), destroyed);
    const std::size_t held = BlockPool::totalBytesInUse() - before;
    EXPECT_GE(held, sizeof(Tracked));

    std::weak_ptr<Tracked> weak = strong;
    // Runs the destructor, but the memory stays taken because the weak reference still needs the
    // control block beside the object.
    strong.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(BlockPool::totalBytesInUse(), before + held);  // the control block lives on
    weak.reset();
    EXPECT_EQ(BlockPool::totalBytesInUse(), before);
}
