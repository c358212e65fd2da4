/*
 * Checks how accessory views stack above and below an outline, how the outline's scroll view gives
 * up and regains room, and when delegates hear of it. The fixture joins a controller to a fake
 * editor and a recording delegate, and a virtual clock drives the animations. The expected frames
 * measure y upwards in an area 400 wide and 300 high; with no accessory views the scroll view sits
 * at y 30, above the footer, and is 270 high. Frames and stacks change at once, while a view that
 * is animated out stays in the view tree until the clock has advanced far enough.
 */
#include "accessories/KQEditorAccessoryViewsController.h"

#include "FakeEditorViews.h"
#include "accessories/KQEditorAccessoryView.h"
#include "accessories/KQEditorAccessoryViewDelegate.h"
#include "accessories/KQEditorAccessoryViewsControllerDelegate.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Box.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using platform::Rect;

namespace {

using AccessoryViewPtr = std::shared_ptr<KQEditorAccessoryView>;

// One object takes both delegate roles, so calls from the controller and about single views land
// in one list and their relative order can be compared.
class RecordingDelegate : public KQEditorAccessoryViewsControllerDelegate, public KQEditorAccessoryViewDelegate {
public:
    QStringList calls;
    void accessoryViewControllerDidRemoveLastTopView(KQEditorAccessoryViewsController&) override
    {
        calls << QStringLiteral("last top");
    }
    void accessoryViewControllerDidRemoveLastBottomView(KQEditorAccessoryViewsController&) override
    {
        calls << QStringLiteral("last bottom");
    }
    void accessoryViewWillBeRemovedFromDisplay(KQEditorAccessoryView& view) override
    {
        calls << QStringLiteral("will remove ") + view.identifier();
    }
};

class AccessoryViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // clock that `advance` cannot drive.
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
        ASSERT_TRUE(clock);
        controller->setEditor(editor);
        controller->setDelegate(delegate);
    }

    // The width of 120 differs from the 400 expected after adding, so the frame checks also show
    // that the view was stretched. Views with the default longevity of 0 outlast both the arrival
    // of other views and the activation sweep.
    AccessoryViewPtr accessory(const char* name, double height, unsigned longevity = 0)
    {
        auto view = std::make_shared<KQEditorAccessoryView>(Rect(0, 0, 120, height));
        view->setIdentifier(QString::fromLatin1(name));
        view->setLongevity(longevity);
        view->setDelegate(delegate);
        return view;
    }

    // Asks about the view tree, not the controller's stack. During a fade-out the two disagree:
    // this is still true when `accessoryViewVisible` is already false.
    bool shown(const AccessoryViewPtr& view) const { return view->superview() == editor->root; }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<FakeEditorViews> editor = std::make_shared<FakeEditorViews>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<KQEditorAccessoryViewsController> controller =
        std::make_shared<KQEditorAccessoryViewsController>();
};

TEST_F(AccessoryViewsTest, TopViewsStackUnderTheTopEdgeAndShortenTheOutline)
{
    const auto search = accessory("search", 30);
    const auto fold = accessory("fold", 40);
    controller->addAccessoryViewTop(search);
    controller->addAccessoryViewTop(fold);

    // Counting down from 300, search starts at 300 - 30 = 270 and fold below it at 270 - 40 = 230.
    // The outline keeps its lower edge at 30 and shrinks to 270 - 70 = 200.
    EXPECT_EQ(search->frame(), Rect(0, 270, 400, 30));
    EXPECT_EQ(fold->frame(), Rect(0, 230, 400, 40));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 200));
    EXPECT_TRUE(shown(search));
    // With y pointing up, 0 is the lower edge of a top view, the side that faces the outline.
    EXPECT_EQ(search->lineBox()->frame(), Rect(0, 0, 400, 0));
    EXPECT_EQ(search->lineBox()->boxType(), platform::BoxType::Separator);
    EXPECT_EQ(search->autoresizingMask(),
              platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::MinYMargin);
    // The outline gives up the room in a 0.2 s slide.
    const auto slides = platform::AnimationContext::runningAnimations(editor->scroll.get());
    ASSERT_FALSE(slides.empty());
    EXPECT_DOUBLE_EQ(slides.back().duration, 0.2);
}

TEST_F(AccessoryViewsTest, RemovingATopViewFadesItOutAndRestacksTheOthers)
{
    const auto search = accessory("search", 30);
    const auto fold = accessory("fold", 40);
    controller->addAccessoryViewTop(search);
    controller->addAccessoryViewTop(fold);

    controller->removeAccessoryViewTop(search);
    // Without search, fold moves up from 230 to 260 and the outline grows to 270 - 40 = 230, all
    // before any time has passed.
    EXPECT_EQ(fold->frame().origin, (platform::Point{0, 260}));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 230));
    EXPECT_FALSE(controller->accessoryViewVisible(search));
    EXPECT_TRUE(shown(search)) << "still fading out";
    // The alpha already reads as the fade's end value. Once the view has left the tree it is 1
    // again, so the same object can be shown later without being invisible.
    EXPECT_EQ(search->alphaValue(), 0);
    EXPECT_EQ(delegate->calls, QStringList{"will remove search"});

    clock->advance(0.2);
    EXPECT_FALSE(shown(search));
    EXPECT_EQ(search->alphaValue(), 1);

    // Passing false skips the fade, so the view is gone without a clock step. "last top" follows
    // the view's own notice and comes only now, because fold was still in the stack when search
    // went.
    controller->removeAccessoryViewTop(fold, false);
    EXPECT_FALSE(shown(fold));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 270));
    EXPECT_EQ(delegate->calls, (QStringList{"will remove search", "will remove fold", "last top"}));
}

TEST_F(AccessoryViewsTest, ATopViewShownAgainWhileFadingOutStays)
{
    const auto header = accessory("header", 30);
    controller->addAccessoryViewTop(header);
    controller->removeAccessoryViewTop(header);
    clock->advance(0.1);
    controller->addAccessoryViewTop(header);
    // In total 0.6 s have passed since the removal, well beyond the 0.2 s fade. A leftover
    // completion step from that fade would take the header away or change it here.
    clock->advance(0.5);

    EXPECT_TRUE(shown(header));
    EXPECT_TRUE(controller->accessoryViewVisible(header));
    EXPECT_EQ(header->alphaValue(), 1);
    EXPECT_EQ(header->frame(), Rect(0, 270, 400, 30));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 240));
}

TEST_F(AccessoryViewsTest, TheFirstBottomViewCoversTheFooter)
{
    const auto panel = accessory("panel", 60);
    controller->addAccessoryViewBottom(panel, true);
    // The panel starts at y 0 and hides the 30 of the footer, so the outline loses only 60 - 30 =
    // 30 of its 270.
    EXPECT_EQ(panel->frame(), Rect(0, 0, 400, 60));
    EXPECT_EQ(panel->lineBox()->frame(), Rect(0, 60, 400, 0));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 60, 400, 240)) << "30 shorter, not 60";

    const auto stats = accessory("stats", 40);
    controller->addAccessoryViewBottom(stats, false);
    // The footer is already covered, so a second view costs its full height: 240 - 40 = 200.
    EXPECT_EQ(stats->frame(), Rect(0, 60, 400, 40));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 100, 400, 200));

    controller->removeAccessoryViewBottom(panel, true);
    // Stats drops to y 0 while the panel heads for -60, its own height below the edge. The outline
    // then runs from 40 up to 300.
    EXPECT_EQ(stats->frame().origin, (platform::Point{0, 0}));
    EXPECT_EQ(panel->frame().origin, (platform::Point{0, -60}));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 40, 400, 260));
    controller->removeAccessoryViewBottom(stats, false);
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 270)) << "the footer's height taken back";
    EXPECT_EQ(delegate->calls, (QStringList{"will remove panel", "will remove stats", "last bottom"}));

    clock->advance(platform::AnimationContext::defaultDuration);
    EXPECT_FALSE(shown(panel));
    EXPECT_FALSE(shown(stats));
}

TEST_F(AccessoryViewsTest, ABottomViewShownAgainWhileSlidingOutStays)
{
    const auto panel = accessory("panel", 60, 1);
    controller->addAccessoryViewBottom(panel, true);
    controller->removeAccessoryViewBottom(panel, true);
    clock->advance(0.1);
    controller->addAccessoryViewBottom(panel, true);
    clock->advance(1.0);

    EXPECT_TRUE(shown(panel));
    EXPECT_TRUE(controller->accessoryViewVisible(panel));
    // The removal had sent the frame towards y -60, so adding the panel again must also restore
    // its place and not just its membership.
    EXPECT_EQ(panel->frame(), Rect(0, 0, 400, 60));
    EXPECT_EQ(panel->alphaValue(), 1);
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 60, 400, 240));
}

TEST_F(AccessoryViewsTest, AddingAViewSweepsAwayTheViewsThatLastUntilAnotherAppears)
{
    const auto search = accessory("search", 30, 2);
    const auto fold = accessory("fold", 30, 2);
    const auto header = accessory("header", 30, 0);
    controller->addAccessoryViewTop(header);
    controller->addAccessoryViewTop(search);
    controller->addAccessoryViewTop(fold);

    // Search, with longevity 2, goes as soon as fold arrives, while the header with 0 stays. Fold
    // takes the freed slot below the header at 270 - 30 = 240.
    EXPECT_EQ(controller->editorAccessoryViewsTop(), (std::vector<AccessoryViewPtr>{header, fold}));
    EXPECT_EQ(fold->frame().origin, (platform::Point{0, 240}));
    EXPECT_EQ(search->alphaValue(), 0) << "fading out";
    EXPECT_EQ(delegate->calls, QStringList{"will remove search"});

    // A bottom view sweeps the top stack too.
    controller->addAccessoryViewBottom(accessory("panel", 60, 1), true);
    EXPECT_EQ(controller->editorAccessoryViewsTop(), std::vector<AccessoryViewPtr>{header});
}

TEST_F(AccessoryViewsTest, SettingAnActiveItemRemovesThePanelsButNotTheFilterHeader)
{
    const auto header = accessory("header", 30, 0);
    const auto panel = accessory("panel", 60, 1);
    const auto stats = accessory("stats", 40, 1);
    controller->addAccessoryViewTop(header);
    controller->addAccessoryViewBottom(panel, true);
    controller->addAccessoryViewBottom(stats, true);

    controller->removeAccessoryViewsWithUntilItemActivationLongevity();
    EXPECT_TRUE(controller->editorAccessoryViewsBottom().empty());
    EXPECT_EQ(controller->editorAccessoryViewsTop(), std::vector<AccessoryViewPtr>{header});
    // Both panels had longevity 1 and are gone, so the outline is back above the footer at y 30
    // and loses only the header: 270 - 30 = 240.
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 240));
}

TEST_F(AccessoryViewsTest, ShowingExclusivelyRemovesTheWholeStackAtOnce)
{
    const auto a = accessory("a", 30);
    const auto b = accessory("b", 30);
    const auto header = accessory("header", 30);
    controller->addAccessoryViewTop(a);
    controller->addAccessoryViewTop(b);
    controller->showAccessoryViewExclusivelyTop(header);
    // The clock has not moved, so the displaced views must leave the tree within the call itself.
    EXPECT_FALSE(shown(a));
    EXPECT_FALSE(shown(b));
    EXPECT_EQ(controller->editorAccessoryViewsTop(), std::vector<AccessoryViewPtr>{header});
    EXPECT_EQ(header->frame(), Rect(0, 270, 400, 30));
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 240));

    const auto p = accessory("p", 50);
    const auto q = accessory("q", 20);
    controller->addAccessoryViewBottom(p, false);
    controller->showAccessoryViewExclusivelyBottom(q, false);
    EXPECT_EQ(controller->editorAccessoryViewsBottom(), std::vector<AccessoryViewPtr>{q});
    // Only q and the header take room now: 300 - 20 - 30 = 250, starting at y 20.
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 20, 400, 250));
}

TEST_F(AccessoryViewsTest, AddingTwiceAndRemovingAnAbsentViewAreIgnored)
{
    const auto a = accessory("a", 30);
    controller->addAccessoryViewTop(a);
    controller->addAccessoryViewTop(a);
    controller->removeAccessoryViewBottom(a, true);
    controller->removeAccessoryViewTop(accessory("other", 30));
    EXPECT_EQ(controller->editorAccessoryViewsTop(), std::vector<AccessoryViewPtr>{a});
    // A second entry for the same view would leave 210 instead of 240. The bottom removal looks
    // only at the bottom stack, so the view in the top stack stays.
    EXPECT_EQ(editor->scroll->frame(), Rect(0, 30, 400, 240));
    EXPECT_TRUE(delegate->calls.isEmpty());
}

}  // namespace
