/*
 * Plays the editor's part for items under test. Queries are answered from public fields that a
 * test sets beforehand, and commands append a line of text to `calls`, which the test then
 * compares. Some commands also change the fields, such as the active item and the ends of the
 * selection, so later queries see the result; others are recorded and have no further effect.
 * Lookups by index go through `outline`, which the test must fill itself. The function at the end
 * builds an item already connected to such an editor.
 */
#pragma once

#include "FakeItemCategories.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemEditor.h"
#include "items/KQItemViewController.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Window.h"

#include <QStringList>
#include <map>

// An editor that answers from settable fields and records every command an
// item sends it, as "selector argument" lines. The indicators' structure
// queries answer a flat outline.
class FakeItemEditor : public KQItemEditor {
public:
    QString editorUuid = QStringLiteral("EDITOR-UUID");
    std::shared_ptr<KQOutlineStyle> style = std::make_shared<KQOutlineStyle>();
    std::shared_ptr<FakeItemCategories> categories = std::make_shared<FakeItemCategories>();
    std::shared_ptr<platform::Window> window;
    bool checkboxes = false;
    bool categoryLabels = false;
    KQThemeKind theme = KQThemeKindLight;
    platform::Color accent = platform::Color::blackColor();
    float zoom = 1.0f;
    bool highContrastNotes = false;
    bool layerShiftAllowed = true;
    // Keyed by the index of the item that owns the subitems. It is independent of `outline`, so a
    // test that needs both has to fill both.
    std::map<int, std::vector<ItemPtr>> subitems;
    ItemPtr activeItem;
    ItemPtr hoisted;
    ItemPtr hoverItem;
    bool hoistingAllowed = true;
    bool categoryFilter = false;
    ItemPtr origin;
    ItemPtr selectionEnd;
    float footer = 0;
    std::shared_ptr<platform::Menu> addMenu = std::make_shared<platform::Menu>(QStringLiteral("Add"));
    std::shared_ptr<platform::ScrollView> scrollView;
    // Mutable because const members such as checkLayerShiftAllowed record their calls too.
    mutable QStringList calls;

    // An item's position here is the index that the lookups use. The item's own index is not
    // consulted, so whoever fills the vector has to keep the two in step.
    std::vector<ItemPtr> outline;
    std::vector<KQIndicatorEditor::ItemPtr> outlineItems() const override
    {
        // Builds a new vector from the range, converting each pointer to the type the indicators
        // use. Changing the result leaves `outline` as it is.
        return {outline.begin(), outline.end()};
    }
    KQIndicatorEditor::ItemPtr getSuperItemOfSubitem(const KQIndicatorEditor::ItemPtr&) const override
    {
        return nullptr;
    }
    std::vector<KQIndicatorEditor::ItemPtr> subitemsOfItem(const KQIndicatorEditor::ItemPtr&) const override
    {
        // Empty whatever `subitems` holds; that map feeds only checkSubitemsOfIndex and
        // subitemsOfIndex.
        return {};
    }

    QString uuid() const override { return editorUuid; }
    std::shared_ptr<KQOutlineStyle> outlineStyle() const override { return style; }
    bool checkBoxesShown() const override { return checkboxes; }
    bool showCategoryNameLabel() const override { return categoryLabels; }
    KQThemeKind currentTheme() const override { return theme; }
    platform::Color currentAccentColor() const override { return accent; }
    std::shared_ptr<KQItemCategories> categoriesController() const override { return categories; }
    std::shared_ptr<platform::Window> docWindow() const override { return window; }
    float textSizeZoomfactor() const override { return zoom; }
    bool useHighContrastNotes() const override { return highContrastNotes; }

    bool checkSubitemsOfIndex(int index) const override
    {
        auto it = subitems.find(index);
        // A key with an empty vector counts as having no subitems, just like a missing key.
        return it != subitems.end() && !it->second.empty();
    }
    std::vector<ItemPtr> subitemsOfIndex(int index) const override
    {
        auto it = subitems.find(index);
        return it == subitems.end() ? std::vector<ItemPtr>{} : it->second;
    }

    ItemPtr effectiveActiveItem() const override { return activeItem; }
    void setActiveItem(const ItemPtr& item) override
    {
        // Stored as well as recorded, so effectiveActiveItem answers it from now on. Null clears
        // the active item and is recorded as "nil".
        activeItem = item;
        record(QStringLiteral("setActiveItem:"), item);
    }
    bool checkLayerShiftAllowed(int index) const override
    {
        // This query leaves a line in `calls` as well, so a test that compares the whole list has
        // to expect it. The answer is the same for every index.
        calls << QStringLiteral("checkLayerShiftAllowed: %1").arg(index);
        return layerShiftAllowed;
    }
    bool deleteSelected() override
    {
        // Reports success but takes nothing out of `outline`, so the item count and the indices
        // stay the same.
        calls << QStringLiteral("deleteSelected");
        return true;
    }
    void makeVisibleByScrollingWithoutSettingActive(const ItemPtr& item) override
    {
        record(QStringLiteral("makeVisibleByScrollingWithoutSettingActive:"), item);
    }
    void moveSelectedInDirectionDown(bool down) override
    {
        // A bool is formatted as a number: moving down is recorded as
        // "moveSelectedInDirectionDown: 1", moving up with a 0. The other flags in `calls` read
        // the same way.
        calls << QStringLiteral("moveSelectedInDirectionDown: %1").arg(down);
    }
    void shiftLayerOfSelected(bool indent) override { calls << QStringLiteral("shiftLayerOfSelected: %1").arg(indent); }

    // The outline the fetcher answers from: the items of `outline` with
    // their indices; hidden ones are skipped by the visibility queries.
    int getItemCount() const override { return int(outline.size()); }
    ItemPtr itemAtIndex(int index) const override
    {
        // The range is checked while the index is still signed, since a negative one would turn
        // into a huge size_t. Outside the outline the answer is null, also for an index equal to
        // the item count.
        return index >= 0 && index < int(outline.size()) ? outline[size_t(index)] : nullptr;
    }
    int indexOfNextItemVisibleAfterIndex(int index) const override
    {
        // The search starts behind the given index and falls back to that index when nothing
        // visible follows. With three items and the middle one hidden, 0 gives 2, and 2 gives 2
        // again. An index of -1 starts at the first item; a smaller one must not be passed.
        for (int i = index + 1; i < int(outline.size()); ++i)
            if (!outline[size_t(i)]->itemIsHidden())
                return i;
        return index;
    }
    int indexOfNextItemVisibleBeforeIndex(int index) const override
    {
        // Mirrors the forward search: with the middle one of three items hidden, 2 gives 0, and 0
        // gives 0 again. There is no upper check, so the index may be at most the item count.
        for (int i = index - 1; i >= 0; --i)
            if (!outline[size_t(i)]->itemIsHidden())
                return i;
        return index;
    }
    void setActiveItemByIndex(int index) override
    {
        // An index outside the outline clears the active item, yet the call is recorded with the
        // number as given.
        activeItem = itemAtIndex(index);
        calls << QStringLiteral("setActiveItemByIndex: %1").arg(index);
    }
    ItemPtr multipleSelectionOrigin() const override { return origin; }
    void setMultipleSelectionOrigin(const ItemPtr& item) override
    {
        origin = item;
        record(QStringLiteral("setMultipleSelectionOrigin:"), item);
    }
    ItemPtr selectionEndItem() const override { return selectionEnd; }
    void setSelectionEndItem(const ItemPtr& item) override
    {
        selectionEnd = item;
        record(QStringLiteral("setSelectionEndItem:"), item);
    }
    void setSelectionEndByIndex(int index) override
    {
        // Resolved through `outline` at once: a later change to the outline does not move the end
        // of the selection.
        selectionEnd = itemAtIndex(index);
        calls << QStringLiteral("setSelectionEndByIndex: %1").arg(index);
    }
    void removeMultipleSelection() override
    {
        // Both ends go together, while the active item stays as it was.
        origin.reset();
        selectionEnd.reset();
        calls << QStringLiteral("removeMultipleSelection");
    }
    void addItemAfterActive() override { calls << QStringLiteral("addItemAfterActive"); }
    void addItemAtIndex_Layer(int index, int layer) override
    {
        // Recorded only. No item is created, so a test that needs the new row has to add it to
        // `outline` itself.
        calls << QStringLiteral("addItemAtIndex:Layer: %1 %2").arg(index).arg(layer);
    }
    void editTitle() override { calls << QStringLiteral("editTitle"); }
    bool categoryFilterActive() const override { return categoryFilter; }
    void disableCategoryFilterAndHighlightActiveItem() override
    {
        // Does not reset `categoryFilter`, so categoryFilterActive goes on answering true until
        // the test changes the field.
        calls << QStringLiteral("disableCategoryFilterAndHighlightActiveItem");
    }
    void updateTextRelatedStatsWithChangeHint(const std::vector<ItemPtr>& items) override
    {
        // Items "a" and "b" give "updateTextRelatedStatsWithChangeHint: a,b". An empty list leaves
        // the selector with its colon and trailing space, and a null item shows up as "nil".
        QStringList names;
        for (const auto& item : items)
            names << name(item);
        calls << QStringLiteral("updateTextRelatedStatsWithChangeHint: ") + names.join(QLatin1Char(','));
    }

    // What the text views ask.
    void removeNoteFromItem(const std::shared_ptr<KQEditorTextViewItem>&) override
    {
        calls << QStringLiteral("removeNoteFromItem:");
    }
    void addCategoryToSelected(int categoryId) override
    {
        calls << QStringLiteral("addCategoryToSelected: %1").arg(categoryId);
    }
    void addCategoryToSelected_createNewIfNotExistingWithName(int categoryId, const QString& name) override
    {
        // The name goes in last, so a percent sign followed by a digit inside it is not taken for
        // a place still to be filled.
        calls << QStringLiteral("addCategoryToSelected:createNewIfNotExistingWithName: %1 %2").arg(categoryId).arg(name);
    }
    void pasteAfterActive() override { calls << QStringLiteral("pasteAfterActive"); }
    void pastePlainTextStrings(const QStringList& strings) override
    {
        // The strings "a" and "b" are recorded as "pastePlainTextStrings: a|b", which keeps the
        // boundary between them visible even when they contain spaces or commas.
        calls << QStringLiteral("pastePlainTextStrings: ") + strings.join(QLatin1Char('|'));
    }
    void copySelected() override { calls << QStringLiteral("copySelected"); }
    void cutSelected() override { calls << QStringLiteral("cutSelected"); }
    void followContentLink(const platform::Value& link) override
    {
        calls << QStringLiteral("followContentLink: ") + link.string();
    }
    void foldDownToLayer(int layer) override { calls << QStringLiteral("foldDownToLayer: %1").arg(layer); }
    std::shared_ptr<platform::Responder> editorResponder() override { return nullptr; }
    std::shared_ptr<platform::Responder> documentResponder() override { return nullptr; }
    void toggleSubitemsOfIndex_registerUndo(int index, bool registerUndo) override
    {
        // Recorded even when the index holds no item, in which case nothing is folded. The item is
        // told the opposite of its present state, whatever registerUndo says.
        calls << QStringLiteral("toggleSubitemsOfIndex:registerUndo: %1 %2").arg(index).arg(registerUndo);
        // The editor folds or unfolds the group of the item at the index.
        if (auto item = itemAtIndex(index))
            item->setSubitemsAreHidden(!item->subitemsAreHidden());
    }
    // Neither this nor uncheckCheckboxOfItem calls back into the item, so a test sees the request
    // but no change of state coming from the editor.
    void checkCheckboxOfItem(const ItemPtr& item) override { record(QStringLiteral("checkCheckboxOfItem:"), item); }
    void uncheckCheckboxOfItem(const ItemPtr& item) override
    {
        record(QStringLiteral("uncheckCheckboxOfItem:"), item);
    }
    void moveItemWithGlobalUuid_toItem_afterNotBefore(const QString& globalUuid, const ItemPtr& item,
                                                     bool after) override
    {
        calls << QStringLiteral("moveItemWithGlobalUuid:toItem:afterNotBefore: %1 %2 %3")
                     .arg(globalUuid, name(item))
                     .arg(after);
    }
    // The UUIDs of the last move of several items, as handed over.
    std::vector<QString> movedGlobalUuids;
    void moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(const std::vector<QString>& globalUuids,
                                                           const ItemPtr& item, bool after) override
    {
        // The recorded line holds just the number of UUIDs, so the list itself is kept here. Two
        // UUIDs moved after item "b" are recorded with "2 b 1" at the end. Each call replaces the
        // list of the one before.
        movedGlobalUuids = globalUuids;
        calls << QStringLiteral("moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: %1 %2 %3")
                     .arg(globalUuids.size())
                     .arg(name(item))
                     .arg(after);
    }
    void showItemGroupLineForItem(const ItemPtr& item) override
    {
        record(QStringLiteral("showItemGroupLineForItem:"), item);
    }
    void hideItemGroupLineLastDrawn() override { calls << QStringLiteral("hideItemGroupLineLastDrawn"); }
    void disableCategoryFilterAndHighlightItem(const ItemPtr& item) override
    {
        record(QStringLiteral("disableCategoryFilterAndHighlightItem:"), item);
    }
    ItemPtr hoistedItem() const override { return hoisted; }
    // The hoisting commands leave `hoisted` untouched. A test that needs hoistedItem to answer
    // something sets the field directly.
    void toggleHoist(const ItemPtr& item) override { record(QStringLiteral("toggleHoist:"), item); }
    void hoistItemIfValid(const ItemPtr& item) override { record(QStringLiteral("hoistItemIfValid:"), item); }
    void hoistItemOrSuperitem(const ItemPtr& item) override
    {
        record(QStringLiteral("hoistItemOrSuperitem:"), item);
    }
    bool hoistingItemAllowed(const ItemPtr&) const override { return hoistingAllowed; }
    ItemPtr lastHoverItem() const override { return hoverItem; }
    // Stored without a line in `calls`, so hovering adds nothing to the commands a test compares.
    void setLastHoverItem(const ItemPtr& item) override { hoverItem = item; }
    void prepareAddToItemMenu() override { calls << QStringLiteral("prepareAddToItemMenu"); }
    float footerHeight() const override { return footer; }
    std::shared_ptr<platform::Menu> addToItemMenu() const override { return addMenu; }
    std::shared_ptr<platform::ScrollView> editorScrollView() const override { return scrollView; }
    void disableFilterModes() override { calls << QStringLiteral("disableFilterModes"); }
    void didBeginDraggingIndividualItem(const ItemPtr& item) override
    {
        record(QStringLiteral("didBeginDraggingIndividualItem:"), item);
    }
    void didBeginDraggingItemAnyType() override { calls << QStringLiteral("didBeginDraggingItemAnyType"); }

    void addImageData_withType_scaling_toItem_atPosition_reuseImageView(
        const QByteArray& data, const QString& type, float scaling, const ItemPtr& item,
        std::optional<unsigned long> position, const std::shared_ptr<KQInlineImageView>& reuse) override
    {
        // Three bytes of type "png" at scale 0.5 for item "a", with no position and no view, end
        // in "3 png 0.5 a nil nil". The data appears by its size alone. The position is tested for
        // presence and not for its value, so position 0 is recorded as 0 and stays distinct from
        // "nil".
        calls << QStringLiteral("addImageData:withType:scaling:toItem:atPosition:reuseImageView: %1 %2 %3 %4 %5 %6")
                     .arg(data.size())
                     .arg(type)
                     .arg(scaling)
                     .arg(name(item))
                     .arg(position ? QString::number(*position) : QStringLiteral("nil"))
                     .arg(reuse ? QStringLiteral("view") : QStringLiteral("nil"));
    }
    void addImageFile_toItem(const platform::Url& file, const ItemPtr& item) override
    {
        // Both strings go in with one arg call, which fills the places in a single pass. With two
        // calls in a row, an escape such as "%20" in the file's address would be taken for a place
        // to fill.
        calls << QStringLiteral("addImageFile:toItem: %1 %2").arg(file.absoluteString(), name(item));
    }
    void removeAttachedImageWithView_fromItem(const std::shared_ptr<KQInlineImageView>&, const ItemPtr& item) override
    {
        // The image view is left out of the record, so a test can tell which item was meant but
        // not which of its images.
        record(QStringLiteral("removeAttachedImageWithView:fromItem:"), item);
    }
    void moveImageWithView_ofItem_inDirectionDown(const std::shared_ptr<KQInlineImageView>&, const ItemPtr& item,
                                                  bool down) override
    {
        calls << QStringLiteral("moveImageWithView:ofItem:inDirectionDown: %1 %2").arg(name(item)).arg(down);
    }
    void changeScaleOfAttachedImageWithView_ofItem_to(const std::shared_ptr<KQInlineImageView>&, const ItemPtr& item,
                                                      float scale) override
    {
        calls << QStringLiteral("changeScaleOfAttachedImageWithView:ofItem:to: %1 %2").arg(name(item)).arg(scale);
    }

private:
    // Items are recorded by their text, so tests need distinct texts to tell them apart. Null
    // becomes "nil", the same as an item with that text.
    static QString name(const ItemPtr& item) { return item ? item->getItemString() : QStringLiteral("nil"); }
    void record(const QString& selector, const ItemPtr& item) const { calls << selector + QLatin1Char(' ') + name(item); }
};

// An item with its view loaded, in the editor, with the editor's appearance,
// a text and a level.
inline KQItemViewControllerPtr makeAttachedItem(const std::shared_ptr<FakeItemEditor>& editor, const QString& text,
                                                int layer = 0)
{
    // The item is neither added to `outline` nor given an index here. Callers that rely on lookups
    // by index do both themselves, as ItemRowFixture does.
    auto made = KQItemViewController::make();
    // Called for its effect, not its result: the view has to exist before the appearance and text
    // are set.
    made->view();
    // The editor has to be set before the next call, which takes the appearance from it. Fields
    // such as the theme or zoom should therefore be set on the editor before this function runs.
    made->setEditor(editor);
    made->loadAppearanceDataFromEditor();
    made->setItemString(text);
    made->setLayerIndex(layer);
    return made;
}
