/*
 * Checks that process details come from the system until they are pinned, and that random numbers
 * repeat for a seed, stay within their bound and can be drawn from several threads. The process
 * details are one shared object, so pinned values must be reset before the test ends.
 */
#include "platform/ui/workspace/ProcessInfo.h"
#include "platform/ui/workspace/RandomSource.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace platform;

namespace {

TEST(ProcessInfo, AnswersFromTheSystemUnlessPinned)
{
    ProcessInfo& info = ProcessInfo::processInfo();
    EXPECT_FALSE(info.userName().isEmpty());
    EXPECT_FALSE(info.hostName().isEmpty());
    EXPECT_FALSE(info.operatingSystemVersionString().isEmpty());

    info.setUserNameOverride(QStringLiteral("mary"));
    info.setHostNameOverride(QStringLiteral("desk"));
    info.setOperatingSystemVersionStringOverride(QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(info.userName(), QStringLiteral("mary"));
    EXPECT_EQ(info.hostName(), QStringLiteral("desk"));
    EXPECT_EQ(info.operatingSystemVersionString(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    info.resetForTesting();
    // Holds as long as the account that runs the tests has another name.
    EXPECT_NE(info.userName(), QStringLiteral("mary"));
}

TEST(RandomSource, TheSameSeedGivesTheSameNumbers)
{
    RandomSource a(42);
    RandomSource b(42);
    RandomSource c(43);
    std::vector<quint32> fromA, fromB, fromC;
    for (int i = 0; i < 16; ++i) {
        fromA.push_back(a.random());
        fromB.push_back(b.random());
        fromC.push_back(c.random());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again restarts the sequence, however many numbers were drawn before.
    a.seed(42);
    EXPECT_EQ(a.random(), fromA[0]);
}

TEST(RandomSource, BoundedNumbersStayBelowTheBoundAndReachEveryValue)
{
    RandomSource source(7);
    // A bound of 0 leaves no valid result, and the answer is 0 by rule; a bound of 1 leaves 0 as
    // the only one.
    EXPECT_EQ(source.uniform(0), 0u);
    EXPECT_EQ(source.uniform(1), 0u);
    for (const quint32 bound : {2u, 3u, 10u}) {
        std::set<quint32> seen;
        // With ten values, 500 draws all but surely meet each of them, and the fixed seed makes
        // the outcome the same on every run.
        for (int i = 0; i < 500; ++i) {
            const quint32 r = source.uniform(bound);
            ASSERT_LT(r, bound);
            seen.insert(r);
        }
        EXPECT_EQ(seen.size(), bound);
    }
    // A bound near the top of the range still answers (the rejection loop ends).
    EXPECT_LT(source.uniform(0x80000001u), 0x80000001u);
}

TEST(RandomSource, TheSharedSourceIsSafeAcrossThreads)
{
    RandomSource& shared = RandomSource::shared();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 1000; ++i)
                shared.uniform(100);
        });
    for (std::thread& t : threads)
        t.join();
    // The drawn values are not compared; the test passes when all four threads have finished.
    SUCCEED();
}

}  // namespace
