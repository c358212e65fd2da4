/*
 * Checks the single controls, popovers, status items and the colour and font panels, first by
 * behaviour and then by what they draw. The behaviour tests act either as code, through setters,
 * or as the user, through clicks, mouse events and userDid calls, and compare what a Receiver or a
 * local delegate recorded. Menus and panels take their answers from the shared InteractionBroker,
 * which must be scripted before they are shown. The drawing tests render into a recording painter
 * or a QImage and examine the result. Shared objects outlive a test, so tests reset or empty the
 * ones they use.
 */
#include "platform/ui/controls/Button.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/panels/ColorPanel.h"
#include "platform/ui/panels/FontManager.h"
#include "platform/ui/panels/FontPanel.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ViewController.h"
#include "tests/support/Printers.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace platform;

namespace {

// Turns each action into a line of text that includes the sender's value at that moment, so one
// list comparison checks the number of actions, their order and the state they were sent in.
class Receiver : public Responder {
public:
    QStringList got;
    void toggle(const ObjectPtr& sender)
    {
        auto control = std::dynamic_pointer_cast<Control>(sender);
        // A sender that is not a Control is recorded as -9, which no test expects, so it shows up
        // as a failed comparison.
        got << QStringLiteral("toggle %1").arg(control ? control->integerValue() : -9);
    }
    void search(const ObjectPtr& sender)
    {
        got << QStringLiteral("search %1").arg(std::dynamic_pointer_cast<Control>(sender)->stringValue());
    }
    // The panel tests set a target but no action; the panels supply these two action names
    // themselves.
    void changeColor(const ObjectPtr&) { got << QStringLiteral("changeColor"); }
    void changeFont(const ObjectPtr&) { got << QStringLiteral("changeFont"); }
    const ActionTable& actionTable() const override
    {
        // The keys are the action names that controls send, and they differ from the method names:
        // "toggleCheckbox:" runs toggle. Sliders use that entry too, since it merely records an
        // integer value.
        static const ActionTable table = ActionTable::of<Receiver>(&Responder::actionTable(),
            {{"toggleCheckbox:", &Receiver::toggle}, {"searchTextFromSearchField:", &Receiver::search},
             {"changeColor:", &Receiver::changeColor}, {"changeFont:", &Receiver::changeFont}});
        return table;
    }
};

struct ClickCase {
    ButtonType type;
    bool mixed;
    // The button starts off, and its length must be three because the test expects three actions.
    std::vector<long> states;  // after each of three clicks
};

class ButtonClickTest : public ::testing::TestWithParam<ClickCase> {};

// Runs once for each ClickCase listed below.
TEST_P(ButtonClickTest, ClicksStepTheStateAndSendTheAction)
{
    auto receiver = std::make_shared<Receiver>();
    auto button = Button::buttonWithTitle_target_action(QStringLiteral("Box"), receiver, QStringLiteral("toggleCheckbox:"));
    button->setButtonType(GetParam().type);
    button->setAllowsMixedState(GetParam().mixed);
    for (long expected : GetParam().states) {
        button->performClick();
        EXPECT_EQ(button->state(), expected);
    }
    EXPECT_EQ(receiver->got.size(), 3);
    // The recorded value equals the state after the click, so the state must change before the
    // action goes out. For the mixed switch the last entry is "toggle 0".
    EXPECT_EQ(receiver->got.last(), QStringLiteral("toggle %1").arg(GetParam().states.back()));
    // Disabled: no state change, no action; from code: state only.
    button->setEnabled(false);
    button->performClick();
    button->setState(ControlStateValue::On);
    // Still three: neither the click on the disabled button nor setState added an action.
    EXPECT_EQ(receiver->got.size(), 3);
}

// From off, a plain switch alternates 1, 0, 1, and one that allows the mixed state cycles 1, -1,
// 0. A radio button stays on once clicked, and both momentary types read 0 after each click
// although they send their action.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickTest,
                         ::testing::Values(ClickCase{ButtonType::MomentaryPushIn, false, {0, 0, 0}},
                                           ClickCase{ButtonType::Switch, false, {1, 0, 1}},
                                           ClickCase{ButtonType::Switch, true, {1, -1, 0}},
                                           ClickCase{ButtonType::Radio, false, {1, 1, 1}},
                                           ClickCase{ButtonType::MomentaryChange, false, {0, 0, 0}}));

struct PlacementCase {
    ImageScaling scaling;
    ImageAlignment alignment;
    Size image;
    // The result for an image placed in a rectangle of 100 by 50 at the origin.
    Rect expected;
};

class ImagePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ImagePlacementTest, ScalesThenAligns)
{
    const auto& c = GetParam();
    EXPECT_EQ(ImagePlacement::rectForImage(c.image, Rect(0, 0, 100, 50), c.scaling, c.alignment), c.expected);
}

// A 20 by 10 image centred lies at (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20. One of 200 by 50 is
// halved to 100 by 25, leaving 12.5 above and below. Scaling 20 by 20 up takes the smaller factor,
// 50 / 20 = 2.5, which gives 50 by 50. Top right puts y at 50 - 10 = 40, so y grows upwards here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePlacementTest,
    ::testing::Values(PlacementCase{ImageScaling::ProportionallyDown, ImageAlignment::Center, {20, 10}, Rect(40, 20, 20, 10)},
                      PlacementCase{ImageScaling::ProportionallyDown, ImageAlignment::Center, {200, 50}, Rect(0, 12.5, 100, 25)},
                      PlacementCase{ImageScaling::ProportionallyUpOrDown, ImageAlignment::Left, {20, 20}, Rect(0, 0, 50, 50)},
                      PlacementCase{ImageScaling::AxesIndependently, ImageAlignment::Top, {20, 20}, Rect(0, 0, 100, 50)},
                      PlacementCase{ImageScaling::None, ImageAlignment::TopRight, {20, 10}, Rect(80, 40, 20, 10)}));

TEST(TextField, LabelsAreInertAndSizeToTheirText)
{
    auto label = TextField::labelWithString(QStringLiteral("+3"));
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isSelectable());
    EXPECT_FALSE(label->isBezeled());
    EXPECT_FALSE(label->drawsBackground());
    EXPECT_GT(label->frame().width(), 0);
    const double narrow = label->frame().width();
    label->setStringValue(QStringLiteral("+300"));
    // The frame is fitted on request; the test does not count on setStringValue to widen it.
    label->sizeToFit();
    EXPECT_GT(label->frame().width(), narrow);
    label->setStringValue(QStringLiteral("42"));
    EXPECT_EQ(label->intValue(), 42);
}

TEST(TextField, WrappingLabelsGrowWithTheirTextAtAFixedWidth)
{
    auto label = TextField::wrappingLabelWithString(QStringLiteral("one"));
    label->setPreferredMaxLayoutWidth(60);
    const double oneLine = label->intrinsicContentSize().height;
    label->setStringValue(QStringLiteral("several words that cannot fit on one line of sixty points"));
    // Demands about two lines or more, with one point allowed for rounding, without depending on
    // the font's exact line height.
    EXPECT_GT(label->intrinsicContentSize().height, 2 * oneLine - 1);
    // A wrapping label reports no natural width; its height follows from the preferred maximum
    // width.
    EXPECT_EQ(label->intrinsicContentSize().width, ViewNoIntrinsicMetric);
}

TEST(TextField, OnlyUserEditsReachTheDelegate)
{
    struct Delegate : ControlTextDelegate {
        QStringList calls;
        void controlTextDidBeginEditing(Control* c) override { calls << "begin " + c->stringValue(); }
        void controlTextDidChange(Control* c) override { calls << "change " + c->stringValue(); }
        void controlTextDidEndEditing(Control* c) override { calls << "end " + c->stringValue(); }
    };
    auto field = TextField::textFieldWithString(QString());
    auto delegate = std::make_shared<Delegate>();
    field->setDelegate(delegate);
    // Leaves no trace in calls, because text set from code is not an edit.
    field->setStringValue(QStringLiteral("code"));
    field->userDidChangeText(QStringLiteral("a"));
    field->userDidChangeText(QStringLiteral("ab"));
    field->userDidEndEditing();
    // "begin a" shows that the field already holds the new text when editing is reported as begun.
    // The second edit brings only a change, as the session is still open.
    EXPECT_EQ(delegate->calls, QStringList({"begin a", "change a", "change ab", "end ab"}));
}

TEST(SearchField, EditsAndCommitsSendTheActionClearingEndsTheSearch)
{
    struct Delegate : SearchFieldDelegate {
        QStringList calls;
        void controlTextDidChange(Control*) override { calls << "change"; }
        void searchFieldDidStartSearching(SearchField*) override { calls << "start"; }
        void searchFieldDidEndSearching(SearchField*) override { calls << "end"; }
    };
    // The application object is shared, so state left by an earlier test is cleared before actions
    // are sent.
    Application::sharedApplication().resetForTesting();
    auto receiver = std::make_shared<Receiver>();
    auto field = std::make_shared<SearchField>();
    auto delegate = std::make_shared<Delegate>();
    field->setSearchDelegate(delegate);
    field->setTarget(receiver);
    field->setAction(QStringLiteral("searchTextFromSearchField:"));
    field->setStringValue(QString());  // from code: nothing
    field->userDidChangeText(QStringLiteral("ap"));
    // Committing unchanged text sends the action again but tells the delegate nothing.
    field->userDidCommit();
    field->userDidChangeText(QString());
    EXPECT_EQ(receiver->got, QStringList({"search ap", "search ap", "search "}));
    // The first edit gives "change" and then "start"; clearing the field gives "change" and then
    // "end". The commit between them accounts for the second "search ap" above, and clearing still
    // sends an action with empty text.
    EXPECT_EQ(delegate->calls, QStringList({"change", "start", "change", "end"}));
}

TEST(PopUpButton, TitlesAreUniqueAndSelectionFollowsTheMenu)
{
    PopUpButton popup;
    popup.addItemsWithTitles({"Outline", "Notes", "Outline"});
    // Adding a title that exists removes the earlier item and appends the new one, so the second
    // "Outline" ends up after "Notes" at index 1.
    EXPECT_EQ(popup.itemTitles(), QStringList({"Notes", "Outline"}));
    popup.itemWithTitle("Outline")->setTag(7);
    EXPECT_TRUE(popup.selectItemWithTag(7));
    EXPECT_EQ(popup.titleOfSelectedItem(), "Outline");
    EXPECT_EQ(popup.indexOfSelectedItem(), 1);
    EXPECT_EQ(popup.selectedTag(), 7);
    EXPECT_FALSE(popup.selectItemWithTag(99));
    popup.removeAllItems();
    EXPECT_EQ(popup.indexOfSelectedItem(), -1);
    // With no items left, both the index and the tag read -1.
    EXPECT_EQ(popup.selectedTag(), -1);
}

TEST(ProgressIndicator, IncrementsStayWithinTheRange)
{
    ProgressIndicator p;
    p.setMaxValue(3);
    p.incrementBy(1);
    p.incrementBy(5);
    // 0 + 1 + 5 would be 6 and is held at the maximum of 3; 3 - 10 would be -7 and is held at 0.
    EXPECT_EQ(p.doubleValue(), 3);
    p.incrementBy(-10);
    EXPECT_EQ(p.doubleValue(), 0);
}

TEST(Slider, ValuesStayInRangeAndOnTicksWhenAsked)
{
    Application::sharedApplication().resetForTesting();
    auto receiver = std::make_shared<Receiver>();
    auto slider = std::make_shared<Slider>();
    slider->setMaxValue(10);
    // Eleven marks over 0 to 10 include both ends, so they are 10 / (11 - 1) = 1 apart: 3.4 snaps
    // to 3 and 6.6 to 7.
    slider->setNumberOfTickMarks(11);
    slider->setAllowsTickMarkValuesOnly(true);
    slider->setTarget(receiver);
    slider->setAction(QStringLiteral("toggleCheckbox:"));
    slider->setDoubleValue(3.4);
    EXPECT_EQ(slider->intValue(), 3);
    slider->setDoubleValue(42);
    EXPECT_EQ(slider->doubleValue(), 10);
    EXPECT_TRUE(receiver->got.isEmpty());  // from code: no action
    // The user's path snaps just as the setter does, and then sends the action with the snapped
    // value.
    slider->userSetValue(6.6);
    EXPECT_EQ(receiver->got, QStringList{"toggle 7"});
}

TEST(Slider, APressOrADragMovesTheKnobToThePointer)
{
    Application::sharedApplication().resetForTesting();
    auto receiver = std::make_shared<Receiver>();
    // A 100-point track between the knob's two half widths.
    auto slider = std::make_shared<Slider>(Rect(0, 0, 116, 20));
    slider->setMaxValue(200);
    slider->setTarget(receiver);
    slider->setAction(QStringLiteral("toggleCheckbox:"));
    slider->mouseDown(Event::mouse(EventType::LeftMouseDown, Point{8 + 25, 10}));
    // The track starts at x = 8 and is 100 points long, so x = 33 gives (33 - 8) / 100 * 200 = 50.
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 50);
    EXPECT_DOUBLE_EQ(slider->knobCenter().x, 33);
    slider->mouseDragged(Event::mouse(EventType::LeftMouseDragged, Point{500, 10}));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 200) << "past the end: the maximum";
    slider->mouseDragged(Event::mouse(EventType::LeftMouseDragged, Point{-30, 10}));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0);
    // One action for the press and one for each drag, carrying the value after it was limited to
    // the range.
    EXPECT_EQ(receiver->got, (QStringList{"toggle 50", "toggle 200", "toggle 0"}));
    slider->setEnabled(false);
    // On an enabled slider x = 58 would give 100, so a value still at 0 shows that the press was
    // ignored.
    slider->mouseDown(Event::mouse(EventType::LeftMouseDown, Point{58, 10}));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0) << "a disabled slider stays";
}

TEST(Popover, TransientPopoversCloseOnAClickOutside)
{
    struct Delegate : PopoverDelegate {
        QStringList calls;
        // Switches the delegate's veto, so the same outside click can be tried with and without
        // permission to close.
        bool allow = true;
        bool popoverShouldClose(Popover*) override { return allow; }
        void popoverDidShow(Popover*) override { calls << "shown"; }
        void popoverDidClose(Popover*) override { calls << "closed"; }
    };
    auto item = StatusBar::systemStatusBar().statusItemWithLength(StatusItem::SquareLength);
    EXPECT_EQ(item->anchorView()->frame(), Rect(0, 0, StatusBar::Thickness, StatusBar::Thickness));
    auto popover = std::make_shared<Popover>();
    auto delegate = std::make_shared<Delegate>();
    popover->setDelegate(delegate);
    popover->setContentViewController(std::make_shared<ViewController>());
    popover->setBehavior(PopoverBehavior::Transient);
    popover->showRelativeToRect_ofView_preferredEdge(Rect(), item->anchorView(), RectEdge::MinY);
    EXPECT_TRUE(popover->isShown());
    // The empty rectangle passed above stands for the anchor view's whole bounds.
    EXPECT_EQ(popover->positioningRect(), item->anchorView()->bounds());
    delegate->allow = false;
    // A transient popover asks popoverShouldClose before it closes, and false keeps it open. This
    // refused click leaves no "closed" entry in the list below.
    popover->clickOutside();
    EXPECT_TRUE(popover->isShown());
    delegate->allow = true;
    popover->clickOutside();
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(delegate->calls, QStringList({"shown", "closed"}));
    // The status bar is shared, so the item is taken out again. The check after it requires the
    // bar to be empty, which means that any other test adding items must remove them too.
    StatusBar::systemStatusBar().removeStatusItem(item);
    EXPECT_TRUE(StatusBar::systemStatusBar().items().empty());
}

TEST(StatusItem, ClicksReachTheCustomViewOrPopUpTheMenu)
{
    struct ItemView : View {
        QStringList clicks;
        void mouseDown(const Event& e) override { clicks << QStringLiteral("left %1").arg(e.modifierFlags()); }
        void rightMouseDown(const Event&) override { clicks << "right"; }
        void otherMouseDown(const Event& e) override { clicks << QStringLiteral("other %1").arg(e.buttonNumber()); }
    };
    auto& broker = InteractionBroker::shared();
    broker.resetForTesting();
    auto item = std::make_shared<StatusItem>(StatusItem::SquareLength);
    auto view = std::make_shared<ItemView>();
    item->setView(view);
    // The first argument is the mouse button: 0 goes to mouseDown, 1 to rightMouseDown and 2 to
    // otherMouseDown. The modifiers travel in the event, where Option reads as 524288, or 1 << 19.
    item->click(0, EventModifierFlags::Option);
    item->click(1);
    item->click(2);
    EXPECT_EQ(view->clicks, QStringList({"left 524288", "right", "other 2"}));
    // A custom view also becomes the anchor that a popover would attach to.
    EXPECT_EQ(item->anchorView(), view);

    auto menuItem = std::make_shared<StatusItem>(StatusItem::SquareLength);
    menuItem->setMenu(Menu::make(QStringLiteral("Quick Access")));
    // The answer is queued before the click because opening the menu asks the broker for one.
    broker.script(InteractionAnswer::dismiss());
    menuItem->click();
    EXPECT_EQ(broker.countOf(InteractionKind::ContextMenu), 1);
    // Clears the counts and the script so that they do not carry over into other tests.
    broker.resetForTesting();
}

TEST(Panels, ColourAndFontPanelsAnswerFromTheScript)
{
    auto& broker = InteractionBroker::shared();
    broker.resetForTesting();
    Application::sharedApplication().resetForTesting();
    auto receiver = std::make_shared<Receiver>();
    auto colors = ColorPanel::sharedColorPanel();
    colors->setTarget(receiver);
    // Answers are used up in order: red for the first showing of the colour panel, a dismissal for
    // the second, and the font for the font panel.
    broker.script({InteractionAnswer::pickColor(Color::redColor()), InteractionAnswer::dismiss(),
                   InteractionAnswer::pickFont(Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 18))});
    colors->makeKeyAndOrderFront();
    colors->makeKeyAndOrderFront();
    // The dismissed second showing keeps the colour picked in the first.
    EXPECT_EQ(colors->color(), Color::redColor());
    EXPECT_TRUE(colors->isVisible());

    FontManager& fonts = FontManager::sharedFontManager();
    fonts.setTarget(receiver);
    const Font before = Font::systemFontOfSize(13);
    fonts.orderFrontFontPanel();
    // The picked font replaces the one passed in, both in name and in size: system font 13 becomes
    // Helvetica Neue Bold 18.
    EXPECT_EQ(fonts.convertFont(before).fontName(), "Helvetica Neue Bold");
    EXPECT_EQ(fonts.convertFont(before).pointSize(), 18);
    // Three showings but two actions, since the dismissal changed nothing and so sent nothing.
    EXPECT_EQ(receiver->got, QStringList({"changeColor", "changeFont"}));
    EXPECT_EQ(broker.countOf(InteractionKind::ColorPanel), 2);
    EXPECT_EQ(broker.countOf(InteractionKind::FontPanel), 1);
    fonts.resetForTesting();
    colors->close();
    broker.resetForTesting();
}

}  // namespace

TEST(ButtonDrawing, APushButtonCentresItsTitleAndACheckboxPutsItRightOfItsBox)
{
    struct Case {
        ButtonType type;
        bool titleCentred;
    };
    for (const Case c : {Case{ButtonType::MomentaryPushIn, true}, Case{ButtonType::Switch, false},
                         Case{ButtonType::Radio, false}}) {
        auto button = std::make_shared<Button>(Rect(0, 0, 120, 30));
        button->setButtonType(c.type);
        button->setTitle(QStringLiteral("Press"));
        // Records drawing operations with their rectangles, so the layout can be checked without
        // looking at pixels.
        RecordingPainter painter(Size{120, 30}, false);
        button->displayRectIgnoringOpacity(button->bounds(), painter);
        const auto texts = painter.operationsOfKind(PaintOperation::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        const Rect title = texts[0].rect;
        // The title is centred vertically for all three types: 15 is half the height of 30.
        // Horizontally, a push button has it around 60, half of 120, while the other two start it
        // at 18 or further right, clear of the box.
        EXPECT_NEAR(title.midY(), 15, 0.5);
        if (c.titleCentred)
            EXPECT_NEAR(title.midX(), 60, 0.5);
        else
            EXPECT_GE(title.origin.x, 18);
        // Something is stroked around the bezel or the box.
        EXPECT_FALSE(painter.operationsOfKind(PaintOperation::Kind::StrokePath).empty());
    }
}

TEST(TextFieldDrawing, APlainValueIsDrawnWithTheFieldsAlignment)
{
    struct Case {
        TextAlignment alignment;
        double expectedMid;  // where the ink's middle lies, of 200 points
    };
    for (const Case c : {Case{TextAlignment::Left, 15}, Case{TextAlignment::Center, 100},
                         Case{TextAlignment::Right, 185}}) {
        auto field = std::make_shared<TextField>(Rect(0, 0, 200, 20));
        // Without a bezel, the dark pixels counted below come from the text alone.
        field->setBezeled(false);
        field->setStringValue(QStringLiteral("MMM"));
        field->setAlignment(c.alignment);
        QImage canvas(200, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            // The painter lives in its own block so that it is finished with the canvas before the
            // pixels are read.
            QtPainter painter(&canvas, Size{200, 20}, false);
            field->displayRectIgnoringOpacity(field->bounds(), painter);
        }
        // Start values that no pixel can produce: if nothing dark is found, right stays below left
        // and the assertion after the loops fails.
        int left = 200, right = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(canvas.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << "nothing drawn";
        // The expected middles are 85 points apart, so a tolerance of 16 absorbs differences
        // between fonts without confusing two alignments.
        EXPECT_NEAR((left + right) / 2.0, c.expectedMid, 16) << int(c.alignment);
    }
}

// A checkbox or radio button shows its state inside its box: nothing when
// off, a tick or a dot when on, a dash when mixed.
TEST(ButtonDrawing, TheBoxShowsTheStateMark)
{
    // Renders the button and returns the number of dark pixels in the box together with their
    // first and last row. The count tells whether there is a mark, and the two rows tell how tall
    // it is.
    auto darkInBox = [](const std::shared_ptr<Button>& button) {
        QImage canvas(120, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            QtPainter painter(&canvas, Size{120, 20}, false);
            button->displayRectIgnoringOpacity(button->bounds(), painter);
        }
        int dark = 0, top = 20, bottom = -1;
        // Inside the box's border: the box is 13 points at the leading edge.
        for (int y = 5; y < 15; ++y)
            for (int x = 4; x < 13; ++x)
                if (qGray(canvas.pixel(x, y)) < 100) {
                    ++dark;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // With no dark pixel the rows keep their start values 20 and -1, so they mean something
        // only when the count is above zero.
        return std::make_tuple(dark, top, bottom);
    };
    auto checkbox = Button::checkboxWithTitle_target_action(QString(), nullptr, QString());
    checkbox->setFrame(Rect(0, 0, 120, 20));
    // The title is empty and the scan stays inside the border, so an unmarked box counts exactly
    // zero.
    EXPECT_EQ(std::get<0>(darkInBox(checkbox)), 0);
    checkbox->setState(ControlStateValue::On);
    const auto [tick, tickTop, tickBottom] = darkInBox(checkbox);
    EXPECT_GT(tick, 8);
    EXPECT_GE(tickBottom - tickTop, 4) << "a tick, not a line";
    // The mixed state is allowed before it is set, as a checkbox has two states otherwise.
    checkbox->setAllowsMixedState(true);
    checkbox->setState(ControlStateValue::Mixed);
    const auto [dash, dashTop, dashBottom] = darkInBox(checkbox);
    EXPECT_GT(dash, 4);
    // A difference of 2 means three rows at most, whereas the tick above had to span at least
    // five.
    EXPECT_LE(dashBottom - dashTop, 2) << "a dash";

    auto radio = Button::radioButtonWithTitle_target_action(QString(), nullptr, QString());
    radio->setFrame(Rect(0, 0, 120, 20));
    EXPECT_EQ(std::get<0>(darkInBox(radio)), 0);
    radio->setState(ControlStateValue::On);
    // Only the amount of ink is checked for the dot, not its shape.
    EXPECT_GT(std::get<0>(darkInBox(radio)), 8);
}
