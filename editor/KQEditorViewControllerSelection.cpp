#include "editor/KQEditorViewController.h"

#include "editor/KQAccessoryBarsService.h"
#include "editor/KQHighlightingController.h"
#include "editor/KQItemsFetcher.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQSelectionMaskView.h"
#include "platform/core/base/Url.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Window.h"

#include <algorithm>

// The active item, the multiple selection with its overlay, the items a
// command acts on, and the group line. The selection is a contiguous run of
// the outline list whose top is always the active item; its text input is
// locked while the run is selected, so typing cannot change it unseen.

void KQEditorViewController::prepareSelection()
{
    auto editor = self();
    highlightingMask_ = std::make_shared<KQSelectionMaskView>(editor);
    highlightingMask_->setBorderColor(KQAppearanceManager::editorOverlayUIColor());
    // Sized by the rows it covers, not by its superview.
    highlightingMask_->setTranslatesAutoresizingMaskIntoConstraints(false);
    highlightingController_ = std::make_shared<KQHighlightingController>(editor);
}

void KQEditorViewController::cleanUpSelection()
{
    if (highlightingController_)
        highlightingController_->hideItemGroupLineLastDrawn();
    if (highlightingMask_)
        highlightingMask_->removeFromSuperview();
    highlightingController_.reset();
    highlightingMask_.reset();
}

// The active item

bool KQEditorViewController::setActiveItemWithoutScrolling(const ItemPtr& item)
{
    auto window = docWindow();
    // With no view focused the same item is activated again, which gives
    // its text the focus back.
    if (item == activeItem_ && !(window && window->firstResponder() == window))
        return false;
    if (activeItem_)
        activeItem_->endItemEditing(0);
    activeItemPagedOut_.reset();
    activeItem_ = item;
    if (auto textView = item ? item->textView() : nullptr; textView && window && textView->window() == window)
        window->makeFirstResponder(textView);
    return true;
}

void KQEditorViewController::setActiveItem(const KQItemEditor::ItemPtr& item)
{
    // Nothing to activate; clearing the active item is deactivateActiveItem.
    if (!item)
        return;
    hideItemGroupLineLastDrawn();
    if (std::find(selectedItems_.begin(), selectedItems_.end(), item) == selectedItems_.end())
        removeMultipleSelection();
    if (setActiveItemWithoutScrolling(item))
        makeVisibleByScrollingWithoutSettingActive(activeItem_);
    auto window = docWindow();
    auto textView = activeItem_ ? activeItem_->textView() : nullptr;
    auto view = activeItem_ ? activeItem_->itemView() : nullptr;
    // A row the scroll has not brought near the screen yet (the table is
    // mid-change) gets its row view now: the text view must be in the window.
    if (window && activeItem_ && !(view && view->superview()) && editorTableView_ &&
        editorTableView_->rowCountMatchesDataSource() && !activeItem_->itemIsHidden() && activeItem_->rank() >= 0) {
        editorTableView_->rowViewAtRow_makeIfNecessary(long(activeItem_->rank()) + 1, true);
        view = activeItem_->itemView();
    }
    if (window && textView && view && view->superview() && window->firstResponder() != textView)
        window->makeFirstResponder(textView);
    if (accessoryViewsController_)
        accessoryViewsController_->removeAccessoryViewsWithUntilItemActivationLongevity();
}

void KQEditorViewController::setActiveItemByIndex(int index)
{
    if (auto item = itemAtIndex(index))
        setActiveItem(item);
}

void KQEditorViewController::setActiveItemToFirstDisplayRelevant()
{
    const ItemList& display = displayRelevantOutlineItems();
    if (!display.empty())
        setActiveItem(display.front());
}

void KQEditorViewController::deactivateActiveItem()
{
    removeMultipleSelection();
    activeItem_.reset();
}

void KQEditorViewController::setParentItemActive()
{
    if (!itemsFetcher_)
        return;
    if (auto parent = itemsFetcher_->getSuperItemOfSubitem(effectiveActiveItem()))
        setActiveItem(parent);
}

void KQEditorViewController::setRootItemActive()
{
    if (!itemsFetcher_)
        return;
    const ItemList ancestors = itemsFetcher_->getSuperItemsOfSubitem(effectiveActiveItem());
    if (!ancestors.empty())
        setActiveItem(ancestors.front());
}

// The multiple selection

void KQEditorViewController::setSelectionEndItem(const KQItemEditor::ItemPtr& item)
{
    const ItemPtr active = effectiveActiveItem();
    if (!item || !active)
        return;
    // The same end still needs the range rebuilt when the active item has
    // moved inside it: shrinking a range from its top moves the active item
    // down and names the unchanged end again.
    const ItemPtr previousTop = selectedItems_.empty() ? nullptr : selectedItems_.front();
    if (item == selectionEnd_ && previousTop == active)
        return;
    if (item == active) {
        removeMultipleSelection();
        return;
    }
    if (!multipleSelectionOrigin_)
        multipleSelectionOrigin_ = active;
    selectionEnd_ = item;
    ItemPtr top = active;
    // Upwards the new end becomes the top, and the active item with it.
    if (item->getItemIndex() <= active->getItemIndex()) {
        setActiveItem(item);
        selectionEnd_ = active;
        top = item;
    }
    const int first = top->getItemIndex();
    const int last = selectionEnd_->getItemIndex();
    selectedItems_.clear();
    if (first >= 0 && first <= last && size_t(last) < outlineItems_.size())
        selectedItems_.assign(outlineItems_.begin() + first, outlineItems_.begin() + last + 1);
    // A folded end carries its group, as every command on the selection does.
    if (selectionEnd_->subitemsAreHidden() && itemsFetcher_) {
        const ItemList subitems = itemsFetcher_->subitemsOfItem(selectionEnd_);
        selectedItems_.insert(selectedItems_.end(), subitems.begin(), subitems.end());
    }
    showSelectionMaskFromIndex_ToIndex(first, last);
    // Only the top of the range is locked; a top left behind types again.
    if (previousTop && previousTop != top)
        previousTop->lockTextInput(false);
    top->lockTextInput(true);
}

void KQEditorViewController::setSelectionEndByIndex(int index)
{
    if (auto item = itemAtIndex(index))
        setSelectionEndItem(item);
}

void KQEditorViewController::selectAllItems()
{
    if (outlineItems_.empty())
        return;
    setActiveItem(outlineItems_.front());
    setSelectionEndItem(outlineItems_.back());
}

void KQEditorViewController::selectCurrentGroup()
{
    const ItemPtr active = effectiveActiveItem();
    if (!active || !itemsFetcher_)
        return;
    const ItemList subitems = itemsFetcher_->subitemsOfItem(active);
    if (!subitems.empty())
        setSelectionEndItem(subitems.back());
}

void KQEditorViewController::selectCurrentParentsGroup()
{
    setParentItemActive();
    selectCurrentGroup();
}

void KQEditorViewController::selectCurrentRootGroup()
{
    setRootItemActive();
    selectCurrentGroup();
}

void KQEditorViewController::removeMultipleSelection()
{
    // The locked top is unlocked even when the active item has moved off
    // it inside the range, so no item is left that cannot be typed in.
    const ItemPtr top = selectedItems_.empty() ? nullptr : selectedItems_.front();
    selectedItems_.clear();
    selectionEnd_.reset();
    multipleSelectionOrigin_.reset();
    if (highlightingMask_)
        highlightingMask_->removeFromSuperview();
    if (top)
        top->lockTextInput(false);
    if (const ItemPtr active = effectiveActiveItem())
        active->lockTextInput(false);
}

void KQEditorViewController::showSelectionMaskFromIndex_ToIndex(int from, int to)
{
    const int firstIndex = std::min(from, to);
    const int lastIndex = std::max(from, to);
    if (!highlightingMask_ || firstIndex < 0 || size_t(lastIndex) >= outlineItems_.size())
        return;
    const ItemPtr& first = outlineItems_[size_t(firstIndex)];
    // The first row's place comes from the table's records: a row far from
    // what shows has no row view to ask.
    const auto firstView = first->itemView();
    const auto row = firstView ? firstView->superview() : nullptr;
    platform::Point origin = row ? row->frame().origin : platform::Point{0, 0};
    if (editorTableView_ && !first->itemIsHidden() && first->rank() >= 0)
        origin = editorTableView_->rectOfRow(long(first->rank()) + 1).origin;
    if (auto area = editorTableView_ ? editorTableView_->superview() : nullptr;
        area && highlightingMask_->superview() != area)
        area->addSubview(highlightingMask_);
    highlightingMask_->setFrameOrigin(origin);
    // Hidden items have no row to cover.
    std::vector<ItemPtr> covered;
    for (int i = firstIndex; i <= lastIndex; ++i)
        if (const ItemPtr& item = outlineItems_[size_t(i)]; !item->itemIsHidden())
            covered.push_back(item);
    highlightingMask_->setOverlaysItems(covered);
    highlightingMask_->invalidateIntrinsicContentSize();
}

std::vector<KQEditorViewController::ItemPtr> KQEditorViewController::itemsToWorkOn() const
{
    if (!selectedItems_.empty())
        return selectedItems_;
    const ItemPtr active = effectiveActiveItem();
    if (!active)
        return {};
    ItemList items{active};
    // A folded group always travels with its parent.
    if (active->subitemsAreHidden() && itemsFetcher_) {
        const ItemList subitems = itemsFetcher_->subitemsOfItem(active);
        items.insert(items.end(), subitems.begin(), subitems.end());
    }
    return items;
}

// Content links

void KQEditorViewController::followContentLink(const platform::Value& link)
{
    const platform::Url* url = link.url();
    const QString text = url ? QString() : link.string();
    const QString scheme = url ? url->scheme() : text.section(QLatin1Char(':'), 0, 0);
    if (scheme != QStringLiteral("kqcontentlink") || !itemsFetcher_)
        return;
    QString name = url ? url->resourceSpecifier() : text.section(QLatin1Char(':'), 1);
    name.remove(QStringLiteral("//"));
    const ItemPtr item = itemsFetcher_->itemForContentName(name);
    if (!item)
        return;
    const std::weak_ptr<KQEditorViewController> editor = self();
    const std::weak_ptr<KQItemViewController> target = item;
    platform::Timer::scheduledTimer(ContentLinkDelay, false, [editor, target] {
        auto owner = editor.lock();
        auto linked = target.lock();
        if (owner && linked)
            owner->makeVisibleByScrolling(linked);
    });
}

// The group line

void KQEditorViewController::showItemGroupLineForItem(const KQItemEditor::ItemPtr& item)
{
    if (highlightingController_)
        highlightingController_->showItemGroupLineForItem(item);
}

void KQEditorViewController::hideItemGroupLineLastDrawn()
{
    if (highlightingController_)
        highlightingController_->hideItemGroupLineLastDrawn();
}
