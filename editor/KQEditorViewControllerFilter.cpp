/*
 * Puts bars at the top of the editor, either through the accessory views controller when there is
 * one or by placing the view directly in the accessory area. Hoisting shows and removes the shared
 * filter header through addTopBar and removeTopBar. The header's buttons come back in as action
 * names: one ends whichever mode is on, the other pops up the export menu. Leaving the filter goes
 * through the filter controller, which is asked first whether it is active.
 */
#include "editor/KQAccessoryBarsService.h"
#include "editor/KQCategoryFilterService.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/KQSearchController.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

// The category filter as the editor's commands see it, the filter header
// bar that the filter and hoisting share, and the top-bar plumbing that the
// search bar uses as well.

std::shared_ptr<platform::Responder> KQEditorViewController::editorExporter()
{
    // Made on first use and then kept until cleanUpFiltering drops it. Without a factory the
    // result is null, so callers must check it.
    if (!editorExporter_ && services_.makeEditorExporter)
        editorExporter_ = services_.makeEditorExporter(self());
    return editorExporter_;
}

bool KQEditorViewController::topBarVisible(const std::shared_ptr<platform::View>& bar)
{
    if (const auto bars = accessoryViewsController())
        return bars->accessoryViewVisible(bar);
    const auto area = accessoryAreaView();
    return bar && area && bar->superview() == area;
}

void KQEditorViewController::addTopBar(const std::shared_ptr<platform::View>& bar, bool exclusively)
{
    if (!bar)
        return;
    if (const auto bars = accessoryViewsController()) {
        if (exclusively)
            bars->showAccessoryViewExclusivelyTop(bar);
        else
            bars->addAccessoryViewTop(bar);
        return;
    }
    const auto root = accessoryAreaView();
    if (!bar || !root)
        return;
    // An exclusive bar displaces only the search and filter bars, and only where they sit directly
    // in this area. The bar being added is skipped, so showing it again does not detach it.
    for (const auto& other : {searchView_, filterHeaderView_})
        if (exclusively && other && other != bar && other->superview() == root)
            other->removeFromSuperview();
    const platform::Size size = root->bounds().size;
    const double height = bar->frame().size.height;
    const bool flipped = root->isFlipped();
    // The top edge is y = 0 in a flipped view, otherwise the height less the bar: a 30-point bar
    // in a 600-point area goes to y = 570. The flexible margin in the mask is the one below the
    // bar, which keeps it at the top when the area is resized.
    bar->setFrame(platform::Rect(0, flipped ? 0 : size.height - height, size.width, height));
    bar->setAutoresizingMask(platform::AutoresizingMask::WidthSizable |
                             (flipped ? platform::AutoresizingMask::MaxYMargin : platform::AutoresizingMask::MinYMargin));
    if (bar->superview() != root)
        root->addSubview(bar);
}

void KQEditorViewController::removeTopBar(const std::shared_ptr<platform::View>& bar)
{
    if (!bar)
        return;
    if (const auto bars = accessoryViewsController()) {
        bars->removeAccessoryViewTop(bar, true);
        return;
    }
    // A bar that has since moved to another parent is left where it is.
    if (const auto area = accessoryAreaView(); bar && area && bar->superview() == area)
        bar->removeFromSuperview();
}

void KQEditorViewController::addFilterHeaderButtons()
{
    if (!filterHeaderView_)
        return;
    // Positions come from the header's present frame, so it needs its size before this runs. At
    // width 400 the export button starts at 312 and ends at 392, leaving the same 8-point margin
    // as the close button; its flexible left margin keeps that as the header widens.
    const double width = filterHeaderView_->frame().size.width;
    const double height = filterHeaderView_->frame().size.height;
    auto close = std::make_shared<platform::Button>(platform::Rect(8, (height - 20) / 2, 20, 20));
    close->setTitle(QStringLiteral("×"));
    close->setTarget(self());
    close->setAction(QStringLiteral("pushCloseCategoriesFilter:"));
    auto exportButton = std::make_shared<platform::Button>(platform::Rect(width - 88, (height - 20) / 2, 80, 20));
    exportButton->setTitle(platform::localized("Export"));
    exportButton->setTarget(self());
    exportButton->setAction(QStringLiteral("pushFilterExportOptions:"));
    exportButton->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    filterHeaderView_->addSubview(close);
    filterHeaderView_->addSubview(exportButton);
}

void KQEditorViewController::disableCategoryFilter()
{
    if (const auto filter = categoryFilterController(); filter && filter->filterActive())
        filter->disableCategoryFilter();
}

void KQEditorViewController::disableCategoryFilterAndHighlightItem(const KQItemEditor::ItemPtr& item)
{
    const auto filter = categoryFilterController();
    if (!item || !filter || !filter->filterActive())
        return;
    // The order matters: the filter goes first, then the item's parents unfold, and layout runs
    // before scrolling so that the scroll works from the item's new position.
    filter->disableCategoryFilter();
    KQFoldItemEditorOperation::unfoldStructureWithSubitem(*this, item);
    setActiveItem(item);
    if (outlineDocView_)
        outlineDocView_->layoutSubtreeIfNeeded();
    makeVisibleByScrollingWithoutSettingActive(item);
    item->highlightItemWithNumberOfBlinks_delay(2, 0.3f);
}

void KQEditorViewController::disableCategoryFilterAndHighlightActiveItem()
{
    // With no active item the filter stays on.
    if (const auto item = effectiveActiveItem())
        disableCategoryFilterAndHighlightItem(item);
}

void KQEditorViewController::disableFilterModes()
{
    disableCategoryFilter();
    if (hoistedItem_)
        unhoist();
}

void KQEditorViewController::openFilteredItemsInNewDocument()
{
    if (const auto exporter = editorExporter())
        exporter->tryToPerform(QStringLiteral("createOutlineFromFilter"), self());
}

void KQEditorViewController::pushCloseCategoriesFilter(const platform::ObjectPtr&)
{
    // The bar serves the filter and hoisting, which never hold together.
    if (categoriesFilterActive())
        disableCategoryFilter();
    else
        unhoist();
}

void KQEditorViewController::pushFilterExportOptions(const platform::ObjectPtr&)
{
    removeMultipleSelection();
    // Built once and reused, so the titles keep the localization of the first opening.
    if (!filterExportMenu_) {
        filterExportMenu_ = platform::Menu::make();
        const std::pair<const char*, const char*> entries[] = {
            {"Open in new Document", "openFilteredItemsInNewDocument"},
            {"Copy plain text", "pushCopyPlainText:"},
            {"Export PDF", "pushExportPDFFile:"},
            {"Print", "pushPrint:"},
        };
        for (const auto& [title, action] : entries)
            filterExportMenu_->addItemWithTitle_action_keyEquivalent(platform::localized(title),
                                                                     QString::fromLatin1(action), QString());
    }
    const auto window = docWindow();
    if (!window)
        return;
    const platform::Size size = window->frame().size;
    // The menu needs an event to take its position from, so a mouse-down is made up near the
    // window's top right: (690, 540) for an 800 by 600 window.
    const platform::Event event = platform::Event::mouseEventWithType(
        platform::EventType::LeftMouseDown, platform::Point(size.width - 110, size.height - 60), 0, 0,
        window->windowNumber(), nullptr, 0, 0, 0);
    platform::Menu::popUpContextMenu_withEvent_forView(filterExportMenu_, event, filterHeaderView());
}

void KQEditorViewController::cleanUpFiltering()
{
    // State is dropped without unhoisting: no undo step is registered and no rows are shown again.
    // The exporter can be made anew by a later editorExporter call.
    hoistedItem_.reset();
    hostedItemsFoldingStateRestoreOp_.reset();
    hiddenByHoisting_.clear();
    searchController_.reset();
    editorExporter_.reset();
}
