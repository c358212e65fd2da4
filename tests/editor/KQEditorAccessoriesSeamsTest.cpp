/*
 * Checks what the editor does with the accessory services it is given: when it makes them, how it
 * lays out the outline around them, and which calls reach them. The services that record write
 * into one shared list, so the order across services can be compared too. The factories log there
 * as well, which is why tests of a later action clear the list after preparing the editor. The
 * clock and the filter also have a flag that tests set directly to choose a starting state.
 */
#include "editor/KQAccessoryBarsService.h"
#include "editor/KQCategoryFilterService.h"
#include "editor/KQDevelopmentService.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQNotificationsService.h"
#include "editor/KQQuickStatsService.h"
#include "editor/KQTopClockService.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/text/FieldEditor.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace {

using platform::Rect;
using Calls = std::shared_ptr<QStringList>;

// Accessories that record what the editor asks of them, in one shared list.
class RecordingBars : public KQAccessoryBarsService {
public:
    explicit RecordingBars(Calls calls) : calls_(std::move(calls)) {}
    // Puts the height and the longevity in the log, so that the header's 28 and 0 can be read from
    // the call list.
    ViewPtr makeAccessoryView(Rect frame, unsigned longevity) override
    {
        *calls_ << QStringLiteral("bars: makeAccessoryView %1 %2").arg(frame.height()).arg(longevity);
        return std::make_shared<platform::View>(frame);
    }
    // From here on the bars do nothing and report no view as visible; the tests follow only the
    // making of views.
    void addAccessoryViewTop(const ViewPtr&) override {}
    void removeAccessoryViewTop(const ViewPtr&, bool) override {}
    void showAccessoryViewExclusivelyTop(const ViewPtr&) override {}
    void addAccessoryViewBottom(const ViewPtr&, bool) override {}
    void removeAccessoryViewBottom(const ViewPtr&, bool) override {}
    void showAccessoryViewExclusivelyBottom(const ViewPtr&, bool) override {}
    bool accessoryViewVisible(const ViewPtr&) const override { return false; }
    void removeAccessoryViewsWithUntilItemActivationLongevity() override {}
    void removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity() override {}

private:
    Calls calls_;
};

// Logs nothing itself; that it was made is seen from the line its factory writes.
class RecordingNotifications : public KQNotificationsService {
public:
    void scheduleBlinkInformation(const QString&, unsigned) override {}
    void displayNotification(const QString&, unsigned) override {}
};

class RecordingClock : public KQTopClockService {
public:
    explicit RecordingClock(Calls calls) : calls_(std::move(calls)) {}
    void showClock() override
    {
        *calls_ << QStringLiteral("clock: showClock");
        // Kept in step with the calls, so that clockCurrentlyVisible answers correctly after a
        // show or hide.
        visible = true;
    }
    void hideClock() override
    {
        *calls_ << QStringLiteral("clock: hideClock");
        visible = false;
    }
    bool clockCurrentlyVisible() const override { return visible; }
    bool visible = false;

private:
    Calls calls_;
};

// Has no list of calls: tests switch it through its flag and look at what the editor then answers.
class RecordingFilter : public KQCategoryFilterService {
public:
    bool filterActive() const override { return active; }
    void disableCategoryFilter() override { active = false; }
    bool active = false;
};

class RecordingDevelopment : public KQDevelopmentService {
public:
    explicit RecordingDevelopment(Calls calls) : calls_(std::move(calls)) {}
    // The prefix sets commands apart from other lines in the shared list: the text items is logged
    // as dev: items.
    void reactToDevInput(const QString& text) override { *calls_ << QStringLiteral("dev: ") + text; }

private:
    Calls calls_;
};

class RecordingStats : public KQQuickStatsService {
public:
    explicit RecordingStats(Calls calls) : calls_(std::move(calls)) {}
    void updateAllStats() override {}
    void invalidateTimer() override {}
    void updateTextRelatedStatsWithChangeHint(const Items& items) override
    {
        *calls_ << QStringLiteral("stats: text hint %1").arg(items.size());
    }

private:
    Calls calls_;
};

// Builds a factory that logs its own call and hands out an object made beforehand. The log line
// shows when and how often the editor makes a service, and the test keeps the object, so it can
// compare pointers or change flags. The editor passed to the factory is not used.
template <typename Service, typename Made>
std::function<std::shared_ptr<Service>(const std::shared_ptr<KQEditorViewController>&)> maker(
    Calls calls, const QString& name, std::shared_ptr<Made> made)
{
    // Captured by value, so the factory has its own share in the list and the object and does not
    // depend on the fixture.
    return [calls, name, made](const std::shared_ptr<KQEditorViewController>&) {
        *calls << name + QStringLiteral(": made");
        return std::static_pointer_cast<Service>(made);
    };
}

class EditorAccessoriesSeamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.makeAccessoryViewsController = maker<KQAccessoryBarsService>(calls, "bars", bars);
        services.makeNotificationsQueueController =
            maker<KQNotificationsService>(calls, "notifications", std::make_shared<RecordingNotifications>());
        services.makeTopClockController = maker<KQTopClockService>(calls, "clock", clock);
        services.makeCategoryFilterController = maker<KQCategoryFilterService>(calls, "filter", filter);
        services.makeDevelopmentController = maker<KQDevelopmentService>(calls, "dev", development);
        services.makeQuickStatsController = maker<KQQuickStatsService>(calls, "stats", stats);
    }
    // Returns an editor that got its services before its view was first asked for, and its window
    // last. The services are read as they stand at the call, so a test may change a factory and
    // prepare another editor. Each call also replaces the fixture's window.
    std::shared_ptr<KQEditorViewController> prepared(unsigned windowStyle = platform::WindowStyleMask::Titled)
    {
        auto editor = KQEditorViewController::make();
        editor->setServices(services);
        window = std::make_shared<platform::Window>(Rect(0, 0, 600, 400), windowStyle);
        editor->view();
        editor->setDocWindow(window);
        return editor;
    }

    // Must stay declared before the objects below: members are initialised in order of
    // declaration, and several of them copy this pointer when they are made.
    Calls calls = std::make_shared<QStringList>();
    std::shared_ptr<RecordingBars> bars = std::make_shared<RecordingBars>(calls);
    std::shared_ptr<RecordingClock> clock = std::make_shared<RecordingClock>(calls);
    std::shared_ptr<RecordingFilter> filter = std::make_shared<RecordingFilter>();
    std::shared_ptr<RecordingDevelopment> development = std::make_shared<RecordingDevelopment>(calls);
    std::shared_ptr<RecordingStats> stats = std::make_shared<RecordingStats>(calls);
    KQEditorServices services;
    std::shared_ptr<platform::Window> window;
};

}  // namespace

// The list is compared as a whole, so a service made twice, left out or made out of turn fails
// here. The developer commands have a factory too, but no dev: made line may appear yet.
TEST_F(EditorAccessoriesSeamsTest, PrepareMakesTheAccessoriesAndTheFilterHeaderButNoDeveloperCommands)
{
    auto editor = prepared();
    // The bars first, so that the header can be made; the filter once the
    // categories and statistics exist; the developer commands not yet.
    EXPECT_EQ(*calls, (QStringList{"bars: made", "bars: makeAccessoryView 28 0", "notifications: made",
                                   "clock: made", "stats: made", "filter: made"}));
    EXPECT_EQ(editor->accessoryViewsController(), bars);
    EXPECT_EQ(editor->topClockController(), clock);
    EXPECT_EQ(editor->categoryFilterController(), filter);
    EXPECT_EQ(editor->developmentController(), nullptr);
    ASSERT_NE(editor->filterHeaderView(), nullptr);
    ASSERT_NE(editor->categoryFilterTitle(), nullptr);
    // The title sits in the header already, although the header itself is in no view.
    EXPECT_EQ(editor->categoryFilterTitle()->superview(), editor->filterHeaderView());
    EXPECT_EQ(editor->filterHeaderView()->frame().width(), editor->view()->frame().width());
    EXPECT_EQ(editor->filterHeaderView()->superview(), nullptr) << "shown only while the filter is on";
}

// The area does not flip its coordinates, so y runs up from the bottom: the footer lies at 0 and
// the scroll view starts at the footer's height, taking the rest. Without services there is no
// footer or header, and the area is the editor's own view.
TEST_F(EditorAccessoriesSeamsTest, TheOutlineMovesIntoAnAreaOverTheFooterOnlyWhenThereAreAccessories)
{
    auto editor = prepared();
    const auto area = editor->accessoryAreaView();
    ASSERT_NE(area, nullptr);
    EXPECT_NE(area, editor->view());
    EXPECT_FALSE(area->isFlipped());
    EXPECT_EQ(area->frame(), editor->view()->bounds());
    ASSERT_NE(editor->footerView(), nullptr);
    EXPECT_EQ(editor->footerView()->superview(), area);
    // A copy taken before the resize, so the later checks measure against the old height: the
    // footer may widen to 800 but not grow taller.
    const Rect footer = editor->footerView()->frame();
    EXPECT_EQ(footer.origin.y, 0);
    const auto scrollView = editor->editorScrollView();
    EXPECT_EQ(scrollView->superview(), area);
    EXPECT_EQ(scrollView->frame(), Rect(0, footer.height(), area->frame().width(), area->frame().height() - footer.height()));

    // Resizing the editor keeps the outline on the footer and under the top.
    editor->view()->setFrameSize({800, 500});
    EXPECT_EQ(scrollView->frame(), Rect(0, footer.height(), 800, 500 - footer.height()));
    EXPECT_EQ(editor->footerView()->frame(), Rect(0, 0, 800, footer.height()));

    // A plain editor keeps its scroll view in its own view.
    auto plain = KQEditorViewController::make();
    plain->view();
    EXPECT_EQ(plain->accessoryAreaView(), plain->view());
    EXPECT_EQ(plain->footerView(), nullptr);
    EXPECT_EQ(plain->editorScrollView()->superview(), plain->view());
    EXPECT_EQ(plain->filterHeaderView(), nullptr);
}

TEST_F(EditorAccessoriesSeamsTest, TheFilterIsActiveOnlyWhileItsControllerSaysSo)
{
    auto editor = prepared();
    EXPECT_FALSE(editor->categoryFilterActive());
    // Set on the object after the editor was prepared; the editor has to ask again instead of
    // keeping the earlier answer.
    filter->active = true;
    EXPECT_TRUE(editor->categoryFilterActive());

    // An empty function means there is no such service. A second editor is prepared below because
    // it has to start from the changed services.
    services.makeCategoryFilterController = nullptr;
    EXPECT_FALSE(prepared()->categoryFilterActive()) << "no filter, nothing filtered";
}

// The clock is called only in full screen and only when the setting differs from what it shows;
// showing a visible clock or hiding a hidden one gives no call. In a window the setting is still
// stored, as the check of showFullscreenClock in every case shows.
TEST_F(EditorAccessoriesSeamsTest, TheClockFollowsTheSettingOnlyInFullScreen)
{
    struct Case {
        const char* name;
        bool fullScreen;
        bool visible;
        bool show;
        // The calls expected in this case, not the fixture's list of the same name; empty when the
        // clock must be left alone.
        QStringList calls;
    };
    const std::vector<Case> cases{
        {"full screen, shown on", true, false, true, {"clock: showClock"}},
        {"full screen, already shown", true, true, true, {}},
        {"full screen, switched off", true, true, false, {"clock: hideClock"}},
        {"full screen, already hidden", true, false, false, {}},
        {"in a window", false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = prepared(platform::WindowStyleMask::Titled |
                               (c.fullScreen ? platform::WindowStyleMask::FullScreen : 0));
        // The cases share one clock, which still has the state of the case before, so the flag is
        // set anew. The clear then drops what preparing logged, such as clock: made.
        clock->visible = c.visible;
        calls->clear();
        editor->setShowFullscreenClock(c.show);
        EXPECT_EQ(editor->showFullscreenClock(), c.show);
        EXPECT_EQ(*calls, c.calls);
    }
}

// Follows the field from being shown to being removed when its editing ends and its text is passed
// on. The commands' controller is made only at that moment, so dev: made comes before dev: items.
TEST_F(EditorAccessoriesSeamsTest, TheDeveloperFieldRunsItsTextOnceAndGoes)
{
    auto editor = prepared();
    editor->showDevelopmentInterface();
    const auto field = editor->devInputField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->superview(), window->contentView());
    EXPECT_EQ(field->frame(), Rect(30, 30, 400, 20));
    EXPECT_TRUE(field->isEditable());
    // It has the focus: the window's field editor edits it.
    const auto fieldEditor = platform::FieldEditor::fieldEditorForWindow(window);
    // The window's first responder is the field editor and not the field, so the focus takes two
    // checks: the responder, then the client it edits for.
    EXPECT_EQ(window->firstResponder(), fieldEditor);
    EXPECT_EQ(fieldEditor->client(), field);
    editor->showDevelopmentInterface();
    EXPECT_EQ(editor->devInputField(), field) << "one field at a time";

    calls->clear();
    field->setStringValue(QStringLiteral("items"));
    // Ends the editing as the user would. The local pointer keeps the field alive after the editor
    // has dropped it, so its missing superview can still be checked.
    field->userDidEndEditing();
    EXPECT_EQ(*calls, (QStringList{"dev: made", "dev: items"}));
    EXPECT_EQ(editor->devInputField(), nullptr);
    EXPECT_EQ(field->superview(), nullptr);

    // Every command needs the field again; it comes back empty, and the
    // commands' controller is kept.
    editor->showDevelopmentInterface();
    ASSERT_NE(editor->devInputField(), nullptr);
    // The first field is still held here, so a new one cannot have the same address and the
    // comparison is meaningful.
    EXPECT_NE(editor->devInputField(), field);
    EXPECT_EQ(editor->devInputField()->stringValue(), QString());
    editor->devInputField()->setStringValue(QStringLiteral("dark"));
    editor->devInputField()->userDidEndEditing();
    // The list was not cleared after the first command, so its two lines are skipped; a second
    // dev: made would show up here.
    EXPECT_EQ(calls->mid(2), (QStringList{"dev: dark"}));
}

// Set up by hand, because prepared() would give the editor a window. The field belongs in the
// window's content view, so without a window none is made.
TEST_F(EditorAccessoriesSeamsTest, TheDeveloperFieldNeedsAWindow)
{
    auto editor = KQEditorViewController::make();
    editor->setServices(services);
    editor->view();
    editor->showDevelopmentInterface();
    EXPECT_EQ(editor->devInputField(), nullptr);
}

TEST_F(EditorAccessoriesSeamsTest, AnItemsTextChangeReachesTheStatistics)
{
    auto editor = prepared();
    // Relies on a prepared editor having at least one item from the start, as front() needs a list
    // that is not empty.
    const auto item = editor->outlineList().front();
    calls->clear();
    // Four letters inserted at once give one hint carrying one item, not one hint per letter.
    item->textView()->insertText(QStringLiteral("Milk"));
    EXPECT_EQ(*calls, (QStringList{"stats: text hint 1"}));

    // Not while the item is told to keep its changes to itself.
    calls->clear();
    // The text still changes below, but the statistics must hear nothing of it.
    item->setDontInformOthersAboutTextChanges(true);
    item->textView()->insertText(QStringLiteral(" and bread"));
    EXPECT_TRUE(calls->isEmpty());
}
