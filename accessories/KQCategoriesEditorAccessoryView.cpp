/*
 * Passes the end of a live resize to the categories controller, if it still exists.
 */
#include "accessories/KQCategoriesEditorAccessoryView.h"

#include "accessories/KQCategoriesViewController.h"

void KQCategoriesEditorAccessoryView::viewDidEndLiveResize()
{
    if (const auto controller = categoriesViewController())
        controller->categoriesManipulationViewNeedsRelayout(*this);
}
