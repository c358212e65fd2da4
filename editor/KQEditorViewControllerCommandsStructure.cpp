/*
 * Configures operation objects for the editor's structural commands and hands them to
 * performEditorOperation. Relative commands place the new item by an anchor that is first checked
 * to be in the outline, while indexed ones check their index against getItemCount. Deleting a
 * group replaces the selection and then relies on deleteSelected, which takes its items from
 * itemsToWorkOn. Category changes use no operation and file their own undo action. The queries at
 * the end scan outlineItems_ and change nothing.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "editor/KQTitleTextField.h"
#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "editor/operations/KQShiftLevelEditorOperation.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"

#include <algorithm>

// The commands that add, insert and delete items, shift single items and
// give items a category, and the counting queries over the outline. Every
// structural change is an operation run through the proxy, so it is undone
// as the user made it; a command whose preconditions fail does nothing.

namespace {

using Mode = KQInsertItemEditorOperation::Mode;

// Common setup for the adds placed relative to the active item. They are all undoable and activate
// the new item; only the mode, the anchor and the animation differ.
std::shared_ptr<KQAddItemEditorOperation> addOperation(quint64 mode, const KQEditorViewController::ItemPtr& relative,
                                                       bool animated)
{
    auto add = std::make_shared<KQAddItemEditorOperation>();
    add->setMode(mode);
    add->setRelativeItem(relative);
    add->setMakeActive(true);
    add->setAnimated(animated);
    add->setUndoable(true);
    return add;
}

}  // namespace

// Takes the fetcher's position when there is a fetcher and otherwise searches the list for the
// same pointer. Null answers false, so callers can pass an item they have not checked.
bool KQEditorViewController::outlineContainsItem(const ItemPtr& item) const
{
    if (!item)
        return false;
    if (itemsFetcher_)
        return itemsFetcher_->positionOfItem(item) >= 0;
    return std::find(outlineItems_.begin(), outlineItems_.end(), item) != outlineItems_.end();
}

// Gives null both when nothing is active and when the active item has left the outline, so callers
// need just one test.
KQEditorViewController::ItemPtr KQEditorViewController::activeItemInOutline() const
{
    const ItemPtr active = effectiveActiveItem();
    return outlineContainsItem(active) ? active : nullptr;
}

// ---- Adding and inserting

void KQEditorViewController::addItemAfterActive()
{
    const ItemPtr active = effectiveActiveItem();
    if (!active)
        return;
    if (!outlineContainsItem(active)) {
        // Removed behind the editor's back: nothing to add after.
        deactivateActiveItem();
        activeItemPagedOut_.reset();
        return;
    }
    // A folded group is passed over whole; an unfolded one gets a first subitem.
    const quint64 mode = active->subitemsAreHidden() ? Mode::InsertRelativeAfterSubitems : Mode::InsertRelativeAfter;
    performEditorOperation(addOperation(mode, active, true));
}

// The relative adds need an item that is still in the outline: without one
// the insert would have nothing to place the new item by.
void KQEditorViewController::addItemAfterActiveGroup()
{
    if (const ItemPtr active = activeItemInOutline())
        performEditorOperation(addOperation(Mode::InsertRelativeAfterSubitems, active, true));
}

void KQEditorViewController::addItemBeforeActive()
{
    if (const ItemPtr active = activeItemInOutline())
        performEditorOperation(addOperation(Mode::InsertRelativeBefore, active, false));
}

void KQEditorViewController::addSubitemForActive()
{
    if (const ItemPtr active = activeItemInOutline())
        performEditorOperation(addOperation(Mode::InsertRelativeSubitem, active, false));
}

bool KQEditorViewController::addItemAtIndex_Layer_makeActive(int index, int layer, bool makeActive)
{
    // An index equal to the count is allowed and means the end: with 5 items, 0 to 5 are accepted.
    // addItemAtEndWithLayer relies on this.
    if (index < 0 || index > getItemCount())
        return false;
    auto add = std::make_shared<KQAddItemEditorOperation>();
    add->setIndex(quint64(index));
    add->setLevel(layer);
    add->setMakeActive(makeActive);
    // Undo is tied to activation: an add that leaves the active item alone is not marked undoable.
    // This is what callers of addItemAtIndexWithoutSettingActive_Layer get.
    add->setUndoable(makeActive);
    return performEditorOperation(add);
}

void KQEditorViewController::addItemAtIndex_Layer(int index, int layer)
{
    addItemAtIndex_Layer_makeActive(index, layer, true);
}

void KQEditorViewController::addItemAtEndWithLayer(int layer)
{
    addItemAtIndex_Layer(getItemCount(), layer);
}

void KQEditorViewController::addItemAtIndexWithoutSettingActive_Layer(int index, int layer)
{
    addItemAtIndex_Layer_makeActive(index, layer, false);
}

void KQEditorViewController::insertItem_atIndex(const ItemPtr& item, int index)
{
    if (!item || index < 0 || index > getItemCount())
        return;
    auto insert = std::make_shared<KQInsertItemEditorOperation>();
    insert->setItem(item);
    insert->setIndex(quint64(index));
    // Unlike insertItem_AfterItem, this insert is not marked undoable, so a caller cannot count on
    // the operation to take the item out again.
    insert->setUndoable(false);
    performEditorOperation(insert);
}

void KQEditorViewController::insertItem_AfterItem(const ItemPtr& item, const ItemPtr& relative)
{
    insertItem_AfterItem_setActiveAndUpdateEditor(item, relative, true);
}

void KQEditorViewController::insertItem_AfterItem_setActiveAndUpdateEditor(const ItemPtr& item,
                                                                           const ItemPtr& relative, bool activate)
{
    // A null anchor is refused here too, because outlineContainsItem answers false for it.
    if (!item || !outlineContainsItem(relative))
        return;
    auto insert = std::make_shared<KQInsertItemEditorOperation>();
    insert->setItem(item);
    insert->setRelativeItem(relative);
    insert->setMode(Mode::InsertRelativeAfter);
    insert->setMakeActive(activate);
    insert->setUndoable(true);
    performEditorOperation(insert);
}

void KQEditorViewController::insertItem_AfterItem_AtLayer(const ItemPtr& item, const ItemPtr& relative, int layer)
{
    insertItem_AfterItem_AtLayer_setActiveAndUpdateEditor(item, relative, layer, true);
}

// Differs from the insert without a layer in two ways: the level is set by the caller, and the
// operation is not marked undoable.
void KQEditorViewController::insertItem_AfterItem_AtLayer_setActiveAndUpdateEditor(const ItemPtr& item,
                                                                                   const ItemPtr& relative, int layer,
                                                                                   bool activate)
{
    if (!item || !outlineContainsItem(relative))
        return;
    auto insert = std::make_shared<KQInsertItemEditorOperation>();
    insert->setItem(item);
    insert->setRelativeItem(relative);
    insert->setLevel(layer);
    insert->setMode(Mode::InsertRelativeAfter);
    insert->setMakeActive(activate);
    insert->setUndoable(false);
    performEditorOperation(insert);
}

// ---- Deleting

bool KQEditorViewController::deleteSelected()
{
    // While the user is in the title, deleting means the title, not the
    // items the selection still names.
    if (titleHasFocus()) {
        // Returns before itemsToWorkOn is asked, so the outline and the selection stay as they
        // are.
        removeTitle();
        return true;
    }
    // Each delete makes a neighbour active; the batch runs while every
    // member answers yes, in one event, so it is one undo step.
    for (const auto& deletion : KQDeleteItemEditorOperation::runForItems(itemsToWorkOn(), true))
        if (!performEditorOperation(deletion))
            return false;
    // Reached also when the run holds no deletions, so having nothing to delete counts as success.
    // A refused deletion returns false above, and this method does not bring back the items
    // deleted before it.
    return true;
}

bool KQEditorViewController::titleHasFocus() const
{
    const auto window = docWindow();
    // The title field is tested first because a missing field and a missing first responder would
    // otherwise compare equal as two nulls.
    return titleTextField_ && window && window->firstResponder() == titleTextField_;
}

// Collects the active item followed by its subitems, and passes them to deleteSelected by way of
// selectedItems_, replacing any selection there was. Without a fetcher the list holds the active
// item alone.
bool KQEditorViewController::deleteActiveGroup()
{
    const ItemPtr active = activeItem_;
    if (!active)
        return false;
    ItemList group{active};
    if (itemsFetcher_) {
        const ItemList subitems = itemsFetcher_->subitemsOfItem(active);
        group.insert(group.end(), subitems.begin(), subitems.end());
    }
    // The selection is only what to delete; the overlay is not shown for it.
    selectedItems_ = group;
    return deleteSelected();
}

bool KQEditorViewController::deleteItemAtIndex(int index)
{
    return deleteItemAtIndex_setActiveandUpdateEditor(index, true);
}

bool KQEditorViewController::deleteItemAtIndex_setActiveandUpdateEditor(int index, bool activate)
{
    // The upper bound is strict, unlike that for inserting: with 5 items, 4 is the last index that
    // can be deleted.
    if (index < 0 || index >= getItemCount())
        return false;
    auto deletion = std::make_shared<KQDeleteItemEditorOperation>();
    deletion->setItemIndex(index);
    deletion->setActivateItem(activate);
    deletion->setUndoable(true);
    performEditorOperation(deletion);
    // The answer says only that the index was in range; the operation's own result is not passed
    // on.
    return true;
}

// ---- Levels

bool KQEditorViewController::shiftLayerOfActive_Animate(bool indent, bool)
{
    const ItemPtr active = activeItemInOutline();
    // Both ways out answer true, so the result does not tell a caller whether an item was shifted.
    if (!active)
        return true;
    auto shift = std::make_shared<KQShiftLevelEditorOperation>();
    shift->setItem(active);
    // The second parameter is unnamed and has no effect: this shift asks for animation whatever
    // the caller passes.
    shift->setAnimate(true);
    shift->setIndent(indent);
    shift->setUndoable(true);
    performEditorOperation(shift);
    return true;
}

bool KQEditorViewController::shiftLayerOfIndex_Direction(int index, bool indent)
{
    // Here the item does the shift itself, without an operation being built. The last three
    // arguments follow the order in the method's name: check, update the editor, and no animation.
    if (const ItemPtr item = itemAtIndex(index))
        item->layerShift_Check_UpdateEditor_Animate(indent, true, true, false);
    return true;
}

// Reads the target from "index" and the direction from "direction", where true means indent. A
// record without an index changes nothing but still answers true.
bool KQEditorViewController::shiftLayerByDataset(const platform::Dictionary& record)
{
    const platform::Value& index = record.value(QStringLiteral("index"));
    if (index.isNull())
        return true;
    return shiftLayerOfIndex_Direction(index.intValue(), record.value(QStringLiteral("direction")).boolValue());
}

// ---- Categories

void KQEditorViewController::addCategoryToSelected(int categoryId)
{
    // The empty name means that nothing is created: an unknown id leaves the items unchanged.
    addCategoryToSelected_createNewIfNotExistingWithName(categoryId, QString());
}

void KQEditorViewController::addCategoryToSelected_createNewIfNotExistingWithName(int categoryId,
                                                                                  const QString& name)
{
    const auto categories = categoriesController_;
    if (!categories)
        return;
    if (!name.isEmpty() && !categories->categoryExists(categoryId))
        categories->addCategoryNamed(name);
    // Asked again because the new category is made from the name alone and is not told the id.
    // Items are changed only if the wanted id exists by now.
    if (!categories->categoryExists(categoryId))
        return;
    for (const ItemPtr& item : itemsToWorkOn())
        addCategoryToItem(item, categoryId);
}

bool KQEditorViewController::addCategoryToItem(const ItemPtr& item, int categoryId)
{
    // Setting the category an item already has returns early, so no undo action without effect is
    // filed.
    if (!item || item->getCategory() == categoryId)
        return false;
    // Read before the change below, since afterwards the item would report the new category and
    // undo would restore nothing. Going from 3 to 7 files a call with 3; when undo runs it, that
    // call finds 7 and files it for redo.
    const int previous = item->getCategory();
    if (auto window = docWindow())
        if (auto undo = window->undoManager()) {
            // Undo and redo run this same method, each filing the opposite change.
            undo->registerUndo(self(), [item, previous](KQEditorViewController& editor) {
                // Item and id are captured by value because the action runs long after this method
                // has returned.
                editor.addCategoryToItem(item, previous);
            });
            undo->setActionName(platform::localized("Set Category"));
        }
    // Outside the undo block, so the category is also set when there is no window or undo manager.
    item->setCategoryByID(categoryId);
    return true;
}

// ---- Queries

quint32 KQEditorViewController::getItemCountVisible() const
{
    return quint32(std::count_if(outlineItems_.begin(), outlineItems_.end(),
                                 [](const ItemPtr& item) { return !item->itemIsHidden(); }));
}

int KQEditorViewController::getMaxLayerIndex() const
{
    // Starting from 0 makes an empty outline answer 0, the same as one whose items are all on
    // layer 0.
    int deepest = 0;
    for (const ItemPtr& item : outlineItems_)
        deepest = std::max(deepest, item->getLayerIndex());
    return deepest;
}

// Leaves hidden items out: with layers 0, 1 and 2, where the item on 2 is hidden, the answer is 1,
// while getMaxLayerIndex gives 2.
int KQEditorViewController::getMaxLayerIndexOfVisibleItems() const
{
    int deepest = 0;
    for (const ItemPtr& item : outlineItems_)
        if (!item->itemIsHidden())
            deepest = std::max(deepest, item->getLayerIndex());
    return deepest;
}

int KQEditorViewController::countItemsOnLayer(int layer) const
{
    // Hidden items count as well; only the layer is compared.
    return int(std::count_if(outlineItems_.begin(), outlineItems_.end(),
                             [layer](const ItemPtr& item) { return item->getLayerIndex() == layer; }));
}
