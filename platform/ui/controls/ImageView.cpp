/*
 * Replacing the image also invalidates the intrinsic size, because that size is the image's own,
 * and drawing is skipped while the image has no width.
 */
#include "platform/ui/controls/ImageView.h"

#include "platform/ui/drawing/Painter.h"

namespace platform {

std::shared_ptr<ImageView> ImageView::imageViewWithImage(const Image& image)
{
    auto view = std::make_shared<ImageView>(Rect(Point{}, image.size()));
    view->setImage(image);
    return view;
}

void ImageView::setImage(const Image& image)
{
    image_ = image;
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
}

void ImageView::drawRect(Painter& painter, Rect)
{
    if (image_.size().width > 0)
        painter.drawImage(image_, imageRect());
}

}  // namespace platform
