/*
 * Reads the state of one editor and writes it into menu entries: checkmarks, enabled flags and
 * rebuilt submenus. updateMenuBarForDocument is the pass over the main menu and runs both submenu
 * updates itself, while prepareAddToItemMenu refills a popup and has to run before it shows. The
 * editor is held weakly, and the categories controller and the filter are looked up through it on
 * each call, so a missing one leads to an early return or an unchecked entry. Clicks on filter
 * entries come back through the action table and go on to the filter.
 */
#include "shell/KQMenuController.h"

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQCategoryFilterController.h"
#include "documents/KQManagedWindow.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQColorHelper.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Window.h"

using platform::ControlStateValue::Off;
using platform::ControlStateValue::On;
using platform::localized;

namespace {

constexpr unsigned long long CommandKey = 0x100000;
constexpr unsigned long long OptionKey = 0x80000;

long stateFor(bool on)
{
    return on ? On : Off;
}

platform::Image previewOfColorId(const KQCategoriesViewController& categories, const platform::Value& colorId)
{
    return KQColorHelper::colorPreviewImageForColor(categories.categoryColorForId(colorId));
}

}  // namespace

// The controller keeps a weak reference, so it does not prolong the editor's life; each method has
// to take editor() anew and test it.
std::shared_ptr<KQMenuController> KQMenuController::initWithEditor(const std::shared_ptr<KQEditorViewController>& editor)
{
    auto controller = std::make_shared<KQMenuController>();
    controller->editor_ = editor;
    return controller;
}

// Gives null as soon as one step fails: no main menu, no top-level item with menuTag, no submenu
// under it, or no entry with itemTag. Callers test the result and skip that entry.
std::shared_ptr<platform::MenuItem> KQMenuController::mainMenuItem(long menuTag, long itemTag)
{
    auto main = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    if (!main)
        return nullptr;
    auto top = main->itemWithTag(menuTag);
    if (!top || !top->submenu())
        return nullptr;
    return top->submenu()->itemWithTag(itemTag);
}

std::shared_ptr<KQCategoriesViewController> KQMenuController::categories() const
{
    auto ed = editor();
    return ed ? std::dynamic_pointer_cast<KQCategoriesViewController>(ed->categoriesController()) : nullptr;
}

// Follows the chain editor, categories controller, categories editor, filter; one missing link
// gives null.
std::shared_ptr<KQCategoryFilterController> KQMenuController::filter() const
{
    auto cats = categories();
    auto catsEditor = cats ? cats->editor() : nullptr;
    return catsEditor ? catsEditor->categoryFilterController() : nullptr;
}

// ---- the main menu ----

void KQMenuController::updateMenuBarForDocument()
{
    auto ed = editor();
    if (!ed)
        return;
    updateHideIndicatorsSubmenu();

    const bool shown = ed->checkBoxesShown();
    auto main = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    // With automatic enabling left on, the menu could overrule the setEnabled calls below, so it
    // is switched off first.
    if (auto checkboxes = main ? main->itemWithTag(6) : nullptr; checkboxes && checkboxes->submenu())
        checkboxes->submenu()->setAutoenablesItems(false);
    if (auto item = mainMenuItem(6, 7)) {
        item->setState(stateFor(shown));
        item->setEnabled(true);
    }
    // These two entries are usable only while checkboxes are shown; the toggle, tag 7, stays
    // enabled so they can be shown again.
    for (long tag : {9L, 8L})
        if (auto item = mainMenuItem(6, tag))
            item->setEnabled(shown);

    if (auto item = mainMenuItem(3, 4))
        item->setState(stateFor(ed->windowFloatsOnTop()));
    if (auto item = mainMenuItem(3, 5)) {
        // A document window of another class, or none at all, casts to null and leaves the entry
        // unchecked.
        auto window = std::dynamic_pointer_cast<KQManagedWindow>(ed->docWindow());
        item->setState(stateFor(window && window->isTransparent()));
    }
    if (auto item = mainMenuItem(3, 6))
        item->setState(stateFor(ed->showFullscreenClock()));

    updateCategoriesFilterSubmenu();
}

void KQMenuController::updateHideIndicatorsSubmenu()
{
    auto ed = editor();
    auto item = mainMenuItem(10, 11);
    if (!ed || !item || !item->submenu())
        return;
    const auto& submenu = item->submenu();
    // All marks are cleared before the style is looked at, so at most one level is checked
    // afterwards, and none when the document has no outline style.
    for (const auto& entry : submenu->itemArray())
        entry->setState(Off);
    const auto style = ed->outlineStyle();
    if (!style)
        return;
    const quint32 level = style->hideIndicatorsFromLevel();
    // The level is encoded in the tag: level 3 gives 113 and level 9999 gives 10109, still far
    // below the Never tag. A level above 9999 counts as never hiding.
    const long tag = level <= 9999 ? HideIndicatorsBaseTag + long(level) : HideIndicatorsNeverTag;
    if (auto entry = submenu->itemWithTag(tag))
        entry->setState(On);
}

void KQMenuController::updateCategoriesFilterSubmenu()
{
    auto item = mainMenuItem(5, 600);
    if (!item)
        return;
    // The submenu is created on the first call and reused later; emptying it below keeps entries
    // from piling up with each update.
    if (!item->submenu())
        item->setSubmenu(platform::Menu::make(item->title()));
    const auto submenu = item->submenu();
    submenu->removeAllItems();
    auto cats = categories();
    const int count = cats ? cats->numberOfCategories() : 0;
    // The filter entries name this controller as their target, so their actions come here instead
    // of going along the responder chain.
    auto self = sharedAs<platform::Responder>();
    if (count < 1) {
        item->setEnabled(false);
    } else {
        auto filterController = filter();
        for (int i = 0; i < count; ++i) {
            auto entry = platform::MenuItem::make(cats->nameForCategoryId(i).value_or(QString()),
                                                  QStringLiteral("pushShowCategoryFilter:"));
            entry->setTarget(self);
            if (auto record = cats->getCategoryByNumber(unsigned(i)))
                entry->setImage(previewOfColorId(*cats, record->value(QStringLiteral("colorId"))));
            // Single digits reach only nine categories: index 0 gets Command-Option-1, index 8
            // gets Command-Option-9, and index 9 onwards has no shortcut.
            if (i < 9) {
                entry->setKeyEquivalent(QString::number(i + 1));
                entry->setKeyEquivalentModifierMask(CommandKey | OptionKey);
            }
            entry->setState(stateFor(filterController && filterController->categoryActiveInFilterById(i)));
            submenu->addItem(entry);
        }
        // Needed because an earlier update without categories may have disabled the item.
        item->setEnabled(true);
    }
    // Added outside the branch, so the submenu holds the invert entry even when there are no
    // categories.
    submenu->addItem(platform::MenuItem::separatorItem());
    auto invert = platform::MenuItem::make(localized(QStringLiteral("Invert Filter")), QStringLiteral("pushInvertFilter"));
    invert->setTarget(self);
    submenu->addItem(invert);
}

void KQMenuController::pushShowCategoryFilter(const platform::ObjectPtr& sender)
{
    // A sender that is not a menu item arrives at the filter as null.
    if (auto f = filter())
        f->pushShowCategoryFilter(std::dynamic_pointer_cast<platform::MenuItem>(sender));
}

void KQMenuController::pushInvertFilter()
{
    if (auto f = filter())
        f->pushInvertFilter();
}

// ---- the add-to-item menu ----

void KQMenuController::prepareAddToItemMenu()
{
    if (auto ed = editor())
        prepareAddToItemMenu(ed->addToItemMenu());
}

void KQMenuController::prepareAddToItemMenu(const std::shared_ptr<platform::Menu>& menu)
{
    auto ed = editor();
    if (!ed || !menu)
        return;
    // Done before the active item is read below, so the category mark reflects the selection as it
    // stands afterwards.
    ed->removeMultipleSelection();

    // The "show checkboxes" entry is made again when an earlier showing
    // removed it, so hiding the checkboxes offers it once more.
    if (!menu->itemWithTag(ShowCheckboxesTag) && !ed->checkBoxesShown()) {
        auto entry = platform::MenuItem::make(localized(QStringLiteral("Show Checkboxes")));
        entry->setTag(ShowCheckboxesTag);
        // The entry goes right after the note entry: found at index 0, it is inserted at 1.
        // Without a note entry the index is negative and the new entry goes to the top.
        const long noteIndex = menu->indexOfItemWithTag(AddNoteTag);
        menu->insertItem_atIndex(entry, noteIndex < 0 ? 0 : noteIndex + 1);
    }
    for (const auto& [tag, action] : {std::pair{AddNoteTag, "addNoteToActiveItem"},
                                      std::pair{ShowCheckboxesTag, "enableCheckboxes"},
                                      std::pair{AddImageTag, "addImageFileToActiveItem"}})
        if (auto entry = menu->itemWithTag(tag)) {
            entry->setAction(QString::fromLatin1(action));
            // A null target sends the action along the responder chain.
            entry->setTarget(nullptr);
        }
    // The loop runs over a copy, since removeItem changes the menu's own array. Entries from an
    // earlier showing, separators included, are dropped, and only the fixed ones stay. The
    // checkbox entry counts as fixed only while checkboxes are hidden.
    for (const auto& entry : std::vector(menu->itemArray())) {
        const long tag = entry->tag();
        const bool fixed = tag == AddNoteTag || tag == AddImageTag || (tag == ShowCheckboxesTag && !ed->checkBoxesShown());
        if (!fixed)
            menu->removeItem(entry);
    }
    menu->addItem(platform::MenuItem::separatorItem());

    auto cats = categories();
    const platform::Array records = cats ? cats->categoriesArray() : platform::Array();
    if (!records.isEmpty()) {
        auto active = ed->effectiveActiveItem();
        // -1 means no category. It also stands in when there is no active item, so "No Category"
        // is checked in that case too.
        const int current = active ? active->getCategory() : -1;
        for (qsizetype k = 0; k < records.size(); ++k) {
            const platform::Dictionary record = records.at(k).dictionary();
            auto entry = platform::MenuItem::make(record.value(QStringLiteral("name")).string(),
                                                  QStringLiteral("addCategory:"), QString::number(k + 1));
            entry->setImage(previewOfColorId(*cats, record.value(QStringLiteral("colorId"))));
            // An item's category is the position in the records array, while the key shown is one
            // higher: category 0 has key 1. Key 0 is thereby free for "No Category".
            entry->setState(stateFor(current == int(k)));
            menu->addItem(entry);
        }
        auto none = platform::MenuItem::make(localized(QStringLiteral("No Category")), QStringLiteral("addCategory:"),
                                             QStringLiteral("0"));
        none->setState(stateFor(current == -1));
        menu->addItem(none);
        menu->addItem(platform::MenuItem::separatorItem());
    }
    menu->addItem(platform::MenuItem::make(localized(QStringLiteral("New Category")), QStringLiteral("showCategoryUI")));
}

const platform::ActionTable& KQMenuController::actionTable() const
{
    // Built once and shared by all instances; the superclass table is passed along as the parent.
    // The names must match the action strings given to the entries above, colon included.
    static const platform::ActionTable table = platform::ActionTable::of<KQMenuController>(
        &platform::Responder::actionTable(), {{"pushShowCategoryFilter:", &KQMenuController::pushShowCategoryFilter},
                                              {"pushInvertFilter", &KQMenuController::pushInvertFilter}});
    return table;
}
