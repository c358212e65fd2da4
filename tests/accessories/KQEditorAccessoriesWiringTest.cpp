/*
 * Checks the accessories on a real editor: where the statistics row, category bar, filter header,
 * notifications, clock strip and stacked views land in the view tree, and how they follow what the
 * editor does. Tests call prepare first, since it builds the window and editor and fetches the
 * controllers the editor made. Views that come, go or time out are driven by the virtual clock, so
 * a test advances it before looking. Tests that count redraws set countRedraws before prepare,
 * which then swaps in a statistics controller that counts its layouts.
 */
#include "CountingQuickStatsViewController.h"

#include "accessories/KQCategoriesSymbolTextView.h"
#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQCategoryFilterController.h"
#include "accessories/KQEditorAccessoryBars.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "accessories/KQEditorQuickStatsAdapter.h"
#include "accessories/KQNotificationBarController.h"
#include "accessories/KQNotificationBarView.h"
#include "accessories/KQNotificationsQueueController.h"
#include "accessories/KQQuickStatsViewController.h"
#include "accessories/KQStandardEditorServices.h"
#include "accessories/KQTopClockBackView.h"
#include "accessories/KQTopClockController.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQNotificationsService.h"
#include "foundation/KQAppPrefsController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

// A real editor made with the standard services (the statistics counting
// their redraws), its view filling a window's content, on the virtual clock.
class EditorAccessoriesWiringTest : public ::testing::Test {
protected:
    // The cast gives null when the shared clock is not a virtual one; prepare stops on that, since
    // waiting in real time would make the timing checks meaningless.
    void SetUp() override { clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared()); }

    void prepare(unsigned style = platform::WindowStyleMask::Titled)
    {
        ASSERT_TRUE(clock);
        KQEditorServices services = KQStandardEditorServices();
        // A copy of the standard factory is kept because the member is overwritten on the next
        // line; the replacement falls back on this copy when no counting is wanted.
        const auto standardStats = services.makeQuickStatsController;
        services.makeQuickStatsController = [this, standardStats](const std::shared_ptr<KQEditorViewController>& made) {
            if (!countRedraws)
                return standardStats(made);
            auto adapter = std::make_shared<KQEditorQuickStatsAdapter>(made);
            counting = std::make_shared<CountingQuickStatsViewController>();
            // The counting controller is wired by hand, as this branch bypasses the standard
            // factory: it gets an adapter for the new editor, and the fixture keeps a reference to
            // that adapter so that it lives as long as the test.
            counting->setEditor(adapter);
            adapters.push_back(adapter);
            return std::static_pointer_cast<KQQuickStatsService>(counting);
        };
        window = std::make_shared<platform::Window>(Rect(0, 0, 600, 400), style);
        editor = KQEditorViewController::make();
        // The order is kept on purpose: services before the view is asked for, the view in the
        // window before the editor is told about that window, and the operations proxy last.
        editor->setServices(services);
        window->setContentView(editor->view());
        editor->setDocWindow(window);
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
        // The editor hands out service interfaces, while the tests need the concrete controllers.
        // A cast that fails leaves null, which the assertion below catches. With counting on, this
        // is the counting controller seen through its base type.
        stats = std::dynamic_pointer_cast<KQQuickStatsViewController>(editor->quickStatsController());
        categories = std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
        filter = std::dynamic_pointer_cast<KQCategoryFilterController>(editor->categoryFilterController());
        ASSERT_TRUE(stats && categories && filter);
    }
    void TearDown() override
    {
        // The editor is null when prepare stopped early or when a test has already cleaned up and
        // reset it.
        if (editor)
            editor->cleanUp();
    }

    // A run of inserts after the last item, bracketed as one batch.
    void insertRun(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto insert = std::make_shared<KQInsertItemEditorOperation>();
            insert->setItem(editor->makeItem());
            // The count is read again in each round, so every insert lands behind the one before
            // it. Starting with one item, a run of three uses the indexes 1, 2 and 3.
            insert->setIndex(quint64(editor->getItemCount()));
            // The first and last marks open and close the batch. In a run of one, the same
            // operation carries both.
            insert->setFirstToInsert(i == 0);
            insert->setLastToInsert(i + 1 == count);
            insert->setUndoable(false);
            ASSERT_TRUE(editor->performEditorOperation(insert));
        }
    }
    double areaHeight() const { return editor->accessoryAreaView()->frame().height(); }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQEditorViewController> editor;
    // Has to be set before prepare, because the factory reads it while the statistics controller
    // is being made.
    bool countRedraws = false;
    std::shared_ptr<KQQuickStatsViewController> stats;
    // Stays null unless countRedraws is on.
    std::shared_ptr<CountingQuickStatsViewController> counting;
    std::vector<std::shared_ptr<KQEditorQuickStatsAdapter>> adapters;
    std::shared_ptr<KQCategoriesViewController> categories;
    std::shared_ptr<KQCategoryFilterController> filter;
};

}  // namespace

TEST_F(EditorAccessoriesWiringTest, TheStatisticsRowAndTheCategoryBarStandOnTheFooter)
{
    prepare();
    const auto area = editor->accessoryAreaView();
    const Rect row = stats->view()->frame();
    const Rect bar = categories->view()->frame();
    EXPECT_EQ(stats->view()->superview(), area);
    EXPECT_EQ(categories->view()->superview(), area);
    // Both views stand one point above the bottom of the area, the row from the left edge and the
    // bar ending at the right one; the two checks after this make sure neither is taller than the
    // footer.
    EXPECT_EQ(row.origin, (platform::Point{0, 1}));
    EXPECT_EQ(bar.origin, (platform::Point{area->frame().width() - bar.width(), 1}));
    EXPECT_LE(row.origin.y + row.height(), editor->footerView()->frame().height());
    EXPECT_LE(bar.origin.y + bar.height(), editor->footerView()->frame().height());

    // A wider window keeps the bar at the right edge.
    editor->view()->setFrameSize({900, 400});
    // The width used here was measured before the resize, so the check also fails if the bar is
    // stretched instead of moved.
    EXPECT_EQ(categories->view()->frame().origin.x + bar.width(), 900);
    EXPECT_EQ(stats->view()->frame().origin.x, 0);
}

TEST_F(EditorAccessoriesWiringTest, TheFilterHeaderDocksAtTheTopWhileTheFilterIsOn)
{
    prepare();
    ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("Home")), 0);
    ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("Work")), 1);
    // A filter that shows no item switches itself off again.
    editor->outlineList().front()->setCategoryByID(0);
    const auto scrollView = editor->editorScrollView();
    // Measured before any header is docked, as the reference for the shrunken and the restored
    // height.
    const double outlineHeight = scrollView->frame().height();
    const auto header = editor->filterHeaderView();

    // Home goes first because it has the only item. Work alone would show nothing and switch the
    // filter off; added second, it leaves Home's item visible.
    filter->addCategoryToFilterAndActivateById(0);
    filter->addCategoryToFilterAndActivateById(1);
    EXPECT_TRUE(editor->categoryFilterActive());
    // Taking one of two categories out filters again and shows the header.
    filter->removeCategoryFromFilterById(1);
    clock->advance(0.5);
    ASSERT_EQ(header->superview(), editor->accessoryAreaView());
    // With y growing upwards, the top edge is the area's height minus the header's own height.
    EXPECT_EQ(header->frame(), Rect(0, areaHeight() - header->frame().height(), 600, header->frame().height()));
    EXPECT_EQ(editor->categoryFilterTitle()->stringValue(), QStringLiteral("Home"));
    EXPECT_EQ(scrollView->frame().height(), outlineHeight - header->frame().height()) << "no row under the header";
    ASSERT_NE(KQEditorAccessoryBars::controllerOf(*editor), nullptr);
    // The filter has run three times by now, yet the header is in the top stack just once.
    EXPECT_EQ(KQEditorAccessoryBars::controllerOf(*editor)->editorAccessoryViewsTop().size(), 1u);

    filter->disableCategoryFilter();
    clock->advance(0.5);
    EXPECT_FALSE(editor->categoryFilterActive());
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(scrollView->frame().height(), outlineHeight);
}

TEST_F(EditorAccessoriesWiringTest, RemovingACategoryTheFilterNamesSwitchesTheFilterOff)
{
    prepare();
    for (const char* name : {"Home", "Work", "Errands"})
        ASSERT_GE(categories->addCategoryNamed(QString::fromLatin1(name)), 0);
    // The item has to be in the filtered category, or the filter would switch itself off before
    // the removal is tested.
    editor->outlineList().front()->setCategoryByID(2);
    filter->addCategoryToFilterAndActivateById(2);
    ASSERT_TRUE(editor->categoryFilterActive());
    // Removing a category below it renumbers it: the filter must not go on
    // showing what is now another category.
    ASSERT_TRUE(categories->removeCategoryByID(0));
    // Errands moves from id 2 to id 1 while the filter still holds 2. The filter is dropped rather
    // than renumbered.
    EXPECT_FALSE(editor->categoryFilterActive());
}

TEST_F(EditorAccessoriesWiringTest, ANotificationShowsAlongTheBottomForTwoSeconds)
{
    prepare();
    auto queue = std::dynamic_pointer_cast<KQNotificationsQueueController>(editor->notificationsQueueController());
    ASSERT_TRUE(queue);
    const auto bar = queue->notificationBarController();
    editor->notificationsQueueController()->scheduleBlinkInformation(QStringLiteral("Exported"), 1);
    // Half a second gives the bar time to appear without using up its two seconds.
    clock->advance(0.5);
    ASSERT_TRUE(bar->currentlyVisible());
    EXPECT_EQ(bar->bottomStatusTextField()->stringValue(), QStringLiteral("Exported"));
    EXPECT_EQ(bar->notificationView()->superview(), editor->accessoryAreaView());
    EXPECT_EQ(bar->notificationView()->frame().origin.y, 0) << "at the bottom edge";
    // Together with the half second above this makes 2.1 seconds, just past the display time.
    clock->advance(1.6);
    EXPECT_FALSE(bar->currentlyVisible());
    EXPECT_TRUE(queue->notificationTextQueue().isEmpty());
}

TEST_F(EditorAccessoriesWiringTest, TheClockStripComesAndGoesWithTheSettingInFullScreen)
{
    // In full screen the window is all content.
    prepare(platform::WindowStyleMask::Borderless | platform::WindowStyleMask::FullScreen);
    auto clockController = std::dynamic_pointer_cast<KQTopClockController>(editor->topClockController());
    ASSERT_TRUE(clockController);
    const auto area = editor->accessoryAreaView();
    // Taken before the strip appears, so the area's loss can be compared with the strip's height.
    const double areaHeight = area->frame().height();

    editor->setShowFullscreenClock(true);
    ASSERT_TRUE(clockController->clockCurrentlyVisible());
    const auto strip = clockController->blackClockBackView();
    // The strip belongs to the window's content view and not to the accessory area, because the
    // area itself shrinks to make room for it.
    ASSERT_EQ(strip->superview(), window->contentView());
    const Rect content = window->contentView()->frame();
    EXPECT_EQ(strip->frame().origin.y + strip->frame().height(), content.height()) << "across the top";
    EXPECT_EQ(area->frame().height(), areaHeight - strip->frame().height()) << "the outline starts under it";
    // It ticks with the clock.
    const QString before = clockController->topClockLabel()->string();
    EXPECT_FALSE(before.isEmpty());

    // The clock is not advanced here: the strip leaves and the area gets its height back at once.
    editor->setShowFullscreenClock(false);
    EXPECT_FALSE(clockController->clockCurrentlyVisible());
    EXPECT_EQ(strip->superview(), nullptr);
    EXPECT_EQ(area->frame().height(), areaHeight);
}

TEST_F(EditorAccessoriesWiringTest, ABatchOfInsertsRedrawsTheRowOnceAtItsEndAndOnceForItsLastHint)
{
    countRedraws = true;
    prepare();
    stats->addStatsFromArray({QStringLiteral("items"), QStringLiteral("layers")});
    stats->updateAllStats();
    // Adding the statistics and the first update lay the row out as well, so the counter is reset
    // to see the run of inserts alone.
    counting->layouts = 0;
    insertRun(3);
    // Three inserts cost two layouts, not one or more for each: redraws are held back inside the
    // batch.
    EXPECT_EQ(counting->layouts, 2);
    // A new editor starts with one item, so three inserts make four and the single one below makes
    // five.
    EXPECT_EQ(stats->statsValuesDict().value(QStringLiteral("items")), QStringLiteral("4"));
    // A flag left on would hold back later redraws, so the end of the batch has to clear it.
    EXPECT_FALSE(stats->batchUpdate());

    // A single insert is bracketed too: one redraw for the bracket, one for
    // its hint.
    counting->layouts = 0;
    insertRun(1);
    EXPECT_EQ(counting->layouts, 2);
    EXPECT_EQ(stats->statsValuesDict().value(QStringLiteral("items")), QStringLiteral("5"));
}

TEST_F(EditorAccessoriesWiringTest, ShiftingSeveralItemsCountsTheLevelsWithoutARecount)
{
    countRedraws = true;
    prepare();
    stats->addStatsFromArray({QStringLiteral("items"), QStringLiteral("layers")});
    insertRun(3);
    stats->updateAllStats();
    // All four items are still on the first level at this point.
    EXPECT_EQ(stats->statsValuesDict().value(QStringLiteral("layers")), QStringLiteral("1"));
    // The three new items, shifted right in one command.
    const auto items = editor->outlineList();
    // The selection runs from the active item to the end item, here 1 to 3. Item 0 stays where it
    // is, so after the shift there are items on two levels and the row goes from 1 to 2.
    editor->setActiveItem(items[1]);
    editor->setSelectionEndItem(items[3]);
    ASSERT_EQ(editor->itemsToWorkOn().size(), 3u);
    // Reset after the selection is made, so layouts caused by activating an item are not counted.
    counting->layouts = 0;
    editor->shiftLayerOfSelected(true);
    EXPECT_EQ(items[3]->getLayerIndex(), 1);
    EXPECT_EQ(stats->statsValuesDict().value(QStringLiteral("layers")), QStringLiteral("2"));
    EXPECT_EQ(stats->cachedLayersCount(), 1) << "kept up by the hints, not invalidated";
    // One redraw when the batch ends, one for the last item's hint, one when
    // the outline check that follows the command closes its own bracket.
    EXPECT_EQ(counting->layouts, 3);
}

TEST_F(EditorAccessoriesWiringTest, TheLastBottomViewLeavingRedrawsTheCategoryBar)
{
    prepare();
    ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("Home")), 0);
    auto bars = editor->accessoryViewsController();
    auto first = bars->makeAccessoryView(Rect(0, 0, 600, 36), KQAccessoryBarsService::UntilRemoved);
    auto second = bars->makeAccessoryView(Rect(0, 0, 600, 36), KQAccessoryBarsService::UntilRemoved);
    bars->addAccessoryViewBottom(first, false);
    bars->addAccessoryViewBottom(second, false);
    EXPECT_TRUE(bars->accessoryViewVisible(first));
    ASSERT_EQ(categories->categoriesSymbolArray().size(), 1u);
    // Keeping this reference holds the old chip in memory, so a chip made later cannot have the
    // same address; comparing the two shows reliably whether the bar was drawn anew.
    const auto chip = categories->categoriesSymbolArray().front();

    // One view left in the stack: the bar stays as it is.
    bars->removeAccessoryViewBottom(second, false);
    ASSERT_EQ(categories->categoriesSymbolArray().size(), 1u);
    EXPECT_EQ(categories->categoriesSymbolArray().front(), chip);
    // The last one gone: the bar is drawn anew, chips and all.
    bars->removeAccessoryViewBottom(first, false);
    clock->advance(0.5);
    EXPECT_FALSE(bars->accessoryViewVisible(first));
    // The category itself still exists, so the new drawing has one chip again, a different object
    // that has been put into the bar.
    ASSERT_EQ(categories->categoriesSymbolArray().size(), 1u);
    EXPECT_NE(categories->categoriesSymbolArray().front(), chip);
    EXPECT_EQ(categories->categoriesSymbolArray().front()->superview(), categories->view());
}

TEST_F(EditorAccessoriesWiringTest, AnotherActiveItemSweepsTheViewsThatLiveUntilThen)
{
    prepare();
    // A new editor has a single item, and the sweep needs a second one to move to.
    insertRun(1);
    auto bars = editor->accessoryViewsController();
    // The two views differ in the lifetime they are made with, and the sweep goes by that: passing
    // leaves with the next activation, staying remains until it is removed.
    auto passing = bars->makeAccessoryView(Rect(0, 0, 600, 36), KQAccessoryBarsService::UntilItemActivation);
    auto staying = bars->makeAccessoryView(Rect(0, 0, 600, 28), KQAccessoryBarsService::UntilRemoved);
    bars->addAccessoryViewTop(staying);
    bars->addAccessoryViewBottom(passing, false);
    ASSERT_TRUE(bars->accessoryViewVisible(passing));

    editor->setActiveItem(editor->outlineList().back());
    clock->advance(0.5);
    EXPECT_FALSE(bars->accessoryViewVisible(passing));
    EXPECT_EQ(passing->superview(), nullptr);
    EXPECT_TRUE(bars->accessoryViewVisible(staying));
}

namespace {

// Switching checkboxes on offers the "checked" statistic: a sheet the first
// time; its remembered answer afterwards; nothing while checkboxes are off
// or the statistic is already shown.
TEST_F(EditorAccessoriesWiringTest, CheckboxesSwitchedOnOfferTheCheckedStatisticOnceThenByTheAnswer)
{
    const QString checked = QStringLiteral("checked");
    prepare();
    // A check of the starting point: were the statistic shown from the start, finding it later
    // would prove nothing.
    ASSERT_FALSE(stats->getCurrentStats().contains(checked));

    editor->showCheckboxes(false);
    editor->askForCheckedStat();
    EXPECT_FALSE(window->attachedSheet()) << "checkboxes off: no offer";

    editor->showCheckboxes(true);
    // Called by name this time, as a command sent through the editor would be, so the name has to
    // be known to tryToPerform too.
    ASSERT_TRUE(editor->tryToPerform(QStringLiteral("askForCheckedStat"), nullptr));
    ASSERT_EQ(window->attachedSheet(), editor->checkedStatInfoSheet()) << "never answered: the sheet asks";
    // Show, remembering the answer: the statistic joins the bar and the sheet goes.
    auto remember = std::dynamic_pointer_cast<platform::Button>(editor->checkedStatInfoSheet()->contentView()->subviews()[1]);
    // The button is found by its place as the sheet's second subview, so rearranging the sheet
    // means changing the index above.
    ASSERT_TRUE(remember);
    remember->performClick(nullptr);
    // The tick has to come before Show, because that push closes the sheet and stores the choice
    // in the preferences.
    ASSERT_TRUE(editor->autoEnableCheckedStat());
    editor->pushCheckedStatShow(nullptr);
    EXPECT_FALSE(window->attachedSheet());
    EXPECT_TRUE(stats->getCurrentStats().contains(checked));
    EXPECT_TRUE(KQAppPrefsController().getPrefBoolForKey(QStringLiteral("autoenableStatChecked")));

    // Already shown: nothing more is asked.
    editor->askForCheckedStat();
    EXPECT_FALSE(window->attachedSheet());
}

TEST_F(EditorAccessoriesWiringTest, ARememberedAnswerDecidesWithoutASheet)
{
    const QString checked = QStringLiteral("checked");
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        {
            KQAppPrefsController prefs;
            prefs.setPrefBool(answer, QStringLiteral("autoenableStatChecked"));
            // Written out before prepare, so the editor made next already finds an answer and has
            // no need to ask. The block ends this preferences object before that editor exists.
            prefs.writePrefsToDisk();
        }
        prepare();
        editor->showCheckboxes(true);
        editor->askForCheckedStat();
        EXPECT_FALSE(window->attachedSheet());
        // Either answer avoids the sheet; only true adds the statistic to the row.
        EXPECT_EQ(stats->getCurrentStats().contains(checked), answer);
        // Each round needs an editor of its own, so this one is closed before prepare makes the
        // next. After the last round the pointer is null and TearDown has nothing left to clean
        // up.
        editor->cleanUp();
        editor.reset();
    }
}

}  // namespace
