/*
 * Builds the editor when its view is first loaded, holds its window and start-up settings, and
 * takes everything down again. loadView makes the views from a registered builder, and
 * awakeFromNib then runs prepare, which creates the table, the optional helpers and the first item
 * in an order where later steps rely on earlier ones. Only at its end does the editor count as
 * ready. cleanUp undoes this and also runs from the destructor, so it has to cope with an editor
 * that was never prepared or was already cleaned up.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQDocumentClipView.h"
#include "editor/KQDocumentScrollView.h"
#include "editor/KQDocumentWindowService.h"
#include "editor/KQEditorOperationsPerformer.h"
#include "editor/KQMenuService.h"
#include "editor/KQItemPlaceholderView.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/KQQuickStatsService.h"
#include "editor/KQTableView.h"
#include "editor/KQTitleTextField.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemCategories.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Uuid.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableColumn.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <cmath>

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;
using platform::Rect;

namespace {

// The editor's interface file: the editor's view with the scroll view that
// holds the table. The outline document view, the footer, the accessory
// views and the placeholders join it with the editor's view classes.
void buildEditorInterface(platform::InterfaceFile& file)
{
    auto owner = file.ownerAs<KQEditorViewController>();
    auto root = file.make<KQOutlineDocumentView>(Rect{0, 0, 600, 400});
    auto scrollView = file.make<KQDocumentScrollView>(Rect{0, 0, 600, 400});
    auto clipView = std::make_shared<KQDocumentClipView>();
    scrollView->setContentView(clipView);
    scrollView->setHasVerticalScroller(true);
    scrollView->setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
    root->addSubview(scrollView);
    // With no editor as owner the views are still made and joined, but nothing is connected to
    // them.
    if (!owner)
        return;
    owner->setView(root);
    // The editor keeps this pointer weakly; the scroll view lives on as a subview of root, which
    // the editor holds strongly as its outline document view.
    owner->setEditorScrollView(scrollView);
    owner->setOutlineDocView(root);
    scrollView->setEditor(owner);
    clipView->setEditor(owner);
    // Paging stays off, so the placeholders never take a place in the view tree.
    owner->setItemPlaceholders(file.make<KQItemPlaceholderView>(), file.make<KQItemPlaceholderView>());
}

}  // namespace

KQEditorViewController::KQEditorViewController()
    : platform::ViewController(NibName), uuid_(platform::Uuid::generate()), currentAccent_(platform::Color::blackColor())
{
}

KQEditorViewController::~KQEditorViewController()
{
    cleanUp();
}

std::shared_ptr<KQEditorViewController> KQEditorViewController::make()
{
    return std::make_shared<KQEditorViewController>();
}

// Needs a shared pointer that already owns the editor, so it is of no use in the constructor; the
// set-up that hands the editor out therefore waits for prepare.
std::shared_ptr<KQEditorViewController> KQEditorViewController::self()
{
    return sharedAs<KQEditorViewController>();
}

// Life cycle

void KQEditorViewController::loadView()
{
    // The builder is registered once per process; later editors find it by name. It must be there
    // before the base class loads the view.
    if (!platform::InterfaceFile::hasBuilder(NibName))
        platform::InterfaceFile::registerBuilder(NibName, buildEditorInterface);
    platform::ViewController::loadView();
}

void KQEditorViewController::awakeFromNib()
{
    prepare();
}

void KQEditorViewController::prepare()
{
    loadEditorDefaults();
    currentAccent_ = platform::Color::blackColor();
    prepareSelection();

    contentContainerTop_ = std::make_shared<NSView_BackgroundColor>();
    contentContainerTop_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // With no second item the constraint is a fixed height of 20.
    contentContainerTopHeightConstraint_ =
        LayoutConstraint::constraintWithItem(contentContainerTop_, LayoutAttribute::Height, LayoutRelation::Equal,
                                             nullptr, LayoutAttribute::NotAnAttribute, 1.0, 20.0);
    contentContainerTopHeightConstraint_->setActive(true);

    buildTable();
    prepareEditorArea();

    // The helpers of the other subsystems; each is optional.
    outlineStyle_ = std::make_shared<KQOutlineStyle>();
    // Services must be set before the view is first asked for: makers are read here once, and a
    // maker or component that is missing leaves its pointer null.
    const KQEditorServices& services = services_;
    auto editor = self();
    prepareAccessoryBars();
    if (services.makeMenuController)
        menuController_ = services.makeMenuController(editor);
    if (menuController_)
        menuController_->updateMenuBarForDocument();
    if (services.makeQuickStatsController)
        quickStatsController_ = services.makeQuickStatsController(editor);
    if (services.makeCategoriesController)
        categoriesController_ = services.makeCategoriesController(editor);
    prepareCategoryFilter();

    // The first item comes after the table, style and categories, so it finds them when it asks
    // its editor.
    createMasteritem();
    applyHigherLevelUserPreferences();
    if (quickStatsController_)
        quickStatsController_->updateAllStats();
    // Set last, because loading outline data is refused until the editor is ready.
    readyToDisplayEditor_ = true;
}

void KQEditorViewController::buildTable()
{
    auto scrollView = editorScrollView();
    auto table = KQTableView::make(scrollView ? scrollView->bounds() : Rect());
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    table->setUsesAutomaticRowHeights(true);
    table->setRowSizeStyle(platform::TableViewRowSizeStyle::Custom);
    auto column = std::make_shared<platform::TableColumn>(QStringLiteral("outline"));
    column->setTitle(QStringLiteral("Outline"));
    table->addTableColumn(column);
    table->sizeLastColumnToFit();
    table->setColumnAutoresizingStyle(platform::TableViewColumnAutoresizingStyle::ReverseSequentialColumnAutoresizing);
    table->setIntercellSpacing(platform::Size{0, 0});
    table->setStyle(platform::TableViewStyle::Plain);
    editorTableView_ = table;
    // The editor owns the table, so a strong pointer in this callback would keep both alive for
    // good.
    table->setWillLayoutRows([weak = std::weak_ptr<KQEditorViewController>(self())] {
        if (auto editor = weak.lock())
            editor->noteRowHeightsOfTransaction();
    });
    table->setDataSource(self());
    table->setDelegate(self());
    // The title strip's row, so that row updates start from a table that
    // matches the (still empty) display list.
    table->reloadData();
    if (scrollView) {
        scrollView->setDocumentView(table);
        // The table takes the full width of the scroll view, which it has just joined as document
        // view: width times 1 plus 0.
        tableViewWidthConstraint_ =
            LayoutConstraint::constraintWithItem(table, LayoutAttribute::Width, LayoutRelation::Equal, scrollView,
                                                 LayoutAttribute::Width, 1.0, 0.0);
        tableViewWidthConstraint_->setActive(true);
        table->setTableViewWidthConstraint(tableViewWidthConstraint_);
    }
}

KQEditorViewController::ItemPtr KQEditorViewController::makeItem()
{
    auto item = KQItemViewController::make();
    // The editor is set before loadModel, so the item can already reach it while it loads.
    item->setEditor(self());
    item->loadModel();
    return item;
}

void KQEditorViewController::createMasteritem()
{
    auto item = makeItem();
    // The insert operation comes with the editor operations; with undo off
    // it is this very insert inside a transaction.
    beginEditingOutlineOrder();
    // Ending the transaction numbers the item. The reload and layout that follow put its row in
    // place before it is made active.
    insertItemIntoOutline(item, 0);
    endEditingOutlineOrder();
    if (editorTableView_) {
        editorTableView_->reloadData();
        editorTableView_->layoutSubtreeIfNeeded();
    }
    if (!outlineItems_.empty())
        setActiveItem(outlineItems_.front());
}

void KQEditorViewController::loadEditorDefaults()
{
    if (!appPrefsController_)
        appPrefsController_ = std::make_shared<KQAppPrefsController>();
    qint32 zoom = appPrefsController_->getPrefIntForKey(QStringLiteral("editorDefaultZoom"));
    // Before the first-party defaults are written the preference is absent:
    // the text then stays at its normal size instead of vanishing.
    if (zoom <= 0)
        zoom = 100;
    // Rounds the zoom to whole fourteenths: 100 gives 14/14, or 1; 110 gives 15.4, rounded to 15,
    // so about 1.071.
    textSizeZoomfactor_ = float(std::lround(float(zoom) / 100.0f * 14.0f)) / 14.0f;
    showFullscreenClock_ = appPrefsController_->getPrefBoolForKey(QStringLiteral("fullscreenClock"));
    // Called from prepare, this meets an empty outline and only stores the flag.
    showCheckboxes(appPrefsController_->getPrefBoolForKey(QStringLiteral("defaultEnableCheckboxes")));
    showCategoryNameLabel_ = appPrefsController_->getPrefBoolForKey(QStringLiteral("editorShowCategoryNameLabels"));
}

void KQEditorViewController::showCheckboxes(bool show)
{
    // The flag is stored before the items are told, and the loop covers hidden items too, so they
    // are right when they are shown again.
    checkBoxesShown_ = show;
    for (const ItemPtr& item : outlineItems_)
        item->showCheckbox(show);
}

void KQEditorViewController::applyHigherLevelUserPreferences()
{
    if (!appPrefsController_)
        return;
    if (appPrefsController_->getPrefBoolForKey(QStringLiteral("defaultEnableTitlePlaceholder"))) {
        if (outlineDocView_)
            outlineDocView_->layoutSubtreeIfNeeded();
        // The placeholder leaves no undo step. The field is tested afterwards because it exists
        // only once a title has been shown.
        setTitle_RegisterUndo_AcceptEmptyString(platform::localized(QStringLiteral("Add a title")), false, false);
        if (titleTextField_)
            titleTextField_->greyOut_animated(true, false);
    }
    useHighContrastNotes_ = appPrefsController_->getPrefBoolForKey(QStringLiteral("editorHighContrastNotes"));
}

void KQEditorViewController::didBecomeDisplayReady()
{
    // The text is zoomed from 1 to the default once it is on screen.
    const double factor = textSizeZoomfactor_;
    // The default has to be read before this reset, or zoomText would be handed 1 and the
    // preference would be lost.
    textSizeZoomfactor_ = 1.0f;
    zoomText_displayUserInfo(factor, false);
}

void KQEditorViewController::setDocWindow(const std::shared_ptr<platform::Window>& window)
{
    docWindow_ = window;
    // A window without this service is accepted too and just does not follow the system's
    // appearance. The theme below is applied even when the window is null.
    if (auto documentWindow = std::dynamic_pointer_cast<KQDocumentWindowService>(window))
        documentWindow->setSystemAppearance(platform::Appearance::currentDrawingAppearance());
    setDefaultThemeForCurrentAppearance();
    // An item made active before there was a window could not take the focus then, so its text
    // gets it now.
    if (activeItem_ && window) {
        if (auto textView = activeItem_->textView())
            window->makeFirstResponder(std::static_pointer_cast<platform::Responder>(textView));
    }
}

// The mask counts only while it sits directly in the window's content view; one that is kept but
// taken out of the window means no loading.
bool KQEditorViewController::editorIsLoadingData() const
{
    if (!activityIndicatorMaskView_)
        return false;
    auto window = docWindow();
    return window && window->contentView() && activityIndicatorMaskView_->superview() == window->contentView();
}

void KQEditorViewController::invalidateTimers()
{
    if (quickStatsController_)
        quickStatsController_->invalidateTimer();
}

void KQEditorViewController::cleanUp()
{
    // The areas are cleaned up first, while the table and the lists they may refer to are still
    // there.
    cleanUpEditorArea();
    cleanUpSelection();
    cleanUpFiltering();
    cleanUpAccessories();
    readyToDisplayEditor_ = false;
    // The scroll view may keep the table alive longer than the editor, so the table must lose its
    // data source and delegate before it is let go.
    if (editorTableView_) {
        editorTableView_->setDataSource(nullptr);
        editorTableView_->setDelegate(nullptr);
    }
    editorTableView_.reset();
    tableViewWidthConstraint_.reset();
    outlineItems_.clear();
    // Items can outlive the editor's lists. Their slots are cleared before the list is, or they
    // would still claim a place in a list that no longer holds them.
    for (const ItemPtr& item : explicitlyHiddenItems_)
        item->setHiddenListSlot(-1);
    explicitlyHiddenItems_.clear();
    displayItems_.clear();
    selectedItems_.clear();
    previousDisplayItems_.clear();
    document_.reset();
    docWindow_.reset();
    multipleSelectionOrigin_.reset();
    selectionEnd_.reset();
    activeItem_.reset();
    lastHoverItem_.reset();
    menuController_.reset();
    quickStatsController_.reset();
    categoriesController_.reset();
    operationsProxy_.reset();
    contentContainerTop_.reset();
    contentContainerTopHeightConstraint_.reset();
    activityIndicatorMaskView_.reset();
    docWindowDelegate_.reset();
    editorScrollView_.reset();
}

// Answers false for a null operation and while there is no proxy, as after cleanUp; otherwise the
// proxy's answer is passed on.
bool KQEditorViewController::performEditorOperation(const std::shared_ptr<KQEditorOperation>& operation)
{
    return operationsProxy_ && operation ? operationsProxy_->performEditorOperation(operation) : false;
}
