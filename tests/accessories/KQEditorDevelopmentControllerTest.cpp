/*
 * Passes command words to `reactToDevInput` and checks what they do to the outline, its style and
 * views, the stored settings, the captured log and the open documents. One fixture wraps an editor
 * subclass that supplies the add-item command and records themes, with a virtual clock for delayed
 * steps. The other counts the documents that the stress words open and close. Log and user
 * defaults are shared, so the tests clear the log or set the keys they need before comparing.
 */
#include "accessories/KQEditorDevelopmentController.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQOutlineDocumentView.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/KQTheming.h"
#include "items/KQCheckAnimationView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/tables/ScrollView.h"
#include "tests/platform/ui/documents/NoteDocument.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

// An editor whose Return adds an empty item after the active one and makes
// it active, as the editor's command does, and which takes themes.
class CommandEditor : public KQEditorViewController, public KQTheming {
public:
    void addItemAfterActive() override
    {
        const auto active = effectiveActiveItem();
        // With nothing active the index is the list's size, so the item goes to the end; with item
        // 0 active it goes to index 1.
        const size_t at = active ? size_t(active->getItemIndex()) + 1 : outlineList().size();
        auto item = makeItem();
        beginEditingOutlineOrder();
        insertItemIntoOutline(item, at);
        endEditingOutlineOrder();
        // The next call then inserts after this item. If "Start" stayed active, every new item
        // would land at index 1 and a series would come out in reverse order.
        setActiveItem(item);
    }
    // Only records the theme, so `themes` keeps the number and order of changes while
    // `currentTheme` still answers from the base editor.
    void setTheme(KQThemeKind theme) override { themes.push_back(theme); }
    void setAccentColor(const platform::Color&) override {}
    KQThemeKind currentTheme() const override { return KQEditorViewController::currentTheme(); }
    platform::Color currentAccentColor() const override { return KQEditorViewController::currentAccentColor(); }

    std::vector<KQThemeKind> themes;
};

QStringList texts(const KQEditorViewController& editor)
{
    QStringList all;
    for (const auto& item : editor.outlineList())
        all << item->getItemString();
    return all;
}

class DevelopmentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
        ASSERT_TRUE(clock);
        // Must come before `front()`, which needs an item in the list. The counts in the tests
        // include this one item, so 600 created items make 601.
        editor->view();
        editor->outlineList().front()->setItemString(QStringLiteral("Start"));
        // Drops whatever the setup logged, since tests compare the captured lines exactly.
        platform::LogCapture::clear();
    }
    void TearDown() override
    {
        // The pointer is null when a test has already closed and released the editor itself.
        if (editor)
            editor->cleanUp();
    }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<CommandEditor> editor = std::make_shared<CommandEditor>();
    // Members are initialised in the order of their declaration, so `editor` has to stay above
    // this line.
    std::shared_ptr<KQEditorDevelopmentController> commands =
        std::make_shared<KQEditorDevelopmentController>(editor);
};

}  // namespace

TEST_F(DevelopmentCommandsTest, OnlyTheExactWordRunsACommand)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Serves as a tripwire: if "Reset" or "reset " ran the reset command, this flag would be gone.
    defaults.setBool(true, QStringLiteral("KQSetupFinished-KQ3-Beta2"));
    const platform::Color itemColor = editor->outlineStyle()->itemTextColor();
    // Near misses by letter case, outer spaces, or a missing or added character. Input is matched
    // as typed, with no trimming or case folding.
    for (const char* text : {"Dark", " dark", "dark ", "", "createitems_num", "Reset", "reset ", "items!",
                             "memtest", "2X"}) {
        SCOPED_TRACE(text);
        commands->reactToDevInput(QString::fromUtf8(text));
        EXPECT_TRUE(editor->themes.empty());
        EXPECT_EQ(editor->getItemCount(), 1);
        EXPECT_TRUE(defaults.boolForKey(QStringLiteral("KQSetupFinished-KQ3-Beta2")));
        EXPECT_EQ(editor->outlineStyle()->itemTextColor(), itemColor);
    }
    EXPECT_TRUE(platform::LogCapture::lines().isEmpty());

    commands->reactToDevInput(QStringLiteral("dark"));
    commands->reactToDevInput(QStringLiteral("light"));
    EXPECT_EQ(editor->themes, (std::vector<KQThemeKind>{KQThemeKindDark, KQThemeKindLight}));
}

TEST_F(DevelopmentCommandsTest, NumberedItemsGiveSixHundredAndOneItems)
{
    commands->reactToDevInput(QStringLiteral("createItems_num"));
    // Ends the test on a wrong count, because the loop below indexes up to 600. "Start" keeps
    // index 0, so number i is found at i + 1, with "599" last.
    ASSERT_EQ(editor->getItemCount(), 601);
    const QStringList all = texts(*editor);
    EXPECT_EQ(all.front(), QStringLiteral("Start"));
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(all[i + 1], QString::number(i)) << "item " << i + 1;
    editor->checkOutlineConsistency();
}

TEST_F(DevelopmentCommandsTest, MediumItemsCarryTheSampleText)
{
    commands->reactToDevInput(QStringLiteral("createItems_medium"));
    ASSERT_EQ(editor->getItemCount(), 601);
    const QStringList all = texts(*editor);
    // Counts entries equal to the whole text, so "Start" is the one item left out.
    EXPECT_EQ(all.count(QStringLiteral("Lorem Ipsum dolar sit amet Lorem Ipsum dolar sit amet")), 600);
}

TEST_F(DevelopmentCommandsTest, DelayedStepsRunOnTheClockAndStopWithTheEditor)
{
    commands->reactToDevInput(QStringLiteral("createItems_editor"));
    EXPECT_EQ(editor->getItemCount(), 1) << "the command returns at once";
    clock->advance(0.05);
    // One step has run by 0.05 s and two by 0.15 s, each adding an item whose text begins with its
    // number, counted from 0.
    ASSERT_EQ(editor->getItemCount(), 2);
    EXPECT_TRUE(texts(*editor).back().startsWith(QStringLiteral("0 Lorem Ipsum dolar sit amet Lorem")));
    EXPECT_EQ(texts(*editor).back().count(QStringLiteral("Lorem")), 7);
    clock->advance(0.1);
    ASSERT_EQ(editor->getItemCount(), 3);
    EXPECT_TRUE(texts(*editor).back().startsWith(QStringLiteral("1 Lorem")));

    // The editor closes: the remaining steps find nothing to work on.
    std::weak_ptr<CommandEditor> gone = editor;
    editor->cleanUp();
    editor.reset();
    // Expiry proves that neither `commands`, which is still alive, nor the steps waiting on the
    // clock own the editor. The long advance then lets waiting steps come due without one.
    EXPECT_TRUE(gone.expired());
    clock->advance(600);
}

TEST_F(DevelopmentCommandsTest, ResetRemovesEveryStoredSetting)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    auto prefs = KQAppPrefsController::sharedController();
    prefs->writeFirstPartyDefaultsNonDestructive();
    prefs->writePrefsToDisk();
    defaults.setBool(true, QStringLiteral("KQSetupFinished-KQ3-Beta2"));
    defaults.setObject(platform::Array{}, QStringLiteral("PinnedDocumentKeys"));
    // The value has to be true beforehand, because a missing key also reads as false and the check
    // after the reset would prove nothing.
    ASSERT_TRUE(prefs->getPrefBoolForKey(QStringLiteral("defaultStatsItems")));

    commands->reactToDevInput(QStringLiteral("reset"));
    EXPECT_TRUE(defaults.dictionaryRepresentation().allKeys().isEmpty());
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("KQSetupFinished-KQ3-Beta2")));
    // Asks the shared preferences controller as well as the defaults, so a value it still
    // remembered from before the reset would be noticed.
    EXPECT_FALSE(prefs->getPrefBoolForKey(QStringLiteral("defaultStatsItems")));
}

TEST_F(DevelopmentCommandsTest, StyleCommandsChangeTheOutlineStyle)
{
    commands->reactToDevInput(QStringLiteral("textcolor"));
    EXPECT_EQ(editor->outlineStyle()->itemTextColor(), platform::Color::blueColor());
    commands->reactToDevInput(QStringLiteral("contrast"));
    EXPECT_EQ(editor->outlineStyle()->noteTextColor(), platform::Color::blackColor());
    commands->reactToDevInput(QStringLiteral("change style"));
    EXPECT_EQ(editor->outlineStyle()->itemTextFont().fontName(), QStringLiteral("Avenir"));
    EXPECT_EQ(editor->outlineStyle()->itemTextFont().pointSize(), 14);
    EXPECT_EQ(editor->outlineStyle()->noteTextFont().fontName(), QStringLiteral("Avenir"));
    EXPECT_EQ(editor->outlineStyle()->noteTextFont().pointSize(), 12);
}

TEST_F(DevelopmentCommandsTest, LoggingCommandsLeaveTheOutlineAsItIs)
{
    // Two items are needed so that the list printed below contains a separator.
    editor->addItemAfterActive();
    commands->reactToDevInput(QStringLiteral("hideItems"));
    // Read after the command, yet expected in both logged lines, so the outline's height must be
    // the same before and after it.
    const double height = editor->outlineDocView()->frame().height();
    EXPECT_EQ(platform::LogCapture::lines(),
              (QStringList{platform::format(QStringLiteral("%f (orig)"), height),
                           platform::format(QStringLiteral(">> %f"), height)}));
    EXPECT_EQ(editor->getItemCount(), 2);
    editor->checkOutlineConsistency();

    platform::LogCapture::clear();
    commands->reactToDevInput(QStringLiteral("log document"));
    commands->reactToDevInput(QStringLiteral("items"));
    commands->reactToDevInput(QStringLiteral("icloud data"));
    const QStringList lines = platform::LogCapture::lines();
    // Four lines come from three commands: one for each of the two items, one entry holding the
    // whole list with its line breaks, and "(null)". The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], editor->outlineList()[0]->description());
    EXPECT_EQ(lines[1], editor->outlineList()[1]->description());
    EXPECT_EQ(lines[2], QStringLiteral("(\n    ") + lines[0] + QStringLiteral(",\n    ") + lines[1] +
                            QStringLiteral("\n)"));
    EXPECT_EQ(lines[3], QStringLiteral("(null)")) << "no iCloud container";
}

TEST_F(DevelopmentCommandsTest, ViewCommandsChangeTheOutlineViews)
{
    const auto docView = editor->outlineDocView();
    const platform::Size size = docView->frame().size;
    commands->reactToDevInput(QStringLiteral("zoom"));
    // The expected width is computed in float and then widened, since the same sum in double could
    // differ by more than the comparison allows. A width of 600 becomes 400.
    EXPECT_DOUBLE_EQ(docView->frame().width(), double(float(size.width) * 2.0f / 3.0f));
    EXPECT_EQ(docView->frame().height(), size.height);
    clock->advance(2);
    // Checked after two seconds of clock time. A magnification of 1.5 makes up for the narrower
    // frame: 400 * 1.5 = 600.
    EXPECT_DOUBLE_EQ(editor->editorScrollView()->magnification(), 1.5);

    const platform::Size zoomed = docView->frame().size;
    commands->reactToDevInput(QStringLiteral("2x"));
    // The factors apply to the size left by "zoom", not to the original one: a width of 400
    // becomes 2400.
    EXPECT_EQ(docView->frame().size, (platform::Size{zoomed.width * 6, zoomed.height * 2}));

    commands->reactToDevInput(QStringLiteral("check"));
    const auto mark = std::dynamic_pointer_cast<KQCheckAnimationView>(editor->view()->subviews().back());
    // The cast gives null if the last subview is of another type, and the test stops before using
    // it.
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->frame(), Rect(200, 200, 200, 200));
    EXPECT_EQ(mark->color(), platform::Color::grayColor());
}

// The stress commands open documents and close them again, but never one
// they did not open themselves.
class DevelopmentDocumentsTest : public kqtest::DocumentsTest {};

TEST_F(DevelopmentDocumentsTest, StressCommandsCloseOnlyTheDocumentsTheyOpened)
{
    auto editor = KQEditorViewController::make();
    editor->view();
    auto commands = std::make_shared<KQEditorDevelopmentController>(editor);
    // Opened before the document type is replaced below, so the user's note is not counted in
    // `made`.
    const auto mine = newNote();
    ASSERT_EQ(controller->documents().size(), 1u);
    // Counts the documents made from here on, and the most open at once.
    int made = 0;
    size_t mostOpen = 0;
    controller->setDocumentTypes({{kqtest::NoteType, {QStringLiteral("note")}, platform::DocumentRole::Editor,
                                   [&] {
                                       ++made;
                                       // The document being made is not in the controller's list
                                       // yet, hence the + 1.
                                       mostOpen = std::max(mostOpen, controller->documents().size() + 1);
                                       return std::make_shared<kqtest::NoteDocument>();
                                   }}});

    struct Case {
        const char* word;
        int documents;
        size_t mostOpen;
        int logged;
    };
    // The words without "i" hold their documents open together, so the note and 10 more give 11.
    // With "i" each document is closed before the next is made, so the peak stays at 1 + 1 = 2
    // even for 300.
    for (const Case& c : {Case{"memtest10", 10, 11, 0}, Case{"memtest30", 30, 31, 0}, Case{"memtest30i", 30, 2, 0},
                          Case{"memtest300i", 300, 2, 300}}) {
        SCOPED_TRACE(c.word);
        platform::LogCapture::clear();
        made = 0;
        mostOpen = 0;
        commands->reactToDevInput(QString::fromLatin1(c.word));
        EXPECT_EQ(made, c.documents);
        EXPECT_EQ(mostOpen, c.mostOpen);
        // Size and identity are both checked, since closing the user's note and leaving a new one
        // open would also give a count of 1.
        ASSERT_EQ(controller->documents().size(), 1u);
        EXPECT_EQ(controller->documents().front(), mine);
        EXPECT_EQ(platform::LogCapture::lines().size(), c.logged);
    }
    // The log is cleared at the start of each pass, so these lines belong to the last case,
    // numbered 0 to 299.
    EXPECT_EQ(platform::LogCapture::lines().front(), QStringLiteral("0"));
    EXPECT_EQ(platform::LogCapture::lines().back(), QStringLiteral("299"));

    // While the application is inactive no document is current; the new
    // ones still go and the user's stays.
    platform::Application::sharedApplication().setActive(false);
    commands->reactToDevInput(QStringLiteral("memtest10"));
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(controller->documents().front(), mine);
    // This editor is local to the test and not a fixture member, so it is cleaned up here.
    editor->cleanUp();
}
