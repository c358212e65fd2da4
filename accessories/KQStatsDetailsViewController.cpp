/*
 * Gives the popover a plain 200 by 120 view: loadView registers the builder once under NibName,
 * then lets the base class load it, and the builder hands the view to its owner.
 */
#include "accessories/KQStatsDetailsViewController.h"

#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/View.h"

namespace {

void buildDetailsInterface(platform::InterfaceFile& file)
{
    auto root = file.make<platform::View>(platform::Rect{0, 0, 200, 120});
    if (auto owner = file.ownerAs<KQStatsDetailsViewController>())
        owner->setView(root);
}

}  // namespace

void KQStatsDetailsViewController::loadView()
{
    if (!platform::InterfaceFile::hasBuilder(NibName))
        platform::InterfaceFile::registerBuilder(NibName, buildDetailsInterface);
    platform::ViewController::loadView();
}
