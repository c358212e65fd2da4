/*
 * Checks that adding a view its parent already holds moves it rather than listing it twice. Each
 * expected order builds on the one before, so the calls cannot be rearranged.
 */
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::vector<View*> order(const View& v)
{
    std::vector<View*> out;
    for (const ViewPtr& s : v.subviews())
        out.push_back(s.get());
    return out;
}

TEST(SubviewOrder, ReAddingASubviewOnlyReorders)
{
    auto parent = std::make_shared<View>();
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto c = std::make_shared<View>();
    for (const auto& v : {a, b, c})
        parent->addSubview(v);

    parent->addSubview(c);  // already on top: stays
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));
    parent->addSubview(a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{b.get(), c.get(), a.get()}));
    // With no sibling given, Below means under all the others, so a goes to the start of the list.
    parent->addSubview(a, WindowOrderingMode::Below, nullptr);
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));
    parent->addSubview(c, WindowOrderingMode::Below, b);
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), c.get(), b.get()}));
    EXPECT_EQ(c->superview(), parent);
}

}  // namespace
