#include "shell/KQWindowAccessoriesViewController.h"

#include "platform/ui/views/View.h"

KQWindowAccessoriesViewController::KQWindowAccessoriesViewController()
{
    setLayoutAttribute(platform::LayoutAttribute::Trailing);
}

void KQWindowAccessoriesViewController::loadView()
{
    // The title bar gives the accessory its height when it takes it in.
    accessoryView_ = std::make_shared<platform::View>(platform::Rect(0, 0, Width, 0));
    setView(accessoryView_);
}
