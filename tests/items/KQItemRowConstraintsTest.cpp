#include "tests/items/ItemRowFixture.h"

#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQTriangleButton.h"
#include "platform/ui/views/LayoutConstraint.h"

// The row's constraints are installed without searching for their holder;
// each must still sit where activating it would have put it, active, so that
// removing a part or the row takes its constraints along.
TEST_F(ItemRowFixture, EveryRowConstraintIsHeldByTheNearestCommonAncestorOfItsItems)
{
    const auto& item = items[0];
    const platform::ViewPtr row = item->itemView();
    std::vector<platform::ViewPtr> views{row};
    for (const auto& subview : row->subviews())
        views.push_back(subview);
    size_t count = 0;
    for (const auto& view : views) {
        for (const auto& c : view->constraints()) {
            ++count;
            SCOPED_TRACE(c->description().toStdString());
            EXPECT_TRUE(c->isActive());
            EXPECT_EQ(c->holder(), view);
            auto first = c->firstItem();
            auto second = c->secondItem();
            ASSERT_TRUE(first);
            EXPECT_EQ(second ? first->ancestorSharedWithView(second.get()) : first, view);
        }
    }
    EXPECT_GE(count, 12u);
    // The parts the constraints place are the row's own.
    EXPECT_EQ(item->indicatorLeadingConstraint()->holder(), row);
    EXPECT_EQ(item->indicatorLeadingConstraint()->firstItem(), platform::ViewPtr(item->indicator()));
}
