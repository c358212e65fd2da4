/*
 * Builds the whole main menu from one static table. make walks the table, creates a submenu for
 * each top-level row and gives each entry its shortcut, tag and target. It then uses tags to find
 * the entries that need a submenu of their own and attaches those. The recent documents are the
 * part that changes later: a menu delegate rebuilds them whenever the menu asks for an update.
 */
#include "shell/KQMainMenu.h"

#include "platform/core/base/Bundle.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuDelegate.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQMenuController.h"
#include "shell/KQMenuHelperController.h"

using platform::localized;

namespace {

// Single bits, 1 << 20 and 1 << 17, so they can be joined: Command | Shift is 0x120000.
constexpr unsigned long long Command = 0x100000;
constexpr unsigned long long Shift = 0x20000;

// Says who receives an entry's action. Helper and Delegate are the two objects given to make; for
// Chain no target is set, which leaves the receiver open until the action is sent.
enum class Target { Chain, Helper, Delegate };

// One entry of the table: a separator when the title is empty.
struct Entry {
    // The defaults keep the rows short: {"Save", "saveDocument:", "s"} gets Command as its
    // modifier, tag 0 and the target Chain. Fields are filled by position, so a row that names a
    // target has to spell out the modifiers and the tag too.
    const char* title = "";
    const char* action = "";
    const char* key = "";
    unsigned long long modifiers = Command;
    long tag = 0;
    Target target = Target::Chain;
};

// The title is stored untranslated and goes through localized when the menu is built.
struct TopMenu {
    const char* title;
    long tag;
    std::vector<Entry> entries;
};

// Works through its empty title, which make tests before it looks at any other field.
const Entry Separator{};

const std::vector<TopMenu>& table()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Tags need to be unique only among the items of one menu, because lookups go to
    // the top-level item first and then into its submenu: 6 is both the Checkboxes menu and the
    // Full-Screen Clock entry under Window. KQDocumentWindowDelegate also relies on 6, 7, 8 and 9,
    // so a change to those has to be made in both places.
    static const std::vector<TopMenu> menus = {
        {"Kelquor", 20,
         {{"About Kelquor", "pushAboutKelquor:", "", Command, 0, Target::Helper},
          Separator,
          {"Preferences…", "pushPreferences:", ",", Command, 0, Target::Helper},
          {"Home Window", "pushShowOverview:", "", Command, 0, Target::Delegate},
          {"Development Options", "", "", Command, 30},
          Separator,
          {"Quit Kelquor", "terminate:", "q", Command, 0, Target::Delegate}}},
        {"File", 21,
         {{"New Outline", "newDocument:", "n", Command, 0, Target::Delegate},
          {"Open…", "openDocument:", "o", Command, 0, Target::Delegate},
          {"Open Recent", "", "", Command, 40},
          {"Import OPML…", "pushImportOPML:", "", Command, 0, Target::Helper},
          {"Open Drafts Folder", "pushOpenDrafts:", "", Command, 0, Target::Helper},
          {"Development Tools", "", "", Command, 31},
          Separator,
          {"Close", "performClose:", "w", Command, 0, Target::Delegate},
          {"Save", "saveDocument:", "s"},
          {"Save As…", "saveDocumentAs:", "s", Command | Shift},
          {"Revert to Saved", "revertDocumentToSaved:", ""},
          {"Save as Draft", "saveDraft:", ""},
          Separator,
          {"Create Outline from Categories", "createOutlineFromCategories:", ""},
          {"Print…", "printDocument:", "p"},
          Separator,
          {"Export as OPML…", "exportOPML:", ""},
          {"Export as PDF…", "exportPDF:", ""},
          {"Export as RTF…", "exportRTF:", ""},
          {"Export as Text…", "exportTXT:", ""},
          {"Export Images…", "exportImages:", ""},
          {"Send as Mail", "exportPlaintextMail:", ""},
          {"Copy as Plain Text", "clipPlainText:", ""},
          {"Copy as LaTeX", "clipLatex:", ""}}},
        {"Edit", 22,
         {{"Undo", "undo:", "z", Command, 0, Target::Delegate},
          {"Redo", "redo:", "z", Command | Shift, 0, Target::Delegate},
          Separator,
          {"Cut", "cut:", "x"},
          {"Copy", "copy:", "c"},
          {"Paste", "paste:", "v"},
          {"Select All", "selectAll:", "a"},
          Separator,
          {"Find", "toggleSearch:", "f"}}},
        {"Item", 23,
         {{"New Item", "newItem:", ""},
          {"New Item Before", "newItemBefore:", ""},
          {"New Item After Group", "newItemAfterGroup:", ""},
          {"New Subitem", "newSubitem:", ""},
          Separator,
          {"Add to Item…", "addToItem:", ""},
          {"Add Note", "addAndEditNoteToActive:", ""},
          {"Add Image…", "addImageToActive:", ""},
          {"Split Item at Cursor", "splitItemAtCursor:", ""},
          Separator,
          {"Indent", "increaseLayer:", "]"},
          {"Outdent", "decreaseLayer:", "["},
          {"Move Up", "moveSelectedUp:", ""},
          {"Move Down", "moveSelectedDown:", ""},
          {"Group Items", "groupItems:", ""},
          Separator,
          {"Delete Item", "deleteItem:", ""},
          {"Delete Item Group", "deleteItemGroup:", ""},
          Separator,
          {"Edit Title", "setOutlineTitle:", ""}}},
        {"Outline", 24,
         {{"Fold or Unfold Item", "toggleFoldItem:", "."},
          {"Fold to Level…", "pushFoldDownToLayer:", ""},
          {"Fold to Level of Active Item", "pushFoldDownToLayerOfActive:", ""},
          {"Fold Everything", "foldEverything:", ""},
          {"Unfold Everything", "unfoldEverything:", ""},
          {"Hoist Item", "toggleHoistItem:", ""},
          Separator,
          {"Select Parent Item", "setParentItemActive:", ""},
          {"Select Root Item", "setRootItemActive:", ""},
          {"Select Item Group", "selectItemGroup:", ""},
          {"Select Parent Group", "selectParentItemGroup:", ""},
          {"Select Root Group", "selectRootItemGroup:", ""},
          Separator,
          {"Configure Statistics…", "configureStats:", ""},
          {"Restore Default Statistics", "restoreDefaultStats:", ""},
          {"Reset Working Time", "resetWorkingTime:", ""},
          Separator,
          {"Show Developer Command Field", "showDevelopmentInterface:", ""}}},
        {"Categories", 5,
         {{"Edit Categories…", "editCategories:", ""},
          {"Filter by Category", "", "", Command, 600},
          Separator,
          {"Remove Categories from All Items", "removeCategoriesFromAll:", ""},
          {"Delete All Categories…", "deleteAllCategories:", ""}}},
        {"Checkboxes", 6,
         {{"Show Checkboxes", "toggleCheckboxes:", "", Command, 7},
          {"Check or Uncheck Item", "toggleCheckbox:", "k", Command, 0},
          {"Uncheck All Items", "uncheckAllItems:", "", Command, 8},
          {"Delete Checked Items", "deleteCheckedItems:", "", Command, 9}}},
        {"View", 10,
         {{"Zoom In", "pushTextZoomBigger:", "+"},
          {"Zoom Out", "pushTextZoomSmaller:", "-"},
          Separator,
          {"Hide Item Indicators", "", "", Command, 11}}},
        {"Window", 3,
         {{"Float on Top", "toggleFloatOnTop:", "", Command, 4},
          {"Translucent", "toggleTranslucency:", "", Command, 5},
          {"Full-Screen Clock", "toggleFullscreenClock:", "", Command, 6}}},
        {"Help", 25,
         {{"Getting Started", "pushHelp:", "", Command, 0, Target::Helper},
          {"User's Guide", "pushUsersGuide:", "", Command, 0, Target::Helper},
          {"Support", "pushSupport:", "", Command, 0, Target::Helper},
          {"Kelquor Website", "pushWebsite:", "", Command, 0, Target::Helper}}},
    };
    return menus;
}

// The hide-indicators entries: from level 0 to 9, and never.
std::shared_ptr<platform::Menu> hideIndicatorsSubmenu()
{
    auto submenu = platform::Menu::make(localized(QStringLiteral("Hide Item Indicators")));
    for (long level = 0; level <= 9; ++level) {
        // The number is put in after translation, so a translated title must keep the %1, though
        // it may move it.
        auto entry = platform::MenuItem::make(localized(QStringLiteral("From Level %1")).arg(level),
                                              QStringLiteral("selectHideItemIndicatorsCondition:"));
        // All the entries share one action, and the tag tells them apart: level 3 has the base tag
        // plus 3, so the level can be had back by subtraction. The ten tags from base to base + 9
        // are taken by this loop.
        entry->setTag(KQMenuController::HideIndicatorsBaseTag + level);
        submenu->addItem(entry);
    }
    auto never = platform::MenuItem::make(localized(QStringLiteral("Never")),
                                          QStringLiteral("selectHideItemIndicatorsCondition:"));
    // Never is not a level, so it has a tag of its own instead of a place in the base range.
    never->setTag(KQMenuController::HideIndicatorsNeverTag);
    submenu->addItem(never);
    return submenu;
}

class OpenRecentDelegate : public platform::MenuDelegate {
public:
    void menuNeedsUpdate(platform::Menu* menu) override
    {
        // The message brings a raw pointer, while the update takes a shared one. shared_from_this
        // works only for a menu that a shared pointer already owns, as those from Menu::make are.
        if (menu)
            KQMainMenu::updateOpenRecentMenu(std::dynamic_pointer_cast<platform::Menu>(menu->shared_from_this()));
    }
};

}  // namespace

void KQMainMenu::updateOpenRecentMenu(const std::shared_ptr<platform::Menu>& menu)
{
    if (!menu)
        return;
    // The list is rebuilt from nothing each time, so repeated updates leave no duplicates. With no
    // recent documents, just the separator and Clear Menu remain.
    menu->removeAllItems();
    for (const platform::Url& url : platform::DocumentController::sharedDocumentController()->recentDocumentURLs()) {
        auto entry = platform::MenuItem::make(url.lastPathComponent(), QStringLiteral("openRecentDocument:"));
        // The title shows only the last part of the address, so the entry carries the full address
        // to identify the document.
        entry->setRepresentedValue(platform::Value(url.absoluteString()));
        // Tells apart files of the same name: /a/plan.opml and /b/plan.opml both appear as
        // plan.opml.
        entry->setToolTip(url.path());
        menu->addItem(entry);
    }
    menu->addItem(platform::MenuItem::separatorItem());
    menu->addItem(platform::MenuItem::make(localized(QStringLiteral("Clear Menu")), QStringLiteral("clearRecentDocuments:")));
}

std::shared_ptr<platform::Menu> KQMainMenu::make(const std::shared_ptr<KQMenuHelperController>& helper,
                                                 const std::shared_ptr<KQApplicationDelegate>& delegate)
{
    // A single delegate without state serves every menu made here. Being static, it outlives this
    // call and stays available for later updates.
    static const auto recentDelegate = std::make_shared<OpenRecentDelegate>();
    auto main = platform::Menu::make(platform::Bundle::main().name());
    for (const TopMenu& top : table()) {
        auto submenu = platform::Menu::make(localized(QString::fromUtf8(top.title)));
        for (const Entry& e : top.entries) {
            // Tests the first character, so an empty title means a separator; its remaining fields
            // are ignored.
            if (!*e.title) {
                submenu->addItem(platform::MenuItem::separatorItem());
                continue;
            }
            auto item = platform::MenuItem::make(localized(QString::fromUtf8(e.title)), QString::fromLatin1(e.action),
                                                 QString::fromLatin1(e.key));
            // The mask is set for entries without a key as well, where there is no key for it to
            // combine with.
            item->setKeyEquivalentModifierMask(e.modifiers);
            item->setTag(e.tag);
            // Chain has no branch here, so Save is left without a target, while New Outline goes
            // to the delegate and Preferences to the helper.
            if (e.target == Target::Helper)
                item->setTarget(helper);
            else if (e.target == Target::Delegate)
                item->setTarget(delegate);
            submenu->addItem(item);
        }
        // The title is taken from the submenu, where it is already translated.
        auto topItem = platform::MenuItem::make(submenu->title());
        topItem->setTag(top.tag);
        topItem->setSubmenu(submenu);
        main->addItem(topItem);
    }
    // The special submenus are attached after the loop because their entries can be found by tag
    // only once they are in the menu. If a tag is missing from the table, that step is skipped
    // without a message.
    if (auto view = main->itemWithTag(10))
        if (auto entry = view->submenu()->itemWithTag(11))
            entry->setSubmenu(hideIndicatorsSubmenu());
    if (auto categories = main->itemWithTag(5))
        if (auto entry = categories->submenu()->itemWithTag(600)) {
            // Starts out empty, and the entry is disabled because there is no category to choose
            // yet.
            entry->setSubmenu(platform::Menu::make(entry->title()));
            entry->setEnabled(false);
        }
    if (auto file = main->itemWithTag(21))
        if (auto entry = file->submenu()->itemWithTag(40)) {
            auto recent = platform::Menu::make(entry->title());
            // The delegate refreshes the list whenever the menu asks for an update.
            recent->setDelegate(recentDelegate);
            entry->setSubmenu(recent);
            // Filled once straight away, so that the menu has its entries even before the first
            // update request.
            updateOpenRecentMenu(recent);
        }
    return main;
}
