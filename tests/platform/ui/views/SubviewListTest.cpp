/*
 * Applies the same changes to a block-based list of views and to a plain std::vector, and requires
 * both to give the same answers. After a batch of changes, expectSameAs compares size, iteration
 * in both directions, indexing and index lookup. The random tests use fixed seeds, so the same
 * steps run each time and a failure can be repeated. The last test goes through the ordering calls
 * of View instead, and compares the parent's subviews() with a vector edited by hand.
 */
#include "platform/ui/views/SubviewList.h"
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace platform;

namespace {

std::vector<View*> forward(const SubviewList& list)
{
    std::vector<View*> out;
    for (const ViewPtr& v : list)
        out.push_back(v.get());
    return out;
}

std::vector<View*> backward(const SubviewList& list)
{
    // Walks the reverse iterators and then flips the result, so it can be compared with the same
    // expected order as forward().
    std::vector<View*> out;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        out.push_back(it->get());
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<View*> raw(const std::vector<ViewPtr>& model)
{
    std::vector<View*> out;
    for (const ViewPtr& v : model)
        out.push_back(v.get());
    return out;
}

// Everything the list answers, against the plain vector it stands for.
void expectSameAs(const SubviewList& list, const std::vector<ViewPtr>& model)
{
    // An ASSERT leaves only this function, so the calling test carries on; the size check comes
    // first because the indexing below relies on equal lengths.
    ASSERT_EQ(list.size(), model.size());
    ASSERT_EQ(list.empty(), model.empty());
    ASSERT_EQ(forward(list), raw(model));
    ASSERT_EQ(backward(list), raw(model));
    if (model.empty())
        return;
    EXPECT_EQ(list.front(), model.front());
    EXPECT_EQ(list.back(), model.back());
    // Up to 96 elements the stride is 1 and every index is checked. At 1000 it is 1 + 10 = 11, so
    // 91 indexes are sampled, which keeps the lookups few on long lists.
    for (size_t i = 0; i < model.size(); i += 1 + model.size() / 97) {
        EXPECT_EQ(list[i], model[i]) << "at " << i;
        EXPECT_EQ(list.indexOf(model[i].get()), i);
    }
}

// Random inserts, removals and moves, with the list growing past many
// blocks, shrinking back, and growing again (blocks split, empty out and
// go away).
TEST(SubviewList, FollowsAVectorThroughRandomChanges)
{
    std::mt19937 random(7);
    SubviewList list;
    std::vector<ViewPtr> model;
    // Between steps each of the 3000 views is either in the model or in here, never in both.
    std::vector<ViewPtr> outside;  // views in neither
    for (int i = 0; i < 3000; ++i)
        outside.push_back(std::make_shared<View>());
    // n must not be zero, so callers test for an empty vector first or add to the size.
    auto any = [&](size_t n) { return size_t(random() % n); };

    for (int phase = 0; phase < 3; ++phase) {
        // In the growing phases kinds 0 to 5 insert and 6 and 7 remove, a gain of about 0.4 views
        // a step or 1600 over the phase; with weight 2 the odds are reversed and the list loses
        // views at that rate.
        const int insertWeight = phase == 1 ? 2 : 6;  // the middle phase shrinks
        for (int step = 0; step < 4000; ++step) {
            const int kind = int(random() % 10);
            if (kind < insertWeight && !outside.empty()) {
                const size_t from = any(outside.size());
                ViewPtr v = outside[from];
                outside.erase(outside.begin() + std::ptrdiff_t(from));
                // With 5 elements this gives 0 to 6. The list has to treat 6 as an append, which
                // the model does by clamping it to 5.
                const size_t at = any(model.size() + 2);  // past the end too
                list.insert(at, v);
                model.insert(model.begin() + std::ptrdiff_t(std::min(at, model.size())), v);
            } else if (kind < 9 && !model.empty()) {
                const size_t at = any(model.size());
                ViewPtr v = model[at];
                list.erase(v.get());
                model.erase(model.begin() + std::ptrdiff_t(at));
                if (kind == 8) {  // a move: back in somewhere else
                    // Drawn after the erase, so the range fits the shortened model and includes
                    // its end.
                    const size_t to = any(model.size() + 1);
                    list.insert(to, v);
                    model.insert(model.begin() + std::ptrdiff_t(to), v);
                } else {
                    outside.push_back(v);
                }
            } else if (!outside.empty()) {
                const View* stranger = outside[any(outside.size())].get();
                EXPECT_FALSE(list.contains(stranger));
                // A view that is not in the list is reported as size(), not as an error.
                EXPECT_EQ(list.indexOf(stranger), list.size());
                list.erase(stranger);  // nothing
            }
            // A full comparison walks the whole list, so it runs only on every 500th step and once
            // more after the phase.
            if (step % 500 == 0)
                expectSameAs(list, model);
        }
        expectSameAs(list, model);
    }
}

TEST(SubviewList, EmptiesAndFillsAgain)
{
    SubviewList list;
    std::vector<ViewPtr> model;
    // The second round fills a list that has held 1000 views and lost them all, so state left
    // behind by the emptying would show.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1000; ++i) {
            model.push_back(std::make_shared<View>());
            list.insert(list.size(), model.back());
        }
        expectSameAs(list, model);
        // Erases from the front while the model still owns the views; the model is cleared only
        // after the loop.
        for (const ViewPtr& v : model)
            list.erase(v.get());
        model.clear();
        expectSameAs(list, model);
        EXPECT_EQ(list.begin(), list.end());
    }
}

TEST(SubviewList, AViewBelongsToOneListAtATime)
{
    auto view = std::make_shared<View>();
    // Declared outside the inner scope so that it outlives first, whose destruction has to release
    // the view.
    SubviewList other;
    {
        SubviewList first;
        first.insert(0, view);
        other.insert(0, view);  // refused while it is in first
        EXPECT_TRUE(first.contains(view.get()));
        EXPECT_FALSE(other.contains(view.get()));
        EXPECT_TRUE(other.empty());
    }
    // The list it was in is gone; the view is free again.
    other.insert(0, view);
    EXPECT_TRUE(other.contains(view.get()));
    EXPECT_EQ(other.indexOf(view.get()), 0u);
}

// The view's own ordering calls, with far more subviews than one block
// holds, against the order a vector gives.
TEST(SubviewList, KeepsTheOrderOfAViewWithManySubviews)
{
    std::mt19937 random(11);
    auto parent = std::make_shared<View>();
    std::vector<ViewPtr> model;
    for (int i = 0; i < 1500; ++i) {
        model.push_back(std::make_shared<View>());
        parent->addSubview(model.back());
    }
    auto any = [&](size_t n) { return size_t(random() % n); };
    // Answers model.size() for a view that is absent, so callers pass only views that are in the
    // model at that moment.
    auto indexIn = [&](const ViewPtr& v) {
        return size_t(std::find(model.begin(), model.end(), v) - model.begin());
    };
    for (int step = 0; step < 2000; ++step) {
        // Copies rather than references, because the cases below erase and overwrite elements of
        // the model.
        const ViewPtr view = model[any(model.size())];
        const ViewPtr sibling = model[any(model.size())];
        switch (random() % 4) {
        case 0: {  // above a sibling
            parent->addSubview(view, WindowOrderingMode::Above, sibling);
            // Ordering a view against itself must change nothing. The model has to skip it: once
            // the view is erased, its own index could no longer be found.
            if (view == sibling)
                break;
            model.erase(model.begin() + std::ptrdiff_t(indexIn(view)));
            // The sibling is looked up after the erase, since that may shift it. Moving a above c
            // in a, b, c leaves b, c, finds c at 1 and inserts at 2, giving b, c, a.
            model.insert(model.begin() + std::ptrdiff_t(indexIn(sibling)) + 1, view);
            break;
        }
        case 1: {  // below a sibling
            parent->addSubview(view, WindowOrderingMode::Below, sibling);
            if (view == sibling)
                break;
            model.erase(model.begin() + std::ptrdiff_t(indexIn(view)));
            model.insert(model.begin() + std::ptrdiff_t(indexIn(sibling)), view);
            break;
        }
        case 2: {  // replaced in place by a new view
            auto replacement = std::make_shared<View>();
            parent->replaceSubview(view, replacement);
            model[indexIn(view)] = replacement;
            break;
        }
        // One view goes and one comes, so the model stays at 1500 views in every case and is never
        // empty when an index is drawn.
        default: {  // removed, and a new one on top
            view->removeFromSuperview();
            model.erase(model.begin() + std::ptrdiff_t(indexIn(view)));
            model.push_back(std::make_shared<View>());
            parent->addSubview(model.back());
            break;
        }
        }
    }
    expectSameAs(parent->subviews(), model);
    for (const ViewPtr& v : model)
        EXPECT_EQ(v->superview(), parent);
}

}  // namespace
