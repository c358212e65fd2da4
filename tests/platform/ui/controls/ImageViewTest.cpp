/*
 * Checks that setImage is virtual: a call through an ImageView reference reaches the subclass
 * once, and forwarding to the base makes the intrinsic size 12 by 8.
 */
#include "platform/ui/controls/ImageView.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ImageView, SubclassesSeeImagesSetThroughTheBaseClass)
{
    struct CountingImageView : ImageView {
        int sets = 0;
        void setImage(const Image& image) override
        {
            ++sets;
            ImageView::setImage(image);
        }
    };
    CountingImageView view;
    ImageView& base = view;
    base.setImage(Image(Size{12, 8}));
    EXPECT_EQ(view.sets, 1);
    EXPECT_EQ(view.intrinsicContentSize(), (Size{12, 8}));
}
