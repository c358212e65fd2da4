#include "items/KQItemNumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

// A list of ids edited alongside the log: what follow() answers for a
// position must be where that id stands after the edits.
struct Mirror {
    std::vector<int> ids;
    KQItemNumbering log;

    void insert(size_t at, int id)
    {
        ids.insert(ids.begin() + long(at), id);
        log.inserted(at);
    }
    void remove(size_t at)
    {
        ids.erase(ids.begin() + long(at));
        log.removed(at);
    }
    void move(size_t from, size_t to)
    {
        const int id = ids[from];
        ids.erase(ids.begin() + long(from));
        ids.insert(ids.begin() + long(to), id);
        log.moved(from, to);
    }
    long where(int id) const
    {
        auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : long(it - ids.begin());
    }
};

TEST(ItemNumbering, APositionFollowsEveryKindOfEdit)
{
    struct Case {
        const char* name;
        std::function<void(Mirror&)> edit;
    };
    const std::vector<Case> cases = {
        {"insert above", [](Mirror& m) { m.insert(0, 100); }},
        {"insert below", [](Mirror& m) { m.insert(8, 100); }},
        {"insert at the end", [](Mirror& m) { m.insert(10, 100); }},
        {"remove above", [](Mirror& m) { m.remove(1); }},
        {"remove below", [](Mirror& m) { m.remove(9); }},
        {"move down past many", [](Mirror& m) { m.move(2, 7); }},
        {"move up past many", [](Mirror& m) { m.move(7, 2); }},
        {"move to the very end", [](Mirror& m) { m.move(0, 9); }},
        {"a mix",
         [](Mirror& m) {
             m.insert(3, 100);
             m.move(0, 5);
             m.remove(6);
             m.insert(0, 101);
             m.move(10, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mirror m;
        for (int i = 0; i < 10; ++i)
            m.ids.push_back(i);
        const quint32 stamp = m.log.now();
        c.edit(m);
        for (int id = 0; id < 10; ++id)
            EXPECT_EQ(m.log.follow(id, stamp, m.log.now()), m.where(id)) << "id " << id;
    }
}

TEST(ItemNumbering, FollowingStopsWhereAsked)
{
    Mirror m;
    for (int i = 0; i < 5; ++i)
        m.ids.push_back(i);
    const quint32 start = m.log.now();
    m.insert(0, 100);
    const quint32 middle = m.log.now();
    m.insert(0, 101);
    EXPECT_EQ(m.log.follow(3, start, middle), 4);
    EXPECT_EQ(m.log.follow(3, start, m.log.now()), 5);
    // Stored after the first insert, only the second one counts.
    EXPECT_EQ(m.log.follow(4, middle, m.log.now()), 5);
}

TEST(ItemNumbering, WhatCantBeFollowedSaysSo)
{
    KQItemNumbering log;
    const quint32 start = log.now();
    log.replaced(2, 3, 1);
    EXPECT_EQ(log.follow(1, start, log.now()), 1);
    EXPECT_EQ(log.follow(3, start, log.now()), -1);  // inside the replaced stretch
    EXPECT_EQ(log.follow(5, start, log.now()), 3);   // after it, moved up by two
    log.removed(0);
    EXPECT_EQ(log.follow(0, start, log.now()), -1);  // its item left
    // Once the log starts afresh, nothing stored before it is followed.
    log.restart();
    EXPECT_FALSE(log.reaches(start));
    EXPECT_EQ(log.follow(1, start, log.now()), -1);
    EXPECT_EQ(log.pendingEdits(), 0u);
}

// What reads have walked through is what keeping the log costs; a fresh
// log has cost nothing yet.
TEST(ItemNumbering, FollowedEditsAddUpWhatReadsWalked)
{
    KQItemNumbering log;
    const quint32 start = log.now();
    log.inserted(0);
    log.moved(1, 4);
    const quint32 middle = log.now();
    log.inserted(9);
    EXPECT_EQ(log.followedEdits(), 0u);
    EXPECT_EQ(log.follow(2, start, log.now()), 2);
    EXPECT_EQ(log.followedEdits(), 3u);
    EXPECT_EQ(log.follow(2, middle, log.now()), 2);
    EXPECT_EQ(log.followedEdits(), 4u);
    // Up to date already, or stopped where it was stored: nothing walked.
    EXPECT_EQ(log.follow(2, log.now(), log.now()), 2);
    EXPECT_EQ(log.follow(2, middle, middle), 2);
    EXPECT_EQ(log.followedEdits(), 4u);
    log.restart();
    EXPECT_EQ(log.followedEdits(), 0u);
}

TEST(ItemNumbering, RandomEditsFollowedFromAnyStamp)
{
    std::mt19937 random(7);
    Mirror m;
    for (int i = 0; i < 40; ++i)
        m.ids.push_back(i);
    // Each id remembers where it was last told its place, at which stamp.
    std::vector<std::pair<long, quint32>> told(40);
    for (int i = 0; i < 40; ++i)
        told[size_t(i)] = {i, m.log.now()};
    int next = 1000;
    for (int step = 0; step < 500; ++step) {
        const size_t n = m.ids.size();
        switch (random() % 3) {
        case 0: m.insert(random() % (n + 1), next++); break;
        case 1: {
            // Only ids put in later leave, so the asked ones stay.
            const size_t at = random() % n;
            if (m.ids[at] >= 1000)
                m.remove(at);
            break;
        }
        default: m.move(random() % n, random() % n); break;
        }
        const int asked = int(random() % 40);
        auto& [position, stamp] = told[size_t(asked)];
        const long followed = m.log.follow(position, stamp, m.log.now());
        ASSERT_EQ(followed, m.where(asked)) << "step " << step;
        position = followed;
        stamp = m.log.now();
    }
}

}  // namespace
