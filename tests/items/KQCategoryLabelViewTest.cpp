/*
 * Exercises the view that shows a category's name in an item row, without a window. The first test
 * follows its text field from absent, through creation with the first name, to later changes of
 * name and colour on the same field. The second lets the layout run in a plain holder view and
 * reads the resulting frame for a name that is too long.
 */
#include "items/KQCategoryLabelView.h"

#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/ui/controls/TextField.h"

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::Rect;

TEST(KQCategoryLabelViewTest, TheLabelComesWithTheFirstNameBoldAndTruncating)
{
    auto view = std::make_shared<KQCategoryLabelView>();
    // A colour before any name has no label to go to.
    view->setColor(Color::redColor());
    EXPECT_FALSE(view->categoryLabel());

    view->setCategoryName_withColor(QStringLiteral("Work"), Color::blueColor());
    // Kept so that the comparison after the next name shows the same field being changed in place,
    // not replaced by a new one.
    const auto label = view->categoryLabel();
    ASSERT_TRUE(label);
    // Both have to be off, since constraints derived from the frames would otherwise compete with
    // the explicit ones.
    EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints());
    EXPECT_FALSE(label->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(label->superview(), view);
    EXPECT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(label->stringValue(), QStringLiteral("Work"));
    EXPECT_EQ(label->textColor(), Color::blueColor());
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isBordered());
    EXPECT_FALSE(label->drawsBackground());
    EXPECT_EQ(label->lineBreakMode(), platform::LineBreakMode::TruncatingTail);
    EXPECT_EQ(label->font().fontName(), QStringLiteral("Helvetica Neue Bold"));
    EXPECT_EQ(label->font().pointSize(), 12);

    view->setCategoryName(QStringLiteral("Office"));
    EXPECT_EQ(view->categoryLabel(), label);
    EXPECT_EQ(label->stringValue(), QStringLiteral("Office"));
    view->setColor(Color::greenColor());
    EXPECT_EQ(label->textColor(), Color::greenColor());
}

TEST(KQCategoryLabelViewTest, ALongNameIsAtMost160PointsWideFlushRightAndFullHeight)
{
    auto holder = std::make_shared<platform::View>(Rect(0, 0, 400, 40));
    auto view = std::make_shared<KQCategoryLabelView>(Rect(0, 0, 300, 16));
    holder->addSubview(view);
    view->setCategoryName(QStringLiteral("A category with a name far too long for the row"));
    // Pinning two edges and fixing the size below holds the view at 300 by 16 points, so the
    // label's frame depends only on the constraints inside the view.
    for (auto attribute : {platform::LayoutAttribute::Leading, platform::LayoutAttribute::Bottom})
        platform::LayoutConstraint::constraintWithItem(view, attribute, platform::LayoutRelation::Equal, holder,
                                                       attribute, 1, 0)
            ->setActive(true);
    view->widthAnchor().constraintEqualToConstant(300)->setActive(true);
    view->heightAnchor().constraintEqualToConstant(16)->setActive(true);
    // Constraints take effect in a layout pass, so the frame must not be read before this.
    holder->layoutSubtreeIfNeeded();
    const Rect frame = view->categoryLabel()->frame();
    EXPECT_EQ(frame.size.width, 160);
    // A right edge at 300 with a width of 160 puts the label's left edge at 140: the spare room is
    // on the left.
    EXPECT_EQ(frame.origin.x + frame.size.width, 300);
    EXPECT_EQ(frame.origin.y, 0);
    EXPECT_EQ(frame.size.height, 16);
}

}  // namespace
