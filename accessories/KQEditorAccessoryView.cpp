/*
 * Creates the separator on the first call and moves that same box on later ones, so changing the
 * edge never adds a second line.
 */
#include "accessories/KQEditorAccessoryView.h"

#include "platform/ui/controls/Box.h"

using platform::AutoresizingMask::MaxYMargin;
using platform::AutoresizingMask::MinYMargin;
using platform::AutoresizingMask::WidthSizable;

void KQEditorAccessoryView::drawLineTopNotBottom(bool top)
{
    if (!lineBox_) {
        lineBox_ = std::make_shared<platform::Box>();
        lineBox_->setBoxType(platform::BoxType::Separator);
        addSubview(lineBox_);
    }
    const platform::Size size = frame().size;
    if (top) {
        lineBox_->setFrame({0, size.height, size.width, 0});
        // The flexible margin below keeps the line on the top edge when the view's height changes.
        lineBox_->setAutoresizingMask(WidthSizable | MinYMargin);
    } else {
        lineBox_->setFrame({0, 0, size.width, 0});
        lineBox_->setAutoresizingMask(WidthSizable | MaxYMargin);
    }
}
