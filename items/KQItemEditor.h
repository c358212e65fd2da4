#pragma once

#include "foundation/KQTheming.h"
#include "items/KQEditorTextViewEditor.h"
#include "items/KQIndicatorEditor.h"
#include "platform/core/base/Url.h"
#include "platform/core/text/Color.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class KQInlineImageView;
class KQItemCategories;
class KQItemViewController;
class KQOutlineStyle;

namespace platform {
class Menu;
class ScrollView;
class Window;
}

// Everything an outline item needs of the editor that owns it. The item
// keeps the editor weakly and asks through this; all knowledge of the other
// items, of the outline's structure and of undo stays on the editor's side.
// The structure queries the level indicators ask and the commands the item's
// text views send come with it, so an editor implements one interface.
class KQItemEditor : public KQIndicatorEditor, public KQEditorTextViewEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    // Identity and appearance.
    virtual QString uuid() const = 0;
    virtual std::shared_ptr<KQOutlineStyle> outlineStyle() const = 0;
    virtual bool checkBoxesShown() const = 0;
    virtual bool showCategoryNameLabel() const = 0;
    virtual KQThemeKind currentTheme() const = 0;
    virtual platform::Color currentAccentColor() const = 0;
    std::shared_ptr<KQItemCategories> categoriesController() const override = 0;
    virtual std::shared_ptr<platform::Window> docWindow() const = 0;
    virtual float textSizeZoomfactor() const = 0;
    // Notes in the item text colour instead of their own.
    virtual bool useHighContrastNotes() const = 0;

    // Structure queries (the editor's items fetcher).
    virtual bool checkSubitemsOfIndex(int index) const = 0;
    virtual std::vector<ItemPtr> subitemsOfIndex(int index) const = 0;

    // Active item and the structural commands an item starts.
    virtual ItemPtr effectiveActiveItem() const = 0;
    virtual void setActiveItem(const ItemPtr& item) = 0;
    virtual bool checkLayerShiftAllowed(int index) const = 0;
    // False when one of the deletions could not be made.
    virtual bool deleteSelected() = 0;
    virtual void toggleSubitemsOfIndex_registerUndo(int index, bool registerUndo) = 0;
    virtual void checkCheckboxOfItem(const ItemPtr& item) = 0;
    virtual void uncheckCheckboxOfItem(const ItemPtr& item) = 0;

    // Drops on an item.
    virtual void moveItemWithGlobalUuid_toItem_afterNotBefore(const QString& globalUuid, const ItemPtr& item,
                                                             bool afterNotBefore) = 0;
    virtual void moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(const std::vector<QString>& globalUuids,
                                                                   const ItemPtr& item, bool afterNotBefore) = 0;

    // Editing: scrolling, moves and level shifts of the selection, the
    // multiple selection and the items fetcher's visibility queries.
    virtual void makeVisibleByScrollingWithoutSettingActive(const ItemPtr& item) = 0;
    virtual void moveSelectedInDirectionDown(bool down) = 0;
    virtual void shiftLayerOfSelected(bool indent) = 0;
    virtual int getItemCount() const = 0;
    virtual ItemPtr itemAtIndex(int index) const = 0;
    // The next (previous) item that is not hidden; the index itself when none is.
    virtual int indexOfNextItemVisibleAfterIndex(int index) const = 0;
    virtual int indexOfNextItemVisibleBeforeIndex(int index) const = 0;
    virtual void setActiveItemByIndex(int index) = 0;
    virtual ItemPtr multipleSelectionOrigin() const = 0;
    virtual void setMultipleSelectionOrigin(const ItemPtr& item) = 0;
    virtual ItemPtr selectionEndItem() const = 0;
    virtual void setSelectionEndItem(const ItemPtr& item) = 0;
    virtual void setSelectionEndByIndex(int index) = 0;
    virtual void removeMultipleSelection() = 0;
    virtual void addItemAfterActive() = 0;
    virtual void addItemAtIndex_Layer(int index, int layer) = 0;
    virtual void editTitle() = 0;
    virtual bool categoryFilterActive() const = 0;
    virtual void disableCategoryFilterAndHighlightActiveItem() = 0;
    // A row whose views hang in no table (off screen) may have changed height.
    virtual void itemRowHeightMayHaveChanged(const ItemPtr& /*item*/) {}
    // The quick statistics, told which items' text changed.
    virtual void updateTextRelatedStatsWithChangeHint(const std::vector<ItemPtr>& items) = 0;

    // Group line, category filter and hoisting.
    virtual void showItemGroupLineForItem(const ItemPtr& item) = 0;
    virtual void hideItemGroupLineLastDrawn() = 0;
    virtual void disableCategoryFilterAndHighlightItem(const ItemPtr& item) = 0;
    virtual ItemPtr hoistedItem() const = 0;
    virtual void toggleHoist(const ItemPtr& item) = 0;
    virtual void hoistItemIfValid(const ItemPtr& item) = 0;
    virtual void hoistItemOrSuperitem(const ItemPtr& item) = 0;
    // Whether the item may be hoisted in this editor.
    virtual bool hoistingItemAllowed(const ItemPtr& item) const = 0;

    // Hover and the add-to-item menu.
    virtual ItemPtr lastHoverItem() const = 0;
    virtual void setLastHoverItem(const ItemPtr& item) = 0;
    virtual void prepareAddToItemMenu() = 0;
    virtual float footerHeight() const = 0;
    // The add-to-item menu of the editor's interface file; an editor without
    // one pops nothing up.
    virtual std::shared_ptr<platform::Menu> addToItemMenu() const { return nullptr; }
    // The scroll view the rows live in; the add-to-item menu is placed in it.
    virtual std::shared_ptr<platform::ScrollView> editorScrollView() const = 0;

    // Pinching in on a row leaves the category filter and hoisting.
    virtual void disableFilterModes() = 0;
    // Drags: the row's own drag of an item with its subitems, and any drag
    // of items (the selection overlay's too).
    virtual void didBeginDraggingIndividualItem(const ItemPtr& item) = 0;
    virtual void didBeginDraggingItemAnyType() = 0;
    // The same drags ended, dropped or not.
    virtual void didEndDraggingIndividualItem(const ItemPtr& /*item*/) {}
    virtual void didEndDraggingItemAnyType() {}

    // Image changes the user asks for; the editor makes them undoable and
    // calls back into the item.
    virtual void addImageData_withType_scaling_toItem_atPosition_reuseImageView(
        const QByteArray& data, const QString& type, float scaling, const ItemPtr& item,
        std::optional<unsigned long> position, const std::shared_ptr<KQInlineImageView>& reuseImageView) = 0;
    virtual void addImageFile_toItem(const platform::Url& file, const ItemPtr& item) = 0;
    virtual void removeAttachedImageWithView_fromItem(const std::shared_ptr<KQInlineImageView>& view,
                                                      const ItemPtr& item) = 0;
    virtual void moveImageWithView_ofItem_inDirectionDown(const std::shared_ptr<KQInlineImageView>& view,
                                                          const ItemPtr& item, bool down) = 0;
    virtual void changeScaleOfAttachedImageWithView_ofItem_to(const std::shared_ptr<KQInlineImageView>& view,
                                                              const ItemPtr& item, float scale) = 0;
};
