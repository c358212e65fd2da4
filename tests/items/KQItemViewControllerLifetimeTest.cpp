#include "items/KQItemViewController.h"

#include "platform/core/base/BlockPool.h"
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>

#include <memory>

// Items live in pooled blocks shared with their reference counts; the block
// must stay until the last weak reference has gone, and only then return.
TEST(KQItemViewControllerLifetime, WeakReferenceOutlivesTheItemAndThenFreesItsBlock)
{
    const std::size_t before = platform::BlockPool::totalBytesInUse();
    auto item = KQItemViewController::make();
    const std::size_t held = platform::BlockPool::totalBytesInUse() - before;
    EXPECT_GE(held, sizeof(KQItemViewController));
    EXPECT_EQ(item->shared_from_this(), item);  // the pooled block still shares ownership with itself

    item->view();
    item->setItemString(QStringLiteral("Groceries"));
    std::weak_ptr<KQItemViewController> weak = item;

    item.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.lock(), nullptr);
    EXPECT_EQ(platform::BlockPool::totalBytesInUse(), before + held);

    weak.reset();
    EXPECT_EQ(platform::BlockPool::totalBytesInUse(), before);
}

TEST(KQItemViewControllerLifetime, ViewKeptPastItsItemHoldsTheBlockUntilItGoes)
{
    const std::size_t before = platform::BlockPool::totalBytesInUse();
    auto item = KQItemViewController::make();
    item->setItemString(QStringLiteral("Groceries"));
    std::shared_ptr<platform::View> view = item->view();
    std::weak_ptr<KQItemViewController> weak = item;

    item.reset();
    EXPECT_TRUE(weak.expired());
    weak.reset();
    EXPECT_GT(platform::BlockPool::totalBytesInUse(), before);  // the view's own back reference
    view.reset();
    EXPECT_EQ(platform::BlockPool::totalBytesInUse(), before);
}
