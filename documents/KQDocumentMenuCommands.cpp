// The document's outline commands from the main menu. The document adds
// little of its own: some commands first end the category filter, one asks
// before it deletes. A command the editor does not offer yet is sent to the
// editor by its own name, so it does nothing until the editor handles it.
#include "documents/KQDocument.h"

#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQQuickStatsViewController.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQEditorExporter.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQCategoryFilterService.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQNotificationsService.h"
#include "editor/KQMenuService.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Value.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/views/ActionTable.h"

#include <algorithm>

using platform::ObjectPtr;

namespace {

// The commands need the view controller behind the document's editor. The cast gives null when
// there is no editor or it is of another kind, so the commands here check the result or hand it to
// a helper that does.
std::shared_ptr<KQEditorViewController> editorOf(const KQDocument& document)
{
    auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document.editor());
    return adapter ? adapter->editorViewController() : nullptr;
}

// A null editor or a controller of another class gives null, so a command can chain this onto
// editorOf and test just the final pointer.
std::shared_ptr<KQCategoriesViewController> categoriesOf(const std::shared_ptr<KQEditorViewController>& editor)
{
    return editor ? std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController()) : nullptr;
}

std::shared_ptr<KQQuickStatsViewController> statsOf(const std::shared_ptr<KQEditorViewController>& editor)
{
    return editor ? std::dynamic_pointer_cast<KQQuickStatsViewController>(editor->quickStatsController()) : nullptr;
}

// Ends an active category filter before a command that must see every item.
void filterOffFirst(const std::shared_ptr<KQEditorViewController>& editor)
{
    // The flag is read on each call, so a second call after the filter has ended does nothing. A
    // null editor is accepted, which lets callers run this before their own check.
    if (editor && editor->categoryFilterActive())
        editor->categoryFilterController()->disableCategoryFilter();
}

// Folds the outline down to a level, or unfolds every group, undoably: the
// editor's fold-to-level operation.
void blinkInformation(const std::shared_ptr<KQEditorViewController>& editor, const QString& first, const QString& second)
{
    // Shows a message of two lines. The parts are translated separately and then joined by a line
    // break, so "Everything" and "folded" are two entries for the translator. Without an editor or
    // a notifications queue the message is dropped.
    if (auto queue = editor ? editor->notificationsQueueController() : nullptr)
        queue->scheduleBlinkInformation(platform::localized(first) + QLatin1Char('\n') + platform::localized(second), 0);
}

// A command of the editor that it does not offer yet.
void forward(const std::shared_ptr<KQEditorViewController>& editor, const char* selector, const ObjectPtr& sender = {})
{
    // The selector is a plain string that the compiler can't check. The names sent this way have
    // no trailing colon, unlike the names in menuCommandsActionTable. The callers here leave the
    // sender empty, so the menu item that was chosen is not passed on.
    if (editor)
        editor->tryToPerform(QString::fromLatin1(selector), sender);
}

}  // namespace

// ---- items ----

void KQDocument::addToItem(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        if (auto item = editor->activeItem())
            item->pushaddAndEditNote(nullptr);
}

void KQDocument::addAndEditNoteToActive(const ObjectPtr&) { forward(editorOf(*this), "addNoteToActiveItem"); }
void KQDocument::addImageToActive(const ObjectPtr&) { forward(editorOf(*this), "addImageFileToActiveItem"); }

void KQDocument::newItem(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->addItemAfterActive();
}

void KQDocument::newItemAfterGroup(const ObjectPtr&) { forward(editorOf(*this), "addItemAfterActiveGroup"); }
void KQDocument::newItemBefore(const ObjectPtr&) { forward(editorOf(*this), "addItemBeforeActive"); }
void KQDocument::newSubitem(const ObjectPtr&) { forward(editorOf(*this), "addSubitemForActive"); }

void KQDocument::deleteItem(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->deleteSelected();
}

void KQDocument::deleteItemGroup(const ObjectPtr&) { forward(editorOf(*this), "deleteActiveGroup"); }
// Through the editor's level shift of what a command works on: the active
// item (with its folded subitems) unless several items are selected.
void KQDocument::increaseLayer(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->shiftLayerOfSelected(true);
}

void KQDocument::decreaseLayer(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->shiftLayerOfSelected(false);
}

void KQDocument::groupItems(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->groupSelectedItems();
}

void KQDocument::moveSelectedUp(const ObjectPtr&)
{
    // The argument asks whether to move down, so false means up; moveSelectedDown passes true to
    // the same method.
    if (auto editor = editorOf(*this))
        editor->moveSelectedInDirectionDown(false);
}

void KQDocument::moveSelectedDown(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->moveSelectedInDirectionDown(true);
}

void KQDocument::splitItemAtCursor(const ObjectPtr&) { forward(editorOf(*this), "splitActiveItemAtCursor"); }

void KQDocument::toggleCheckbox(const ObjectPtr& sender)
{
    auto editor = editorOf(*this);
    if (!editor)
        return;
    // Hidden check boxes are shown first. As checkBoxesShown is false at this point, the flip in
    // toggleCheckboxes turns them on. The command then goes on to press the item's box, so one
    // call both shows the boxes and changes the item.
    if (!editor->checkBoxesShown())
        toggleCheckboxes(sender);
    // When this gives null, the boxes stay shown and no item changes.
    if (auto item = editor->effectiveActiveItem())
        item->pushCheckbox(nullptr);
}

void KQDocument::toggleHoistItem(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->toggleHoist(editor->activeItem());
}

void KQDocument::toggleFoldItem(const ObjectPtr&)
{
    auto editor = editorOf(*this);
    if (!editor)
        return;
    // The filter ends before the active item is looked up, so that the item, its index and the
    // subitem check below all refer to the unfiltered outline.
    if (editor->categoryFilterActive()) {
        editor->disableCategoryFilterAndHighlightActiveItem();
        // A fallback for the call above: it reads the flag again and acts only if the filter is
        // still on.
        filterOffFirst(editor);
    }
    auto item = editor->effectiveActiveItem();
    if (!item)
        return;
    // Folding works by position, so the item is turned into its index. An item without subitems
    // has nothing to fold and is left alone. The flag passed as true registers the step for undo.
    const int index = item->index();
    if (editor->itemsFetcher() && editor->itemsFetcher()->checkSubitemsOfIndex(index))
        editor->toggleSubitemsOfIndex_registerUndo(index, true);
}

void KQDocument::toggleSearch(const ObjectPtr&) { forward(editorOf(*this), "toggleSearch"); }

void KQDocument::setOutlineTitle(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->editTitle();
}

void KQDocument::toggleFoldingSelectionView(const ObjectPtr&) {}
void KQDocument::toggleLockItemGroup(const ObjectPtr&) {}

// ---- folding, moving the active item, selecting ----

void KQDocument::pushFoldDownToLayer(const ObjectPtr&) { forward(editorOf(*this), "pushFoldDownToLayer"); }

void KQDocument::pushFoldDownToLayerOfActive(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->pushFoldDownToLayerOfActive();
}

void KQDocument::foldEverything(const ObjectPtr&)
{
    auto editor = editorOf(*this);
    // The filter goes first so that the fold covers every item and not just the filtered ones. The
    // helpers before and after accept a null editor; the fold itself needs the check.
    filterOffFirst(editor);
    if (editor)
        editor->foldEverything();
    // Sent without looking at what the fold changed, so an outline that was folded already gets
    // the message too.
    blinkInformation(editor, QStringLiteral("Everything"), QStringLiteral("folded"));
}

void KQDocument::unfoldEverything(const ObjectPtr&)
{
    auto editor = editorOf(*this);
    // The same steps in the same order as foldEverything, for the same reason.
    filterOffFirst(editor);
    if (editor)
        editor->unfoldEverything();
    blinkInformation(editor, QStringLiteral("Everything"), QStringLiteral("unfolded"));
}

void KQDocument::setParentItemActive(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->setParentItemActive();
}

void KQDocument::setRootItemActive(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->setRootItemActive();
}

void KQDocument::selectItemGroup(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->selectCurrentGroup();
}

void KQDocument::selectParentItemGroup(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->selectCurrentParentsGroup();
}

void KQDocument::selectRootItemGroup(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->selectCurrentRootGroup();
}

void KQDocument::selectAll(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->selectAllItems();
}

// ---- view ----

void KQDocument::selectHideItemIndicatorsCondition(const ObjectPtr& sender)
{
    auto editor = editorOf(*this);
    // The sender matters here, because its tag says which menu entry was chosen and
    // hideIndicatorsLevelForTag turns that tag into a level. A sender that is not a menu item is
    // ignored.
    auto item = std::dynamic_pointer_cast<platform::MenuItem>(sender);
    if (!editor || !item || !editor->outlineStyle())
        return;
    editor->outlineStyle()->setHideIndicatorsFromLevel(hideIndicatorsLevelForTag(item->tag()));
    // The full update includes the hide-indicators submenu.
    if (auto menu = editor->menuController())
        menu->updateMenuBarForDocument();
}

void KQDocument::toggleCheckboxes(const ObjectPtr&)
{
    auto editor = editorOf(*this);
    if (!editor)
        return;
    // Flips the editor's present state, so no second flag has to be kept in step here. The menu
    // bar is updated last, once the new state is in place.
    editor->showCheckboxes(!editor->checkBoxesShown());
    forward(editor, "askForCheckedStat");
    if (auto menu = editor->menuController())
        menu->updateMenuBarForDocument();
}

void KQDocument::uncheckAllItems(const ObjectPtr&) { forward(editorOf(*this), "uncheckAllItems"); }
void KQDocument::deleteCheckedItems(const ObjectPtr&) { forward(editorOf(*this), "deleteCheckedItems"); }

// The editor zooms to the factor textZoomBigger or textZoomSmaller gives
// and tells the new text size.
void KQDocument::pushTextZoomBigger(const ObjectPtr&)
{
    // The new factor is worked out from the editor's current one, so repeated calls build on each
    // other. True asks for the message about the new size; the slider in the settings sheets
    // passes false.
    if (auto editor = editorOf(*this))
        editor->zoomText_displayUserInfo(textZoomBigger(editor->textSizeZoomfactor()), true);
}

void KQDocument::pushTextZoomSmaller(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->zoomText_displayUserInfo(textZoomSmaller(editor->textSizeZoomfactor()), true);
}

// ---- statistics and categories ----

void KQDocument::configureStats(const ObjectPtr&)
{
    // A missing editor and a missing statistics controller both end in this one null test. The
    // next two commands rely on the same chain.
    if (auto stats = statsOf(editorOf(*this)))
        stats->pushConfigureStats(nullptr);
}

void KQDocument::restoreDefaultStats(const ObjectPtr&)
{
    if (auto stats = statsOf(editorOf(*this)))
        stats->restoreDefaultStats();
}

void KQDocument::resetWorkingTime(const ObjectPtr&)
{
    if (auto stats = statsOf(editorOf(*this)))
        stats->resetWorkingTime();
}

void KQDocument::editCategories(const ObjectPtr&)
{
    if (auto categories = categoriesOf(editorOf(*this)))
        categories->pushEditCategories(nullptr);
}

void KQDocument::deleteAllCategories(const ObjectPtr&)
{
    using platform::localized;
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Warning);
    alert.setMessageText(localized(QStringLiteral("Delete all Categories")));
    alert.setInformativeText(localized(QStringLiteral("Do you want to delete all Categories and remove them from all items?")));
    // The order of the buttons decides the answer: the one that keeps the categories is added
    // first, so deleting is SecondButtonReturn. Swapping these two lines without changing the test
    // below would delete on the wrong button.
    alert.addButtonWithTitle(localized(QStringLiteral("Don't delete")));
    alert.addButtonWithTitle(localized(QStringLiteral("Delete all Categories")));
    const long answer = alert.runModal();
    auto editor = editorOf(*this);
    if (answer == platform::Alert::SecondButtonReturn) {
        // The filter is ended while the categories it works with still exist.
        filterOffFirst(editor);
        if (auto categories = categoriesOf(editor))
            categories->removeAllCategories();
    }
    // Sent for either answer, so it also runs when nothing was deleted.
    forward(editor, "updateAllItemTouchbars");
}

void KQDocument::removeCategoriesFromAll(const ObjectPtr&)
{
    auto editor = editorOf(*this);
    // Runs without asking, unlike deleteAllCategories. The filter goes first here too, because the
    // items it picks by category are about to lose theirs.
    filterOffFirst(editor);
    if (auto categories = categoriesOf(editor))
        categories->removeAllCategoriesFromAllItems();
}

void KQDocument::createOutlineFromCategories(const ObjectPtr&)
{
    if (auto editor = editorOf(*this)) {
        // The exporter is made for this one run. It gets its editor and document beforehand, since
        // the call that does the work takes no arguments.
        auto exporter = KQEditorExporter::initWithEditor(editor);
        exporter->setDocumentSource(sharedAs<KQDocument>());
        exporter->createOutlineFromCategories();
    }
}

void KQDocument::showDevelopmentInterface(const ObjectPtr&)
{
    if (auto editor = editorOf(*this))
        editor->showDevelopmentInterface();
}

QString KQDocument::urlEncode(const QString& string)
{
    // Works on a copy, so the caller's string is unchanged. Just the ampersand is replaced: "Q&A
    // 1" gives "Q%26A 1", with the space kept, and a "%26" that is already there stays as it is.
    QString encoded = string;
    return encoded.replace(u'&', QStringLiteral("%26"));
}

const platform::ActionTable& KQDocument::menuCommandsActionTable() const
{
    // Built on the first call and then shared by the documents. It sits in the middle of a chain:
    // actionTable points here, and this points to exportsActionTable. The address stays valid
    // because that table is static as well. A command must be listed under the exact name its menu
    // item sends, colon included.
    static const platform::ActionTable table = platform::ActionTable::of<KQDocument>(
        &exportsActionTable(),
        {{"addToItem:", &KQDocument::addToItem},
         {"addAndEditNoteToActive:", &KQDocument::addAndEditNoteToActive},
         {"addImageToActive:", &KQDocument::addImageToActive},
         {"newItem:", &KQDocument::newItem},
         {"newItemAfterGroup:", &KQDocument::newItemAfterGroup},
         {"newItemBefore:", &KQDocument::newItemBefore},
         {"newSubitem:", &KQDocument::newSubitem},
         {"deleteItem:", &KQDocument::deleteItem},
         {"deleteItemGroup:", &KQDocument::deleteItemGroup},
         {"increaseLayer:", &KQDocument::increaseLayer},
         {"decreaseLayer:", &KQDocument::decreaseLayer},
         {"groupItems:", &KQDocument::groupItems},
         {"moveSelectedUp:", &KQDocument::moveSelectedUp},
         {"moveSelectedDown:", &KQDocument::moveSelectedDown},
         {"splitItemAtCursor:", &KQDocument::splitItemAtCursor},
         {"toggleCheckbox:", &KQDocument::toggleCheckbox},
         {"toggleHoistItem:", &KQDocument::toggleHoistItem},
         {"toggleFoldItem:", &KQDocument::toggleFoldItem},
         {"toggleSearch:", &KQDocument::toggleSearch},
         {"setOutlineTitle:", &KQDocument::setOutlineTitle},
         {"toggleFoldingSelectionView:", &KQDocument::toggleFoldingSelectionView},
         {"toggleLockItemGroup:", &KQDocument::toggleLockItemGroup},
         {"pushFoldDownToLayer:", &KQDocument::pushFoldDownToLayer},
         {"pushFoldDownToLayerOfActive:", &KQDocument::pushFoldDownToLayerOfActive},
         {"foldEverything:", &KQDocument::foldEverything},
         {"unfoldEverything:", &KQDocument::unfoldEverything},
         {"setParentItemActive:", &KQDocument::setParentItemActive},
         {"setRootItemActive:", &KQDocument::setRootItemActive},
         {"selectItemGroup:", &KQDocument::selectItemGroup},
         {"selectParentItemGroup:", &KQDocument::selectParentItemGroup},
         {"selectRootItemGroup:", &KQDocument::selectRootItemGroup},
         {"selectAll:", &KQDocument::selectAll},
         {"selectHideItemIndicatorsCondition:", &KQDocument::selectHideItemIndicatorsCondition},
         {"toggleCheckboxes:", &KQDocument::toggleCheckboxes},
         {"uncheckAllItems:", &KQDocument::uncheckAllItems},
         {"deleteCheckedItems:", &KQDocument::deleteCheckedItems},
         {"pushTextZoomBigger:", &KQDocument::pushTextZoomBigger},
         {"pushTextZoomSmaller:", &KQDocument::pushTextZoomSmaller},
         {"configureStats:", &KQDocument::configureStats},
         {"restoreDefaultStats:", &KQDocument::restoreDefaultStats},
         {"resetWorkingTime:", &KQDocument::resetWorkingTime},
         {"editCategories:", &KQDocument::editCategories},
         {"deleteAllCategories:", &KQDocument::deleteAllCategories},
         {"removeCategoriesFromAll:", &KQDocument::removeCategoriesFromAll},
         {"createOutlineFromCategories:", &KQDocument::createOutlineFromCategories},
         {"showDevelopmentInterface:", &KQDocument::showDevelopmentInterface}});
    return table;
}
