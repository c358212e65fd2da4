#pragma once

#include "editor/KQEditorScrollingEditor.h"
#include "editor/KQEditorServices.h"
#include "editor/KQHighlightingEditor.h"
#include "editor/KQItemPagingEditor.h"
#include "editor/KQItemsFetcherSource.h"
#include "editor/KQOutlineViewsEditor.h"
#include "items/KQItemEditor.h"
#include "items/KQItemPlaces.h"
#include "items/KQSelectionMaskEditor.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/Color.h"
#include "platform/ui/controls/SearchFieldDelegate.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"
#include "platform/ui/views/ViewController.h"

#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class Button;
class ClipView;
class IndexSet;
class Menu;
class SearchField;
class TextField;
class Appearance;
class AttributedString;
class LayoutConstraint;
class ProgressIndicator;
struct Notification;
class Responder;
class ScrollView;
class TableView;
class View;
}  // namespace platform

class KQAccessoryBarsService;
class KQAppPrefsController;
class KQCategoryFilterService;
class KQDevelopmentService;
class KQNotificationsService;
class KQTopClockService;
class KQAppearanceManager;
class KQTitleTextField;
class KQRestoreOutlineStateOperation;
class KQSearchController;
class KQEditorOperation;
class KQEditorOperationsPerformer;
class KQEditorScrolling;
class KQHighlightingController;
class KQItemPagingController;
class KQItemPlaceholderView;
class KQItemsFetcher;
class KQOutlineDocumentView;
class KQItemViewController;
class KQSelectionMaskView;
class NSView_BackgroundColor;

// The outline editor of one document window. It owns the flat outline list
// (every item once, in document order; structure comes from the levels),
// the explicitly hidden list and the display list derived from them, and
// the one-column table that shows the display list below the title strip.
// Every structural change runs inside an outline-order transaction; only
// the outermost end renumbers and brings the table's rows into the new
// order, synchronously: nothing else runs while a transaction is open.
class KQEditorViewController : public platform::ViewController,
                               public KQItemEditor,
                               public KQItemsFetcherSource,
                               public KQItemPagingEditor,
                               public KQEditorScrollingEditor,
                               public KQOutlineViewsEditor,
                               public KQSelectionMaskEditor,
                               public KQHighlightingEditor,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::SearchFieldDelegate {
public:
    using Item = KQItemViewController;
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using ItemList = std::vector<ItemPtr>;

    static inline const QString NibName = QStringLiteral("KQEditorViewController");

    // Makes the empty lists and a new uuid; the view (and with it prepare)
    // comes on the first request for view().
    KQEditorViewController();
    ~KQEditorViewController() override;
    static std::shared_ptr<KQEditorViewController> make();
    QString className() const override { return QStringLiteral("KQEditorViewController"); }

    // Life cycle.
    void loadView() override;
    void awakeFromNib() override;
    void prepare();
    void createMasteritem();
    void loadEditorDefaults();
    void applyHigherLevelUserPreferences();
    void didBecomeDisplayReady();
    bool readyToDisplayEditor() const { return readyToDisplayEditor_; }
    void setReadyToDisplayEditor(bool ready) { readyToDisplayEditor_ = ready; }
    bool editorIsLoadingData() const;
    void invalidateTimers();
    void cleanUp();
    // Every structural change goes through here; false when nothing ran.
    bool performEditorOperation(const std::shared_ptr<KQEditorOperation>& operation);
    // The makers of the other subsystems' components; set before view().
    void setServices(const KQEditorServices& services) { services_ = services; }
    void setOperationsProxy(const std::shared_ptr<KQEditorOperationsPerformer>& proxy) { operationsProxy_ = proxy; }
    const std::shared_ptr<KQEditorOperationsPerformer>& operationsProxy() const { return operationsProxy_; }

    // Loading: one item per item dictionary of the document dictionary's
    // "outlineContent", items inside folded groups hidden, all in one
    // transaction (the same as loadEditorFromData).
    void loadOutlineFromDocumentDictionary(const platform::Dictionary& document);
    // False (nothing loaded) while the editor is not ready.
    bool loadOutlineData(const platform::Array& itemDictionaries);
    ItemPtr createAndAddItemAtIndex_fromOutlineDataArray(int index, const platform::Array& itemDictionaries);
    void didFinishLoadingEditorData();
    // Empties the editor and its undo history and makes a new first item.
    void deleteAllItemsAndPrepare();

    // A new item of this editor, its view loaded; not yet in the outline.
    ItemPtr makeItem();

    // The outline list, without copying: what the structure queries read.
    const ItemList& outlineList() const { return outlineItems_; }
    // Changing it; only inside a transaction, whose end renumbers.
    void insertItemIntoOutline(const ItemPtr& item, size_t index);
    // Items that go in together at one place, in their order.
    void insertItemsIntoOutline(const ItemList& items, size_t index);
    void removeItemFromOutlineAtIndex(size_t index);
    void moveItemInOutline(size_t from, size_t to);
    const ItemList& explicitlyHiddenItems() const { return explicitlyHiddenItems_; }
    ItemList nonDisplayItems() const { return explicitlyHiddenItems_; }
    // The outline list without the hidden items. Outside a transaction it
    // is the list the rows show.
    const ItemList& displayRelevantOutlineItems() const;
    const ItemList& visibleItems() const { return displayRelevantOutlineItems(); }
    // The display list as it was when the outermost transaction opened;
    // empty (and logged) while none is open.
    ItemList displayRelevantPrevItems() const;
    long displayedCount() const { return long(displayRelevantOutlineItems().size()); }

    // Showing and hiding single items; the rows follow at the end of the
    // enclosing transaction.
    bool hideItem(const ItemPtr& item);
    void makeItemPresent(const ItemPtr& item);
    void makeManyItemsPresent(const ItemList& items);
    // The same for items the caller keeps alive, in one transaction: the
    // places they leave in the hidden list are filled from its end once all
    // have left, so an item that stays hidden is touched only if it moves.
    void makeItemsPresent(const std::vector<Item*>& items);
    // Room for this many more hidden items: hiding most of a long outline
    // then grows the hidden list once, not step by step.
    void reserveHiddenItems(size_t more);

    // Outline-order transactions.
    void beginEditingOutlineOrder();
    void endEditingOutlineOrder();
    void editOutlineOrder(const std::function<void()>& change);
    bool inEditingOutlineItems() const { return transactionDepth_ > 0; }
    quint64 editingOutlineOrderStackHeight() const { return transactionDepth_; }
    void updateIndicesOfItems(const ItemList& items);
    void updateRanksOfItems(const ItemList& items);
    // Indices are positions, ranks display positions, every hidden flag
    // matches the hidden list and the table has one row per displayed item
    // plus the title strip. Fails the assertion "Correct number of items".
    void checkOutlineConsistency() const;

    // The table.
    std::shared_ptr<platform::TableView> editorTableView() const { return editorTableView_; }
    std::shared_ptr<platform::ScrollView> editorScrollView() const { return editorScrollView_.lock(); }
    void setEditorScrollView(const std::shared_ptr<platform::ScrollView>& view) { editorScrollView_ = view; }
    std::shared_ptr<NSView_BackgroundColor> contentContainerTop() const { return contentContainerTop_; }
    std::shared_ptr<platform::LayoutConstraint> contentContainerTopHeightConstraint() const
    {
        return contentContainerTopHeightConstraint_;
    }
    void reloadEditor();
    void orderItemViewsOfChangedItems(const ItemList& previousDisplay, const ItemList& display);
    // The same for a stretch of rows from head on, the earlier list given
    // only as the stretch it had there.
    void orderItemViewsOfChangedStretch(const ItemPtr* previousStretch, size_t previousCount,
                                        const ItemList& display, size_t head, size_t displayCount);
    // Its case of rows that only leave or only come; false when some rows
    // change places, which it leaves to the general form.
    bool orderOnlyLeavingOrComingRows(const ItemPtr* previousStretch, size_t previousCount, const ItemList& display,
                                      size_t head, size_t displayCount);
    // Rows after a transaction that only hid and showed items: the earlier
    // and the new list both follow the outline's order, so one walk along
    // the outline from position from tells the leaving and the coming rows.
    void orderRowsAfterHidingAndShowing(const ItemPtr* previousStretch, size_t previousCount, const ItemList& display,
                                        size_t head, size_t displayCount, size_t from);
    // Takes rows out and puts rows in, each set in one table call.
    void changeRows(const platform::IndexSet& leaving, const platform::IndexSet& coming);
    void changeRows(const std::vector<long>& leaving, const std::vector<long>& coming);

    // Table data source and delegate.
    long numberOfRowsInTableView(platform::TableView* tableView) override;
    std::shared_ptr<platform::View> tableView_viewForTableColumn_row(platform::TableView* tableView,
                                                                    platform::TableColumn* column,
                                                                    long row) override;
    std::shared_ptr<platform::TableRowView> tableView_rowViewForRow(platform::TableView* tableView,
                                                                   long row) override;
    double tableView_heightOfRow(platform::TableView* tableView, long row) override;
    bool tableView_shouldSelectRow(platform::TableView* tableView, long row) override;
    void tableView_didAddRowView_forRow(platform::TableView* tableView, platform::TableRowView* rowView,
                                        long row) override;
    void tableView_didRemoveRowView_forRow(platform::TableView* tableView, platform::TableRowView* rowView,
                                           long row) override;

    // State.
    QString uuid() const override { return uuid_; }
    float textSizeZoomfactor() const override { return textSizeZoomfactor_; }
    bool showFullscreenClock() const { return showFullscreenClock_; }
    void setShowFullscreenClock(bool show);
    bool useHighContrastNotes() const { return useHighContrastNotes_; }
    void setUseHighContrastNotes(bool use) { useHighContrastNotes_ = use; }
    bool showCategoryNameLabel() const override { return showCategoryNameLabel_; }
    void setShowCategoryNameLabel(bool show) { showCategoryNameLabel_ = show; }
    bool checkBoxesShown() const override { return checkBoxesShown_; }
    void setCheckBoxesShown(bool shown) { checkBoxesShown_ = shown; }
    void showCheckboxes(bool show);
    bool windowFloatsOnTop() const { return windowFloatsOnTop_; }
    void setWindowFloatsOnTop(bool floats) { windowFloatsOnTop_ = floats; }
    bool convertToLatestFileFormatAfterLoading() const { return convertToLatestFileFormatAfterLoading_; }
    void setConvertToLatestFileFormatAfterLoading(bool convert) { convertToLatestFileFormatAfterLoading_ = convert; }
    float footerHeight() const override { return float(footerHeight_); }
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    platform::Color currentAccentColor() const override { return currentAccent_; }
    std::shared_ptr<KQOutlineStyle> outlineStyle() const override { return outlineStyle_; }
    std::shared_ptr<KQItemCategories> categoriesController() const override { return categoriesController_; }
    std::shared_ptr<KQMenuService> menuController() const { return menuController_; }
    std::shared_ptr<KQQuickStatsService> quickStatsController() const { return quickStatsController_; }
    std::shared_ptr<platform::Object> document() const { return document_.lock(); }
    void setDocument(const std::shared_ptr<platform::Object>& document) { document_ = document; }
    std::shared_ptr<platform::Window> docWindow() const override { return docWindow_.lock(); }
    void setDocWindow(const std::shared_ptr<platform::Window>& window);
    std::shared_ptr<platform::Object> docWindowDelegate() const { return docWindowDelegate_; }
    void setDocWindowDelegate(const std::shared_ptr<platform::Object>& delegate) { docWindowDelegate_ = delegate; }
    std::shared_ptr<platform::View> activityIndicatorMaskView() const { return activityIndicatorMaskView_; }
    void setActivityIndicatorMaskView(const std::shared_ptr<platform::View>& view) { activityIndicatorMaskView_ = view; }
    ItemPtr activeItem() const { return activeItem_; }

    // The item facade: structure.
    std::vector<KQIndicatorEditor::ItemPtr> outlineItems() const override;
    KQIndicatorEditor::ItemPtr getSuperItemOfSubitem(const KQIndicatorEditor::ItemPtr& item) const override;
    std::vector<KQIndicatorEditor::ItemPtr> subitemsOfItem(const KQIndicatorEditor::ItemPtr& item) const override;
    bool checkSubitemsOfIndex(int index) const override;
    std::vector<KQItemEditor::ItemPtr> subitemsOfIndex(int index) const override;
    int getItemCount() const override { return int(outlineItems_.size()); }
    KQItemEditor::ItemPtr itemAtIndex(int index) const override;
    int indexOfNextItemVisibleAfterIndex(int index) const override;
    int indexOfNextItemVisibleBeforeIndex(int index) const override;

    // The item facade: commands whose behaviour comes with later work
    // answer neutrally here (see the .cpp files).
    KQItemEditor::ItemPtr effectiveActiveItem() const override
    {
        return activeItem_ ? activeItem_ : activeItemPagedOut_;
    }
    void setActiveItem(const KQItemEditor::ItemPtr& item) override;
    void setActiveItemByIndex(int index) override;
    bool checkLayerShiftAllowed(int index) const override;
    bool deleteSelected() override;
    void toggleSubitemsOfIndex_registerUndo(int index, bool registerUndo) override;
    void checkCheckboxOfItem(const KQItemEditor::ItemPtr& item) override;
    void uncheckCheckboxOfItem(const KQItemEditor::ItemPtr& item) override;
    void moveItemWithGlobalUuid_toItem_afterNotBefore(const QString& globalUuid, const KQItemEditor::ItemPtr& item,
                                                     bool afterNotBefore) override;
    void moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(const std::vector<QString>& globalUuids,
                                                           const KQItemEditor::ItemPtr& item,
                                                           bool afterNotBefore) override;
    void makeVisibleByScrollingWithoutSettingActive(const KQItemEditor::ItemPtr& item) override;
    void moveSelectedInDirectionDown(bool down) override;
    void shiftLayerOfSelected(bool indent) override;
    KQItemEditor::ItemPtr multipleSelectionOrigin() const override { return multipleSelectionOrigin_; }
    void setMultipleSelectionOrigin(const KQItemEditor::ItemPtr& item) override { multipleSelectionOrigin_ = item; }
    KQItemEditor::ItemPtr selectionEndItem() const override { return selectionEnd_; }
    void setSelectionEndItem(const KQItemEditor::ItemPtr& item) override;
    void setSelectionEndByIndex(int index) override;
    void removeMultipleSelection() override;
    void addItemAfterActive() override;
    void addItemAtIndex_Layer(int index, int layer) override;
    void editTitle() override;
    bool categoryFilterActive() const override;
    void disableCategoryFilterAndHighlightActiveItem() override;
    void updateTextRelatedStatsWithChangeHint(const std::vector<KQItemEditor::ItemPtr>& items) override;
    void itemRowHeightMayHaveChanged(const KQItemEditor::ItemPtr& item) override;
    // Tells the table of the off-screen rows noted inside a transaction.
    void noteRowHeightsOfTransaction();
    void showItemGroupLineForItem(const KQItemEditor::ItemPtr& item) override;
    void hideItemGroupLineLastDrawn() override;
    void disableCategoryFilterAndHighlightItem(const KQItemEditor::ItemPtr& item) override;
    KQItemEditor::ItemPtr hoistedItem() const override { return hoistedItem_; }
    void toggleHoist(const KQItemEditor::ItemPtr& item) override;
    void hoistItemIfValid(const KQItemEditor::ItemPtr& item) override;
    void hoistItemOrSuperitem(const KQItemEditor::ItemPtr& item) override;
    bool hoistingItemAllowed(const KQItemEditor::ItemPtr& item) const override;
    KQItemEditor::ItemPtr lastHoverItem() const override { return lastHoverItem_; }
    void setLastHoverItem(const KQItemEditor::ItemPtr& item) override { lastHoverItem_ = item; }
    void prepareAddToItemMenu() override;
    void disableFilterModes() override;
    void didBeginDraggingIndividualItem(const KQItemEditor::ItemPtr& item) override;
    void didBeginDraggingItemAnyType() override;
    void addImageData_withType_scaling_toItem_atPosition_reuseImageView(
        const QByteArray& data, const QString& type, float scaling, const KQItemEditor::ItemPtr& item,
        std::optional<unsigned long> position, const std::shared_ptr<KQInlineImageView>& reuseImageView) override;
    void addImageFile_toItem(const platform::Url& file, const KQItemEditor::ItemPtr& item) override;
    void removeAttachedImageWithView_fromItem(const std::shared_ptr<KQInlineImageView>& view,
                                              const KQItemEditor::ItemPtr& item) override;
    void moveImageWithView_ofItem_inDirectionDown(const std::shared_ptr<KQInlineImageView>& view,
                                                  const KQItemEditor::ItemPtr& item, bool down) override;
    void changeScaleOfAttachedImageWithView_ofItem_to(const std::shared_ptr<KQInlineImageView>& view,
                                                      const KQItemEditor::ItemPtr& item, float scale) override;
    void removeNoteFromItem(const std::shared_ptr<KQEditorTextViewItem>& item) override;
    void addCategoryToSelected(int categoryId) override;
    void addCategoryToSelected_createNewIfNotExistingWithName(int categoryId, const QString& name) override;
    void pasteAfterActive() override;
    void pastePlainTextStrings(const QStringList& strings) override;
    void copySelected() override;
    void cutSelected() override;
    void followContentLink(const platform::Value& link) override;
    void foldDownToLayer(int layer) override;
    std::shared_ptr<platform::Responder> editorResponder() override;
    std::shared_ptr<platform::Responder> documentResponder() override;

    // The structure queries, the editor's area views, scrolling and item
    // paging (KQEditorViewControllerScrolling.cpp).
    std::shared_ptr<KQItemsFetcher> itemsFetcher() const override { return itemsFetcher_; }
    std::shared_ptr<KQItemPagingController> pagingController() const override { return pagingController_; }
    std::shared_ptr<KQOutlineDocumentView> outlineDocView() const override { return outlineDocView_; }
    void setOutlineDocView(const std::shared_ptr<KQOutlineDocumentView>& view) { outlineDocView_ = view; }
    void setItemPlaceholders(const std::shared_ptr<KQItemPlaceholderView>& top,
                             const std::shared_ptr<KQItemPlaceholderView>& bottom);
    std::shared_ptr<platform::ClipView> editorClipView() const override;
    long displayPositionOfItem(const ItemPtr& item) const override;
    void makeVisibleByScrolling(const ItemPtr& item);
    void makeTitleVisibleByScrolling();
    void setReceiveContinuousScrollingUpdates(bool receive);
    void scrollEvent(const platform::Notification& notification);
    void docViewAnimationFinished();
    ItemList itemsInCurrentVisibleRect() const;
    void saveLogicalScrollPointToRestoreAfterNextRelayout();
    void didLayoutSubtreeOfOutlineDocView();
    ItemPtr activeItemPagedOut() const { return activeItemPagedOut_; }
    void setActiveItemPagedOut(const ItemPtr& item) override { activeItemPagedOut_ = item; }
    void clearActiveItem() override { activeItem_ = nullptr; }
    double lastScrollEventPosition() const { return lastScrollEventPosition_; }
    void setLastScrollEventPosition(double position) override { lastScrollEventPosition_ = position; }
    platform::Size lastOutlineDocViewSize() const override { return lastOutlineDocViewSize_; }
    void setLastOutlineDocViewSize(platform::Size size) override { lastOutlineDocViewSize_ = size; }
    void unhoist() override;

    // ---- Active item, multiple selection and group line
    // (KQEditorViewControllerSelection.cpp) ----
    ItemPtr getActiveItem() const { return activeItem_; }
    // Makes the item active and focuses its text, without scrolling; false
    // when it already was and its text (or anything else) has the focus.
    bool setActiveItemWithoutScrolling(const ItemPtr& item);
    void setActiveItemToFirstDisplayRelevant();
    // Ends the multiple selection and leaves no item active.
    void deactivateActiveItem();
    void setParentItemActive();
    void setRootItemActive();
    // The multiple selection: from the active item (always its top) to the
    // selection end, hidden items included, then the end's subitems when its
    // group is folded.
    const ItemList& selectedItems() const { return selectedItems_; }
    ItemPtr getMultipleSelectionOrigin() const { return multipleSelectionOrigin_; }
    ItemPtr getSelectionEndItem() const { return selectionEnd_; }
    void selectAllItems();
    void selectCurrentGroup();
    void selectCurrentParentsGroup();
    void selectCurrentRootGroup();
    // Shows the overlay over the displayed items between two outline
    // indices, given in either order.
    void showSelectionMaskFromIndex_ToIndex(int from, int to);
    // What a command acts on: the selection, else the active item with its
    // subitems when its group is folded, else the active item alone.
    std::vector<ItemPtr> itemsToWorkOn() const override;
    std::shared_ptr<KQSelectionMaskView> highlightingMask() const { return highlightingMask_; }
    std::shared_ptr<KQHighlightingController> highlightingController() const { return highlightingController_; }
    // How long a followed content link waits before it scrolls to its item.
    static constexpr double ContentLinkDelay = 0.2;
    // ---- end of active item, multiple selection and group line ----

    // ---- What the editor operations ask of the editor (KQEditorViewControllerOperations.cpp) ----
    // Out of the outline list and the hidden list; the item keeps its hidden
    // flag and, as its index, the position it had.
    void removeItemFromAllModels(const ItemPtr& item);
    void addExplicitlyHiddenItem(const ItemPtr& item);
    void iterativSubitemsChangedFromSubitem(const ItemPtr& item);
    void iterativSubitemsChangedFromItem(const ItemPtr& item);
    void disableCategoryFilter();
    // The item a member inside a run of inserts or deletes asked to make
    // active; the member that closes the run activates it once the rows
    // are up to date.
    void setItemToActivateAfterRun(const ItemPtr& item) { itemToActivateAfterRun_ = item; }
    ItemPtr takeItemToActivateAfterRun() { return std::exchange(itemToActivateAfterRun_, nullptr); }
    // ---- end of what the editor operations ask ----
    // ---- Move, level and group commands (KQEditorViewControllerMoves.cpp) ----
    // Moves the items to work on (a lone group whole) past the next visible
    // item; every move undoable when registerUndo is set.
    void moveSelectedInDirectionDown_animated_registerUndo(bool down, bool animated, bool registerUndo);
    void groupSelectedItems();
    // ---- end of move, level and group commands ----
    // ---- Clipboard, drag-and-drop moves, split, note and image commands
    // (KQEditorViewControllerClipboard.cpp, ...Dragging.cpp, ...SplitNoteImage.cpp) ----
    // Moves the item a global UUID names right after or before the target;
    // the item, moved or not, or nothing when the UUID is not this editor's.
    ItemPtr movedItemWithGlobalUuid_toItem_afterNotBefore(const QString& globalUuid, const ItemPtr& target,
                                                          bool afterNotBefore);
    // Whether a global UUID names an item of this editor (by its part after
    // the first at sign; one without an at sign belongs to no editor).
    bool ownsGlobalUuid(const QString& globalUuid) const;
    void didEndDraggingIndividualItem(const KQItemEditor::ItemPtr& item) override;
    void didEndDraggingItemAnyType() override;
    // Whether live scrolling is followed, as it is while a drag lasts.
    bool receivesContinuousScrollingUpdates() const;
    bool itemIsVisibleOnScrollView(int index) const;
    void splitActiveItemAtCursor();
    void addNoteToActiveItem();
    void addNoteToItem(const ItemPtr& item);
    void addImageFileToActiveItem();
    // The reverse commands; their dictionaries hold the item and the image
    // view as object references (KQEditorObjectReference).
    void addImageDataToItemByDict(const platform::Dictionary& dict);
    void removeAttachedImageWithViewByDict(const platform::Dictionary& dict);
    void changeScaleOfAttachedImageWithViewByDict(const platform::Dictionary& dict);
    void moveAttachedImageWithViewByDict(const platform::Dictionary& dict);
    void setItemStringByData(const platform::Dictionary& dict);
    void setNotesStringByData(const platform::Dictionary& dict);
    // "png", "jpg", "jpeg", "gif", "bmp", "tiff", "heic", compared exactly.
    static const QStringList& attachableImageExtensions();
    // ---- end of clipboard, drag-and-drop moves, split, note and image commands ----

    // ---- The accessories (KQEditorViewControllerAccessories.cpp): each
    // made by its service maker while the editor prepares itself; the
    // developer commands on the first command. Missing ones do nothing. ----
    std::shared_ptr<KQAccessoryBarsService> accessoryViewsController() const { return accessoryViewsController_; }
    std::shared_ptr<KQNotificationsService> notificationsQueueController() const
    {
        return notificationsQueueController_;
    }
    std::shared_ptr<KQTopClockService> topClockController() const { return topClockController_; }
    std::shared_ptr<KQCategoryFilterService> categoryFilterController() const { return categoryFilterController_; }
    // Where the accessories dock: y up like the window, filling the editor's
    // view, holding the outline's scroll view over the footer bar. Without
    // accessory services, the editor's view itself.
    std::shared_ptr<platform::View> accessoryAreaView() const;
    std::shared_ptr<platform::View> footerView() const { return footerView_; }
    // The header shown at the top while the filter is on, with its title.
    std::shared_ptr<platform::View> filterHeaderView() const { return filterHeaderView_; }
    std::shared_ptr<platform::TextField> categoryFilterTitle() const { return categoryFilterTitle_; }
    // The developer field in the window's content view; when its editing
    // ends its text runs as a developer command and the field goes.
    void showDevelopmentInterface();
    void devInputFieldDidEndEditing();
    std::shared_ptr<platform::TextField> devInputField() const { return devInputField_; }
    std::shared_ptr<KQDevelopmentService> developmentController() const { return developmentController_; }
    // ---- end of the accessories ----
    // ---- Title and zoom, document hand-over, theme hub, window settings and
    // loading (KQEditorViewControllerTitle.cpp, …Document.cpp, …Theme.cpp,
    // …Loading.cpp) ----
    // The title field once a title was first shown; it is kept, with its
    // text, while the title is removed, so that undo brings it back.
    std::shared_ptr<KQTitleTextField> titleTextField() const { return titleTextField_; }
    void setTitleTextField(const std::shared_ptr<KQTitleTextField>& field) { titleTextField_ = field; }
    // Whether the title field is in the title strip.
    bool titleIsShown() const;
    void showTitleWithoutRegisteringUndo();
    void removeTitle();
    void removeTitleWithoutRegisteringUndoActivateItemByIndex(int index);
    void setTitle_RegisterUndo_AcceptEmptyString(const QString& title, bool registerUndo, bool acceptEmpty);
    void setTitleAttributed_RegisterUndo_AcceptEmptyString(const platform::AttributedString& title,
                                                          bool registerUndo, bool acceptEmpty);
    // The shown title; nothing while the title is removed, so a removed
    // title is neither saved nor exported.
    QString getTitle() const;
    platform::AttributedString getTitleAttributed() const;
    platform::AttributedString getTitleAttributedWithZoom(bool zoomed) const;
    void zoomText_displayUserInfo(double factor, bool tell);
    // Row 0: the empty band without a title, else the field and its margins.
    double titleStripHeight() const;
    static constexpr double MaxTextZoom = 10.000011444091797;
    static constexpr double MinTextZoom = 0.9999880790710449;

    // The document's side: loading runs the load operation (input is held
    // meanwhile), saving takes the item dictionaries in list order.
    void loadEditorFromData(const platform::Dictionary& document);
    platform::Array getOutlineData() const;
    void didSaveDocument();
    void convertDocumentToLatestFileFormat();
    // One pause of a long load: on the virtual clock it lasts its time, on
    // the real clock it returns once pending drawing is done.
    void pauseLoadingForDrawing(double seconds);

    // The theme hub and the broadcasts to every item.
    void setTheme(KQThemeKind theme);
    void setAccentColor(const platform::Color& color);
    void refeshCategories();
    void refeshCategoryColors();
    void redrawAllItems();
    bool enableCheckboxes();
    bool makeWindowFloatOnTop(bool floats);
    void applyEditorTheme(const platform::Dictionary& theme);
    void setDefaultThemeForCurrentAppearance();
    void setDefaultThemeForAppearance(const std::shared_ptr<platform::Appearance>& appearance);
    const platform::Dictionary& currentThemeDict() const { return currentThemeDict_; }
    // The mask over the window content while a long load runs.
    void showActivityIndicatorModal(bool show);
    std::shared_ptr<platform::ProgressIndicator> loadingProgressIndicator() const { return loadingProgressIndicator_; }
    // ---- end of title, zoom, hand-over, theme hub and loading ----
    // ---- Search, hoisting, filtering, category commands, interface actions
    // and callbacks (KQEditorViewControllerSearch.cpp, …Hoisting.cpp,
    // …Filter.cpp, …CategoryCommands.cpp, …Callbacks.cpp) ----
    // The exporter, made from the services on first use; nothing when they
    // offer none.
    std::shared_ptr<platform::Responder> editorExporter();
    std::shared_ptr<KQSearchController> searchController();

    // The search bar: its views are made on first use.
    void toggleSearch();
    void searchTextFromSearchField(const platform::ObjectPtr& sender = nullptr);
    void pushSearchDone(const platform::ObjectPtr& sender = nullptr);
    void pushNextSearchResult(const platform::ObjectPtr& sender = nullptr);
    void pushPreviousSearchResult(const platform::ObjectPtr& sender = nullptr);
    std::shared_ptr<platform::View> searchView();
    std::shared_ptr<platform::SearchField> searchField();
    std::shared_ptr<platform::TextField> searchResultsLabel();
    std::shared_ptr<platform::Button> searchPreviousResultButton();
    std::shared_ptr<platform::Button> searchNextResultButton();
    // The editor is the delegate of the search field as well; only the
    // developer field's end of editing does anything.
    void controlTextDidEndEditing(platform::Control* sender) override;

    // Hoisting.
    void hoistItem(const ItemPtr& item);
    // Whether the item was allowed; it is hoisted when it was.
    bool hoistItemIfAllowed(const ItemPtr& item);
    void setHoistedItem(const ItemPtr& item) { hoistedItem_ = item; }
    std::shared_ptr<KQRestoreOutlineStateOperation> hostedItemsFoldingStateRestoreOp() const
    {
        return hostedItemsFoldingStateRestoreOp_;
    }
    quint64 hoistedItemOriginalIndex() const { return hoistedItemOriginalIndex_; }
    quint64 hoistedItemOriginalLayer() const { return hoistedItemOriginalLayer_; }
    const ItemList& hiddenByHoisting() const { return hiddenByHoisting_; }
    // The outline title dims while a group is hoisted.
    void dimOutlineTitle(bool dim);

    // The category filter and the filter header bar (shared by the filter
    // and hoisting, which add its close and export buttons).
    bool categoriesFilterActive() const { return categoryFilterActive(); }
    void openFilteredItemsInNewDocument();
    void pushCloseCategoriesFilter(const platform::ObjectPtr& sender = nullptr);
    void pushFilterExportOptions(const platform::ObjectPtr& sender = nullptr);
    std::shared_ptr<platform::Menu> filterExportMenu() const { return filterExportMenu_; }

    // Categories and touch bars.
    void showCategoryUI();
    // Each item with the id loses its category, one undoable "Set Category".
    void removeCategoryFromItems(int categoryId);
    // Each item with the old id gets the new one. The change is recorded in
    // the open undo group, so undoing the step that made it (a category's
    // removal) also gives the items their old ids back, and earlier "Set
    // Category" steps restore the categories the user saw.
    void replaceCategory_withCategory(int oldCategoryId, int newCategoryId);
    void setCategoryByDataset(const ItemPtr& item, int categoryId);
    void updateAllItemTouchbars();

    // Interface actions and delegate callbacks.
    void pushPrint(const platform::ObjectPtr& sender = nullptr);
    void pushExportPDFFile(const platform::ObjectPtr& sender = nullptr);
    void pushCopyPlainText(const platform::ObjectPtr& sender = nullptr);
    void pushCheckedStatShow(const platform::ObjectPtr& sender = nullptr);
    void pushCheckedStatDontShow(const platform::ObjectPtr& sender = nullptr);
    // After checkboxes were switched: offers the "checked" statistic with a
    // sheet the first time, later adds it (or not) by the stored answer.
    void askForCheckedStat(const platform::ObjectPtr& sender = nullptr);
    // The sheet that offers it, made on first use, and whether its
    // remember-my-answer checkbox is on.
    std::shared_ptr<platform::Window> checkedStatInfoSheet();
    bool autoEnableCheckedStat() const;
    void addCategory(const platform::ObjectPtr& sender = nullptr);
    void accessoryViewControllerDidRemoveLastTopView(const platform::ObjectPtr& controller);
    void accessoryViewControllerDidRemoveLastBottomView(const platform::ObjectPtr& controller);
    void finishedCurrectNotification() {}
    const platform::ActionTable& actionTable() const override;
    // ---- end of search, hoisting, filtering and category commands ----

    // ---- Structural, folding and check-mark commands
    // (KQEditorViewControllerCommands*.cpp). Adding relative to the active
    // item, deleting, single shifts and categories; the counting queries;
    // folding, the fold-to-level bar and check marks. Indices outside the
    // outline list are refused. ----
    void addItemAfterActiveGroup();
    void addItemBeforeActive();
    void addSubitemForActive();
    void addItemAtEndWithLayer(int layer);
    // Neither activated nor undoable.
    void addItemAtIndexWithoutSettingActive_Layer(int index, int layer);
    // Without undo.
    void insertItem_atIndex(const ItemPtr& item, int index);
    // Right after the relative item, undoable.
    void insertItem_AfterItem(const ItemPtr& item, const ItemPtr& relative);
    void insertItem_AfterItem_setActiveAndUpdateEditor(const ItemPtr& item, const ItemPtr& relative, bool activate);
    // Right after the relative item at the level, without undo.
    void insertItem_AfterItem_AtLayer(const ItemPtr& item, const ItemPtr& relative, int layer);
    void insertItem_AfterItem_AtLayer_setActiveAndUpdateEditor(const ItemPtr& item, const ItemPtr& relative,
                                                               int layer, bool activate);
    // The active item with all its subitems; false without an active item.
    bool deleteActiveGroup();
    bool deleteItemAtIndex(int index);
    bool deleteItemAtIndex_setActiveandUpdateEditor(int index, bool activate);
    // The active item alone, undoable and always animated.
    bool shiftLayerOfActive_Animate(bool indent, bool animate);
    // Asks the item to shift itself under the level rules, without undo.
    bool shiftLayerOfIndex_Direction(int index, bool indent);
    // A record {"index", "direction" (true indents)}.
    bool shiftLayerByDataset(const platform::Dictionary& record);
    // False when the item already has the category; undo sets the old one.
    bool addCategoryToItem(const ItemPtr& item, int categoryId);
    int getCount() const { return getItemCount(); }
    quint32 getItemCountVisible() const;
    int getMaxLayerIndex() const;
    int getMaxLayerIndexOfVisibleItems() const;
    int countItemsOnLayer(int layer) const;
    void willSaveDocument() {}

    void toggleSubitemsOfIndex(int index);
    // Unfolds every folded super item, outermost first.
    void unfoldStructureWithSubitem(const ItemPtr& item);
    void foldEverything();
    void pushFoldDownToLayerOfActive();
    void unfoldEverything();
    // The fold-to-level bar: docked at the top by the accessory bars, its
    // field takes the level counted from 1.
    void pushFoldDownToLayer();
    void pushFold_FoldDownToLayer(const platform::ObjectPtr& sender);
    void pushDone_FoldDownToLayer(const platform::ObjectPtr& sender);
    std::shared_ptr<platform::View> foldToLayerView() const { return foldToLayerView_; }
    std::shared_ptr<platform::TextField> foldToLayerField() const { return foldToLayerField_; }

    void uncheckAllItems();
    // While checkboxes are shown: every checked item, a folded one with its
    // whole group; an existing selection is ended first.
    void deleteCheckedItems();
    // ---- end of structural, folding and check-mark commands ----

private:
    std::shared_ptr<KQEditorViewController> self();
    void prepareEditorArea();
    void cleanUpEditorArea();
    void buildTable();
    void appendHiddenItem(Item* item);
    void appendHiddenItem(const ItemPtr& item);
    void removeHiddenItem(Item* item);
    void closeHiddenListGaps(std::vector<size_t>& gaps);
    static bool inHiddenList(const Item* item);
    void invalidateDisplayList();
    // Notes that outline positions before sameHead and the last sameTail
    // ones still hold what they held when the transaction began.
    void noteShownStretch(size_t sameHead, size_t sameTail);
    void noteShownChangeOf(const Item* item);
    bool updateDisplayListInPlace();
    void placeContentView(platform::TableRowView* rowView, const std::shared_ptr<platform::View>& content,
                          long row);

    // The lists.
    ItemList outlineItems_;
    // Each item in it knows its slot (Item::hiddenListSlot), so that taking
    // one off is a swap with the last: the list's order means nothing.
    ItemList explicitlyHiddenItems_;
    mutable ItemList displayItems_;
    mutable bool displayListValid_ = true;
    ItemList selectedItems_;

    // While loading: the level of the folded group being hidden, or -1.
    int layerLastFoldedItem_ = -1;

    // The transaction.
    // Off-screen rows whose height may have changed inside a transaction,
    // noted once it has ended.
    std::vector<std::weak_ptr<KQItemViewController>> rowHeightsToNote_;
    quint64 transactionDepth_ = 0;
    // The outline positions the open transaction changed: [from, to).
    size_t touchedFrom_ = 0;
    size_t touchedTo_ = 0;
    mutable ItemList previousDisplayItems_;
    // Whether previousDisplayItems_ holds the list as the transaction found
    // it (once the list was built anew inside it); until then the found
    // list is displayItems_ itself, and an in-place update keeps only the
    // stretch it replaced, in previousStretch_.
    mutable bool previousSaved_ = false;
    ItemList previousStretch_;
    // Whether the open transaction's first change has taken the display
    // list over into previousDisplayItems_.
    bool displayHandedOver_ = false;
    // While displayItems_ still holds the list as the transaction found it,
    // the end replaces only the stretch between the unchanged head and tail.
    mutable bool displayStillAsFound_ = false;
    size_t sameHead_ = 0;
    size_t sameTail_ = 0;
    // The outline positions whose items were hidden or shown in the open
    // transaction, once per change, while every change could be placed:
    // with nothing else changed, the end tells from them and the list as
    // found which items show now, without asking each item.
    std::vector<size_t> shownChanges_;
    bool shownChangesPlaced_ = true;
    // Items taken out during the transaction, kept until its end so that
    // no new item can take the address of one the earlier list names.
    ItemList removedInTransaction_;
    // The numberings the items read their index and rank from, and the
    // items put into the outline since the last end: each still waits for
    // its number.
    std::shared_ptr<KQItemPlaces> places_ = std::make_shared<KQItemPlaces>();
    ItemList insertedInTransaction_;
    // The stretch of the display list the last in-place update replaced.
    size_t replacedFrom_ = 0;
    size_t replacedOld_ = 0;
    size_t replacedNew_ = 0;
    // When the in-place update found the rows that left and came itself
    // (nothing but hiding and showing changed): their rows, earlier rows
    // for the leaving ones and current rows for the coming ones.
    bool rowsFoundInPlace_ = false;
    std::vector<long> leavingRows_;
    std::vector<long> comingRows_;
    bool replaceShownStretchInOneWalk(size_t shownHead, size_t shownTail);
    // Puts middle in place of the replacedOld_ items from shownHead on.
    void spliceShownStretch(size_t shownHead, ItemList& middle);
    void renumberAfterTransaction(const ItemList& display, bool inPlace);

    QString uuid_;
    bool readyToDisplayEditor_ = false;
    bool convertToLatestFileFormatAfterLoading_ = false;
    bool showFullscreenClock_ = false;
    bool windowFloatsOnTop_ = false;
    bool useHighContrastNotes_ = false;
    bool showCategoryNameLabel_ = false;
    bool checkBoxesShown_ = false;
    qint32 footerHeight_ = 0;
    float textSizeZoomfactor_ = 1.0f;
    KQThemeKind currentThemeColor_ = KQThemeKindLight;
    platform::Color currentAccent_;

    ItemPtr activeItem_;
    ItemPtr itemToActivateAfterRun_;
    ItemPtr lastHoverItem_;
    ItemPtr multipleSelectionOrigin_;
    ItemPtr selectionEnd_;

    // Helpers and views.
    KQEditorServices services_;
    std::shared_ptr<KQAppPrefsController> appPrefsController_;
    std::shared_ptr<KQOutlineStyle> outlineStyle_;
    std::shared_ptr<KQEditorOperationsPerformer> operationsProxy_;
    std::shared_ptr<KQMenuService> menuController_;
    std::shared_ptr<KQQuickStatsService> quickStatsController_;
    std::shared_ptr<KQItemCategories> categoriesController_;
    std::shared_ptr<platform::TableView> editorTableView_;
    std::weak_ptr<platform::ScrollView> editorScrollView_;
    std::shared_ptr<NSView_BackgroundColor> contentContainerTop_;
    std::shared_ptr<platform::LayoutConstraint> contentContainerTopHeightConstraint_;
    std::shared_ptr<platform::LayoutConstraint> tableViewWidthConstraint_;
    std::shared_ptr<platform::View> activityIndicatorMaskView_;
    std::weak_ptr<platform::Object> document_;
    std::weak_ptr<platform::Window> docWindow_;
    std::shared_ptr<platform::Object> docWindowDelegate_;

    // Structure queries, the area views, scrolling and paging.
    std::shared_ptr<KQItemsFetcher> itemsFetcher_;
    std::shared_ptr<KQItemPagingController> pagingController_;
    std::shared_ptr<KQOutlineDocumentView> outlineDocView_;
    std::shared_ptr<KQItemPlaceholderView> itemPlaceholderTop_;
    std::shared_ptr<KQItemPlaceholderView> itemPlaceholderBottom_;
    std::shared_ptr<KQEditorScrolling> scrolling_;
    ItemPtr activeItemPagedOut_;
    double lastScrollEventPosition_ = 0;
    platform::Size lastOutlineDocViewSize_;

    // ---- The accessories ----
    void prepareAccessoryArea();
    void prepareAccessoryBars();
    void prepareCategoryFilter();
    void cleanUpAccessories();
    std::shared_ptr<KQAccessoryBarsService> accessoryViewsController_;
    std::shared_ptr<KQNotificationsService> notificationsQueueController_;
    std::shared_ptr<KQTopClockService> topClockController_;
    std::shared_ptr<KQCategoryFilterService> categoryFilterController_;
    std::shared_ptr<KQDevelopmentService> developmentController_;
    std::shared_ptr<platform::View> accessoryAreaView_;
    std::shared_ptr<platform::View> footerView_;
    std::shared_ptr<platform::View> filterHeaderView_;
    std::shared_ptr<platform::TextField> categoryFilterTitle_;
    std::shared_ptr<platform::TextField> devInputField_;
    std::shared_ptr<platform::Window> checkedStatInfoSheet_;
    std::shared_ptr<platform::Button> autoEnableCheckedStat_;
    std::shared_ptr<platform::Object> devInputFieldDelegate_;
    // ---- end of the accessories ----

    // ---- Active item, multiple selection and group line ----
    void prepareSelection();
    void cleanUpSelection();
    std::shared_ptr<KQSelectionMaskView> highlightingMask_;
    std::shared_ptr<KQHighlightingController> highlightingController_;
    // ---- end of active item, multiple selection and group line ----

    // ---- Structural, folding and check-mark commands ----
    bool outlineContainsItem(const ItemPtr& item) const;
    bool titleHasFocus() const;
    // The effective active item while it is still in the outline.
    ItemPtr activeItemInOutline() const;
    bool addItemAtIndex_Layer_makeActive(int index, int layer, bool makeActive);
    void setCheckOfItem(const ItemPtr& item, bool checked);
    void prepareFoldToLayerBar();
    std::shared_ptr<platform::View> foldToLayerView_;
    std::shared_ptr<platform::TextField> foldToLayerField_;
    std::shared_ptr<platform::Responder> foldToLayerTarget_;
    // ---- end of structural, folding and check-mark commands ----
    // ---- Title, theme and loading ----
    void performTitleOperation(bool remove, bool undoable);
    bool showTitleForText(const QString& text, bool registerUndo, bool acceptEmpty);
    void titleTextDidChangeHeight();
    std::shared_ptr<KQTitleTextField> titleTextField_;
    platform::Dictionary currentThemeDict_;
    std::shared_ptr<platform::ProgressIndicator> loadingProgressIndicator_;
    std::shared_ptr<KQAppearanceManager> appearanceManager_;
    // ---- end of title, theme and loading ----

    // ---- Search, hoisting, filtering and category commands ----
    void cleanUpFiltering();
    void performDocumentAction(const char* selector, const platform::ObjectPtr& sender);
    void makeSearchBar();
    // The top bars through the bars component; without one, a bar lies over
    // the top of the editor's view by itself.
    bool topBarVisible(const std::shared_ptr<platform::View>& bar);
    void addTopBar(const std::shared_ptr<platform::View>& bar, bool exclusively);
    void removeTopBar(const std::shared_ptr<platform::View>& bar);
    // The close and export buttons of the filter header, once it exists.
    void addFilterHeaderButtons();
    void fadeInRowsOutsideGroup(const std::vector<ItemPtr>& group);
    void animateGroupRowsIntoPlace(const std::vector<std::pair<ItemPtr, double>>& group);
    std::shared_ptr<platform::Responder> editorExporter_;
    std::shared_ptr<KQSearchController> searchController_;
    std::shared_ptr<platform::View> searchView_;
    std::shared_ptr<platform::SearchField> searchField_;
    std::shared_ptr<platform::TextField> searchResultsLabel_;
    std::shared_ptr<platform::Button> searchPreviousResultButton_;
    std::shared_ptr<platform::Button> searchNextResultButton_;
    std::shared_ptr<platform::Menu> filterExportMenu_;
    ItemPtr hoistedItem_;
    std::shared_ptr<KQRestoreOutlineStateOperation> hostedItemsFoldingStateRestoreOp_;
    quint64 hoistedItemOriginalIndex_ = 0;
    quint64 hoistedItemOriginalLayer_ = 0;
    ItemList hiddenByHoisting_;
    // ---- end of search, hoisting, filtering and category commands ----
};

using KQEditorViewControllerPtr = std::shared_ptr<KQEditorViewController>;
