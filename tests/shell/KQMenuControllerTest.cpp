/*
 * Opens a real outline document under an installed main menu and checks what the menu code does
 * with it: which entries it builds, ticks and enables, which panels and alerts it raises, and
 * which object takes a command. Fixture tests change the editor or call its menu controller, then
 * find entries by tag in the application-wide menu. The helper tests at file level need no
 * document and watch the outcome through the shared workspace and interaction broker. Answers for
 * those two have to be set before the call that asks for them.
 */
#include "accessories/KQCategoriesViewController.h"
#include "foundation/KQOutlineStyle.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/runtime/RunLoop.h"
#include "tests/support/TestEnvironment.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/workspace/Workspace.h"
#include "shell/KQMainMenu.h"
#include "shell/KQMenuController.h"
#include "shell/KQMenuHelperController.h"
#include "tests/shell/ShellFixture.h"

#include <QDir>
#include <QFileInfo>
#include <tuple>

using platform::ControlStateValue::Off;
using platform::ControlStateValue::On;

namespace {

// The main menu in place and one open outline with its editor.
class KQMenuControllerTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        helper = KQMenuHelperController::make();
        // The menu goes in before the document opens. The static mainMenuItem lookup takes nothing
        // but tags, so it depends on a menu that is already installed.
        platform::Application::sharedApplication().setMainMenu(KQMainMenu::make(helper, delegate));
        delegate->documentController()->newDocument(nullptr);
        editor = editorOf(document());
        // A fatal failure in SetUp skips the test body, so tests can use editor and menu without
        // checking them again. It also stops the next line from dereferencing a null editor.
        ASSERT_TRUE(editor);
        menu = std::dynamic_pointer_cast<KQMenuController>(editor->menuController());
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        // These references go before the base fixture tears down, so that this class does not keep
        // the editor or its menu controller alive beyond that point.
        menu.reset();
        editor.reset();
        // The main menu belongs to the whole process; left in place, it would still be there for
        // the next test.
        platform::Application::sharedApplication().setMainMenu(nullptr);
        ShellFixture::TearDown();
    }
    std::shared_ptr<KQCategoriesViewController> categories() const
    {
        // The result is null if the editor holds another kind of controller. addCategories uses it
        // unchecked.
        return std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
    }
    // As a document holding them loads them: more than the ten colours new
    // categories can get.
    void addCategories(int n)
    {
        platform::Array records;
        // Colours repeat after ten: with n = 12, "cat 10" and "cat 11" get colorId 0 and 1 again.
        for (int i = 0; i < n; ++i)
            records.append(platform::Value(platform::Dictionary{{"name", platform::Value(QStringLiteral("cat %1").arg(i))},
                                                                {"colorId", platform::Value::int32(i % 10)}}));
        categories()->loadFromCategoryArray(records);
    }
    // Null means either that the tags found no item or that the item has no submenu, so callers
    // assert before they use the result.
    static std::shared_ptr<platform::Menu> submenu(long menuTag, long itemTag)
    {
        auto item = KQMenuController::mainMenuItem(menuTag, itemTag);
        return item ? item->submenu() : nullptr;
    }
    // Collects the tags in menu order. Comparing the result with a one-element list proves two
    // things at once: that entry is ticked, and no other is.
    static std::vector<long> onTags(const std::shared_ptr<platform::Menu>& m)
    {
        std::vector<long> tags;
        for (const auto& entry : m->itemArray())
            if (entry->state() == On)
                tags.push_back(entry->tag());
        return tags;
    }

    std::shared_ptr<KQMenuHelperController> helper;
    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<KQMenuController> menu;
};

// The parameter pairs a hide level with the tag expected for it. The level is signed and wider
// than the setter's type so that -1 can be passed as well.
class KQMenuHideLevelTest : public KQMenuControllerTest, public ::testing::WithParamInterface<std::pair<qint64, long>> {};

TEST_P(KQMenuHideLevelTest, TheEntryOfTheHideLevelIsTheOnlyOneOn)
{
    const auto [level, tag] = GetParam();
    // The cast wraps negative levels: -1 arrives as 4294967295, beyond 10000, and is expected to
    // tick the same entry as 10000.
    editor->outlineStyle()->setHideIndicatorsFromLevel(quint32(level));
    menu->updateHideIndicatorsSubmenu();
    auto entries = submenu(10, 11);
    ASSERT_TRUE(entries);
    // Levels without an entry of their own leave every entry off.
    const bool listed = entries->itemWithTag(tag) != nullptr;
    // Whether the tag is listed is asked of the menu itself, so adding or removing a level entry
    // does not by itself break this expectation.
    EXPECT_EQ(onTags(entries), listed ? std::vector<long>{tag} : std::vector<long>{}) << level;
}

// Ordinary tags are 110 plus the level: 0 gives 110, 3 gives 113 and 9999 would give 10109. Level
// 10000 leaves that pattern and has its own tag, 1110000.
INSTANTIATE_TEST_SUITE_P(Levels, KQMenuHideLevelTest,
                         ::testing::Values(std::pair<qint64, long>{0, 110}, std::pair<qint64, long>{3, 113},
                                           std::pair<qint64, long>{9999, 10109},
                                           std::pair<qint64, long>{10000, 1110000},
                                           std::pair<qint64, long>{-1, 1110000}));

TEST_F(KQMenuControllerTest, ChoosingAHideIndicatorsEntrySetsTheLevelAndTicksTheEntry)
{
    auto entries = submenu(10, 11);
    // The entry itself is passed as the sender, and its tag 113 must come out as level 3. No
    // update call follows, so the tick has to result from the action alone.
    document()->selectHideItemIndicatorsCondition(entries->itemWithTag(113));
    EXPECT_EQ(editor->outlineStyle()->hideIndicatorsFromLevel(), 3u);
    EXPECT_EQ(onTags(entries), std::vector<long>{113});
    // A second choice shows that the earlier tick on 113 is taken away and not merely joined by a
    // new one.
    document()->selectHideItemIndicatorsCondition(entries->itemWithTag(1110000));
    EXPECT_EQ(editor->outlineStyle()->hideIndicatorsFromLevel(), 10000u);
    EXPECT_EQ(onTags(entries), std::vector<long>{1110000});
}

class KQMenuFilterTest : public KQMenuControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(KQMenuFilterTest, TheFilterSubmenuListsTheCategoriesByIdWithKeysForTheFirstNine)
{
    const int n = GetParam();
    addCategories(n);
    menu->updateCategoriesFilterSubmenu();
    auto item = KQMenuController::mainMenuItem(5, 600);
    ASSERT_TRUE(item && item->submenu());
    // Without categories the parent item is disabled, although its submenu still holds the
    // separator and the invert entry.
    EXPECT_EQ(item->isEnabled(), n > 0);
    const auto& entries = item->submenu()->itemArray();
    // The two extra entries are the separator and "Invert Filter", so 12 categories make 14
    // entries. It is an assertion because the indexing below would otherwise run past the end.
    ASSERT_EQ(long(entries.size()), n + 2);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(entries[i]->title(), QStringLiteral("cat %1").arg(i));
        EXPECT_EQ(entries[i]->action(), QString("pushShowCategoryFilter:"));
        // Keys are single digits counted from 1: index 8 gets "9", and index 9 onwards gets an
        // empty key.
        EXPECT_EQ(entries[i]->keyEquivalent(), i < 9 ? QString::number(i + 1) : QString()) << i;
        if (i < 9) {
            EXPECT_EQ(entries[i]->keyEquivalentModifierMask(), 0x100000u | 0x80000u);
        }
        EXPECT_EQ(entries[i]->state(), Off);
        EXPECT_TRUE(entries[i]->image().isValid());
    }
    EXPECT_TRUE(entries[n]->isSeparatorItem());
    EXPECT_EQ(entries[n + 1]->title(), QString("Invert Filter"));
    EXPECT_EQ(entries[n + 1]->action(), QString("pushInvertFilter"));
}

// The counts cover the empty list, a single entry, the last count at which every category has a
// key, and one with three categories left without.
INSTANTIATE_TEST_SUITE_P(Counts, KQMenuFilterTest, ::testing::Values(0, 1, 9, 12));

TEST_F(KQMenuControllerTest, CheckboxEntriesFollowTheEditor)
{
    // The second false matters: it shows that the entries go back after having been switched on,
    // not just that they start out that way.
    for (bool shown : {false, true, false}) {
        editor->showCheckboxes(shown);
        menu->updateMenuBarForDocument();
        EXPECT_EQ(KQMenuController::mainMenuItem(6, 7)->state(), shown ? On : Off);
        EXPECT_TRUE(KQMenuController::mainMenuItem(6, 7)->isEnabled());
        // Entries 8 and 9 depend on checkboxes being visible, while entry 7 stays enabled because
        // it must be usable in both states.
        EXPECT_EQ(KQMenuController::mainMenuItem(6, 8)->isEnabled(), shown);
        EXPECT_EQ(KQMenuController::mainMenuItem(6, 9)->isEnabled(), shown);
    }
    auto main = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    // A menu that enables its items automatically would decide their state itself and could
    // override what the controller has set.
    EXPECT_FALSE(main->itemWithTag(6)->submenu()->autoenablesItems());
}

// The editor's own add-to-item menu: its three fixed entries and a leftover.
std::shared_ptr<platform::Menu> addToItemMenu()
{
    auto m = platform::Menu::make();
    // The entry with tag 0 is the leftover. No expected list below contains "entry 0", so
    // preparing the menu has to drop it.
    for (long tag : {1L, 2L, 3L, 0L}) {
        auto entry = platform::MenuItem::make(QStringLiteral("entry %1").arg(tag));
        entry->setTag(tag);
        m->addItem(entry);
    }
    return m;
}

// Writes a separator as "-" and adds "*" to a ticked title, so that one list comparison covers
// order, separators and ticks together.
QStringList titles(const std::shared_ptr<platform::Menu>& m)
{
    QStringList t;
    for (const auto& entry : m->itemArray())
        t << (entry->isSeparatorItem() ? QString("-") : entry->title() + (entry->state() == On ? "*" : ""));
    return t;
}

TEST_F(KQMenuControllerTest, TheAddToItemMenuOffersEveryCategoryWithAKeyAndNoCategoryWhenNoneIsSet)
{
    addCategories(12);
    auto m = addToItemMenu();
    menu->prepareAddToItemMenu(m);
    QStringList expected{"entry 1", "entry 2", "entry 3", "-"};
    for (int k = 0; k < 12; ++k)
        expected << QStringLiteral("cat %1").arg(k);
    expected << "No Category*" << "-" << "New Category";
    EXPECT_EQ(titles(m), expected);
    EXPECT_EQ(m->itemWithTag(1)->action(), QString("addNoteToActiveItem"));
    EXPECT_EQ(m->itemWithTag(2)->action(), QString("enableCheckboxes"));
    EXPECT_EQ(m->itemWithTag(3)->action(), QString("addImageFileToActiveItem"));
    // Three fixed entries and a separator come first, so "cat 11" sits at index 15. Its key counts
    // from 1 and may have two digits, unlike the keys of the filter submenu.
    EXPECT_EQ(m->itemAtIndex(4 + 11)->keyEquivalent(), QString("12"));
    EXPECT_EQ(m->itemWithTitle("No Category")->keyEquivalent(), QString("0"));

    // Prepared again it holds the same entries, not twice as many.
    menu->prepareAddToItemMenu(m);
    EXPECT_EQ(titles(m), expected);
}

TEST_F(KQMenuControllerTest, TheShowCheckboxesEntryComesBackWhenCheckboxesAreHiddenAgain)
{
    auto m = addToItemMenu();
    editor->showCheckboxes(true);
    menu->prepareAddToItemMenu(m);
    // With checkboxes shown, entry 2 is gone. With no categories loaded there is no "No Category"
    // entry either, and just one separator.
    EXPECT_EQ(titles(m), QStringList({"entry 1", "entry 3", "-", "New Category"}));
    editor->showCheckboxes(false);
    // The same menu object is prepared again after it has lost entry 2, so the controller must put
    // that entry back between entries 1 and 3.
    menu->prepareAddToItemMenu(m);
    ASSERT_TRUE(m->itemWithTag(2));
    EXPECT_EQ(m->indexOfItemWithTag(2), 1);
    EXPECT_EQ(m->itemWithTag(2)->action(), QString("enableCheckboxes"));
}

TEST(KQMenuHelperControllerTest, TheVersionLineJoinsVersionBuildAndNotice)
{
    const auto& bundle = platform::Bundle::main();
    EXPECT_EQ(KQMenuHelperController::aboutFooterline(),
              "Version " + bundle.shortVersionString() + " (" + bundle.version() + ")  |  " + bundle.copyright());
    // The comparison above takes both sides from the bundle and would also hold for empty values.
    // This literal rules that out, and has to change with the bundle's version.
    EXPECT_TRUE(KQMenuHelperController::aboutFooterline().startsWith("Version 3.0.0 (300)  |  "));
}

TEST(KQMenuHelperControllerTest, TheFirstHelperMadeIsTheSharedOne)
{
    auto first = KQMenuHelperController::make();
    // Both helpers stay alive here, so the comparison shows that making another one does not
    // replace the shared one.
    auto second = KQMenuHelperController::make();
    EXPECT_EQ(KQMenuHelperController::sharedHelper(), first);
}

TEST(KQMenuHelperControllerTest, AWebPageThatDoesNotOpenIsReported)
{
    auto& workspace = platform::Workspace::sharedWorkspace();
    // The headless answer decides whether an opening counts as successful. It is true first, so
    // that the alert count can be seen at zero before the failing call adds one.
    workspace.setHeadlessAnswer(true);
    EXPECT_TRUE(KQMenuHelperController::openWebPage(KQMenuHelperController::WebsiteAddress));
    EXPECT_EQ(platform::InteractionBroker::shared().countOf(platform::InteractionKind::Alert), 0);
    workspace.setHeadlessAnswer(false);
    EXPECT_FALSE(KQMenuHelperController::openWebPage(KQMenuHelperController::SupportAddress));
    const auto* asked = platform::InteractionBroker::shared().lastRecord();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->operator[]("messageText").string(), QString("The web page could not be opened."));
    EXPECT_EQ(asked->operator[]("informativeText").string(), KQMenuHelperController::SupportAddress);
}

TEST(KQMenuHelperControllerTest, TheDraftsFolderIsMadeWhenMissingAndAFailedOpeningIsReported)
{
    auto helper = KQMenuHelperController::make();
    // XDG_DATA_HOME must point to a disposable folder, because the next line deletes the Drafts
    // folder below it with all its contents.
    const QString drafts = qEnvironmentVariable("XDG_DATA_HOME") + "/kelquor/Documents/Drafts";
    QDir(drafts).removeRecursively();
    platform::Workspace::sharedWorkspace().setHeadlessAnswer(true);
    helper->pushOpenDrafts(nullptr);
    EXPECT_TRUE(QFileInfo(drafts).isDir());
    EXPECT_EQ(platform::InteractionBroker::shared().countOf(platform::InteractionKind::Alert), 0);
    platform::Workspace::sharedWorkspace().setHeadlessAnswer(false);
    helper->pushOpenDrafts(nullptr);
    // The successful opening added no alert, so the single one counted here comes from the second
    // call.
    ASSERT_EQ(platform::InteractionBroker::shared().countOf(platform::InteractionKind::Alert), 1);
    EXPECT_EQ(platform::InteractionBroker::shared().lastRecord()->operator[]("messageText").string(),
              QString("The Drafts folder could not be opened."));
}

}  // namespace

namespace {

TEST_F(KQMenuControllerTest, ImportingOPMLAsksForAnOPMLFileAndOpensItAsANewOutline)
{
    const QString folder = kqtest::makeTemporaryFolder();
    const QString path = kqtest::writeFile(folder, "trip.opml",
                                           "<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>Trip</title></head>"
                                           "<body><outline text=\"Pack\"><outline text=\"Socks\"/></outline></body></opml>");
    auto& broker = platform::InteractionBroker::shared();
    broker.script(platform::InteractionAnswer::cancel());
    helper->pushImportOPML(nullptr);
    // Turning the run loop briefly lets queued work finish first. Without that, an unchanged
    // document count after cancelling would prove little.
    platform::RunLoop::main().runFor(0.01);
    EXPECT_EQ(documents().size(), 1u);

    broker.script(platform::InteractionAnswer::ok({platform::Url::fileURLWithPath(path)}));
    helper->pushImportOPML(nullptr);
    platform::RunLoop::main().runFor(0.01);
    const auto* asked = broker.lastRecord();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->kind, platform::InteractionKind::OpenPanel);
    EXPECT_EQ((*asked)["prompt"].string(), QString("Import file"));
    // Asserted because document(1) is read next: index 0 is the outline opened in SetUp, index 1
    // the imported one.
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(texts(document(1)), QStringList({"Pack", "Socks"}));
    EXPECT_FALSE(document(1)->fileURL()) << "an import opens untitled";
}

TEST_F(KQMenuControllerTest, TheAboutPanelShowsTheVersionLine)
{
    auto main = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    // The entry is reached by position, as the first item of the first menu, so moving it breaks
    // this test.
    ASSERT_TRUE(main->itemAtIndex(0)->submenu()->performActionForItemAtIndex(0));
    const auto* asked = platform::InteractionBroker::shared().lastRecord();
    ASSERT_TRUE(asked);
    EXPECT_EQ((*asked)["messageText"].string(), QString("Kelquor"));
    EXPECT_EQ((*asked)["informativeText"].string(), KQMenuHelperController::aboutFooterline());
}

// Every command of the File menu's print and export block reaches the
// outline in the key window: none is a dead entry.
TEST_F(KQMenuControllerTest, ThePrintAndExportEntriesReachTheKeyOutline)
{
    auto window = document()->docwindow();
    ASSERT_TRUE(window);
    // The lookup below names no target and so starts from the key window; the outline's window has
    // to be key for its document to be found.
    window->makeKeyAndOrderFront(nullptr);
    auto mainMenu = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    ASSERT_TRUE(mainMenu);
    auto file = mainMenu->itemWithTitle(QStringLiteral("File"));
    ASSERT_TRUE(file && file->submenu());
    for (const char* title : {"Print…", "Export as OPML…", "Export as PDF…", "Export as RTF…", "Export as Text…",
                              "Export Images…", "Send as Mail", "Copy as Plain Text", "Copy as LaTeX"}) {
        // The titles contain a real ellipsis character, hence the UTF-8 conversion. Three separate
        // dots would not match.
        auto item = file->submenu()->itemWithTitle(QString::fromUtf8(title));
        ASSERT_TRUE(item) << title;
        EXPECT_EQ(platform::Application::sharedApplication().targetForAction(item->action(), nullptr, nullptr),
                  std::static_pointer_cast<platform::Responder>(document()))
            << title;
    }
}

}  // namespace
