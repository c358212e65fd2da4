/*
 * Drives windows through their public calls and checks rectangles, attachments and, above all, the
 * order in which delegates and views are told of changes. The fixture gives its windows one
 * recording delegate, and that delegate and the test views append strings to one log, so a single
 * comparison checks the order between different receivers. Entries start with a window title or a
 * view name because the log is shared. The run loop and the application are process-wide and are
 * reset before each test. Work that a window puts off, such as a sheet's completion, shows only
 * after the run loop has been run.
 */
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/TitlebarAccessoryViewController.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// One instance serves several windows, so each entry begins with the title of the window that sent
// the message. Window titles must therefore differ within a test that compares entries from more
// than one window.
class RecordingDelegate : public Object, public WindowDelegate {
public:
    explicit RecordingDelegate(Log* log) : log_(log) {}
    std::string nameOf(Window* w) const { return w->title().toStdString(); }
    void windowWillStartLiveResize(Window* w) override { log_->push_back(nameOf(w) + " willStartLiveResize"); }
    void windowDidEndLiveResize(Window* w) override { log_->push_back(nameOf(w) + " didEndLiveResize"); }
    void windowDidBecomeKey(Window* w) override { log_->push_back(nameOf(w) + " didBecomeKey"); }
    void windowDidResignKey(Window* w) override { log_->push_back(nameOf(w) + " didResignKey"); }
    void windowDidBecomeMain(Window* w) override { log_->push_back(nameOf(w) + " didBecomeMain"); }
    void windowDidResignMain(Window* w) override { log_->push_back(nameOf(w) + " didResignMain"); }
    bool windowShouldClose(Window* w) override
    {
        // Logged before the answer is given, so a refused close leaves an entry too.
        log_->push_back(nameOf(w) + " shouldClose");
        return allowClose;
    }
    void windowWillClose(Window* w) override { log_->push_back(nameOf(w) + " willClose"); }
    void windowWillEnterFullScreen(Window* w) override
    {
        log_->push_back(nameOf(w) + " willEnterFullScreen");
        // Samples the style mask while the message is being delivered; reading it after the toggle
        // would only show the final state.
        fullScreenBitDuringWill = (w->styleMask() & WindowStyleMask::FullScreen) != 0;
    }
    void windowDidEnterFullScreen(Window* w) override { log_->push_back(nameOf(w) + " didEnterFullScreen"); }
    void windowWillExitFullScreen(Window* w) override { log_->push_back(nameOf(w) + " willExitFullScreen"); }
    void windowDidExitFullScreen(Window* w) override { log_->push_back(nameOf(w) + " didExitFullScreen"); }
    // Null until a test sets the field, which leaves the window free to take its undo manager from
    // elsewhere.
    std::shared_ptr<UndoManager> windowWillReturnUndoManager(Window*) override { return undoManager; }

    bool allowClose = true;
    // Starts as true, the opposite of what the full-screen test expects, so that test also fails
    // if the message never arrives.
    bool fullScreenBitDuringWill = true;
    std::shared_ptr<UndoManager> undoManager;

private:
    // Not owned; the log must outlive the delegate.
    Log* log_;
};

// Writes to the same log as the delegate and adds whether inLiveResize() held at that very moment,
// which shows on which side of the message the state flips.
class LiveResizeView : public View {
public:
    explicit LiveResizeView(Log* log) : log_(log) {}
    void viewWillStartLiveResize() override { log_->push_back(std::string("view willStart ") + (inLiveResize() ? "in" : "out")); }
    void viewDidEndLiveResize() override { log_->push_back(std::string("view didEnd ") + (inLiveResize() ? "in" : "out")); }

private:
    Log* log_;
};

class WindowTest : public ::testing::Test {
protected:
    // Both objects outlive a single test, so windows or pending events from an earlier one could
    // otherwise show up in the next.
    void SetUp() override
    {
        RunLoop::main().reset();
        Application::sharedApplication().resetForTesting();
    }
    void TearDown() override { Application::sharedApplication().resetForTesting(); }

    // The rectangle is the content area, not the frame: with the default 400 x 300 and a title
    // bar, the frame comes out 328 high. The fixture's own pointer keeps the delegate alive for
    // the whole test.
    std::shared_ptr<Window> makeWindow(const char* title, Rect content = Rect(100, 100, 400, 300))
    {
        auto w = std::make_shared<Window>(content, WindowStyleMask::Titled | WindowStyleMask::Closable);
        w->setTitle(QString::fromLatin1(title));
        w->setDelegate(delegate);
        return w;
    }

    // Declared before the delegate that points to it, so it is built first and destroyed last.
    Log log;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(&log);
};

}  // namespace

TEST_F(WindowTest, FrameAndContentRectangles)
{
    struct Case {
        unsigned style;
        Rect content, frame;
    };
    using namespace WindowStyleMask;
    // A plain title bar adds 28 to the height, 300 + 28 = 328, and leaves the origin alone. With
    // FullSizeContentView the content runs under the bar, so nothing is added, and a borderless
    // window has no bar at all.
    const Case cases[] = {
        {Titled | Closable, {10, 20, 400, 300}, {10, 20, 400, 328}},
        {Titled | FullSizeContentView, {10, 20, 400, 300}, {10, 20, 400, 300}},
        {Borderless, {0, 0, 50, 60}, {0, 0, 50, 60}},
    };
    for (const Case& c : cases) {
        // The style is printed on failure to tell which row of the table was wrong.
        EXPECT_EQ(Window::frameRectForContentRect(c.content, c.style), c.frame) << c.style;
        auto w = std::make_shared<Window>(c.content, c.style);
        EXPECT_EQ(w->frame(), c.frame);
        EXPECT_EQ(w->contentView()->frame(), Rect(0, 0, c.content.width(), c.content.height()));
        // The title bar's height is the frame view's height less the content view's.
        EXPECT_EQ(w->contentView()->superview(), w->frameView());
        EXPECT_EQ(w->frameView()->frame().height() - w->contentView()->frame().height(), c.frame.height() - c.content.height());
        EXPECT_EQ(w->contentView()->window(), w);
    }

    auto w = makeWindow("w");
    // The frame is given here and the content follows: 428 - 28 = 400.
    w->setFrame(Rect(0, 0, 500, 428), false);
    EXPECT_EQ(w->contentView()->frame(), Rect(0, 0, 500, 400));
    // The new frame is 100 + 28 = 128 high. Its top was at 0 + 428, and y grows upwards, so the
    // origin moves to 428 - 128 = 300.
    w->setContentSize(Size{200, 100});
    EXPECT_EQ(w->frame(), Rect(0, 300, 200, 128));  // the top edge stays
    EXPECT_EQ(w->contentLayoutRect(), Rect(0, 0, 200, 100));
    w->setBackingScaleFactor(2.0);
    EXPECT_EQ(w->backingScaleFactor(), 2.0);
}

TEST_F(WindowTest, CenterPutsAThirdOfTheFreeHeightAbove)
{
    // The visible frame is 25 lower than the screen, which tells the two apart: centring in the
    // full 900 would give a y of 400 instead of 383.
    Screen::setScreens({Screen(Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875))});
    auto w = makeWindow("w", Rect(0, 0, 400, 272));  // frame 400 x 300
    w->center();
    // Across, (1440 - 400) / 2 = 520. Upwards, 875 - 300 = 575 is free; a third of it goes above
    // and two thirds, about 383.3, below, which gives 383.
    EXPECT_EQ(w->frame(), Rect(520, 383, 400, 300));
    EXPECT_EQ(Screen::mainScreen().visibleFrame(), Rect(0, 0, 1440, 875));
}

TEST_F(WindowTest, KeyAndMainChangesReachTheDelegatesInOrder)
{
    auto one = makeWindow("one");
    auto two = makeWindow("two");
    one->makeKeyAndOrderFront();
    two->makeKeyAndOrderFront();
    // The key status changes hands completely before the main status does, and in each pair the
    // old window resigns before the new one takes over.
    EXPECT_EQ(log, (Log{"one didBecomeKey", "one didBecomeMain", "one didResignKey", "two didBecomeKey",
                        "one didResignMain", "two didBecomeMain"}));
    auto& app = Application::sharedApplication();
    EXPECT_EQ(app.keyWindow(), two);
    EXPECT_EQ(app.mainWindow(), two);
    // The list runs from front to back, so the window ordered front last comes first.
    EXPECT_EQ(app.orderedWindows(), (std::vector<std::shared_ptr<Window>>{two, one}));
    EXPECT_TRUE(two->isKeyWindow());
    EXPECT_FALSE(one->isKeyWindow());

    // Closing asks the delegate first; closing hands key and main on.
    log.clear();
    // A refusal must stop everything after the question, so the first attempt adds just one
    // shouldClose entry to the log.
    delegate->allowClose = false;
    two->performClose();
    EXPECT_TRUE(two->isVisible());
    delegate->allowClose = true;
    two->performClose();
    EXPECT_FALSE(two->isVisible());
    // The first entry is the refused attempt. In the second, willClose comes before the window
    // gives up key and main, so the delegate hears of the closing while the window still has both.
    EXPECT_EQ(log, (Log{"two shouldClose", "two shouldClose", "two willClose", "two didResignKey", "one didBecomeKey",
                        "two didResignMain", "one didBecomeMain"}));
    EXPECT_EQ(app.keyWindow(), one);
}

TEST_F(WindowTest, LiveResizeAndFullScreenMessagesInOrder)
{
    auto w = makeWindow("w");
    // The view shares the delegate's log, so the final comparison also fixes the order between
    // window messages and view messages.
    w->contentView()->addSubview(std::make_shared<LiveResizeView>(&log));
    w->beginLiveResize();
    EXPECT_TRUE(w->contentView()->inLiveResize());
    w->endLiveResize();
    EXPECT_FALSE(w->contentView()->inLiveResize());
    w->toggleFullScreen();
    EXPECT_TRUE(w->styleMask() & WindowStyleMask::FullScreen);
    // The bit is set only after the will message, so a delegate can still see the windowed state
    // there.
    EXPECT_FALSE(delegate->fullScreenBitDuringWill);
    w->toggleFullScreen();
    EXPECT_FALSE(w->styleMask() & WindowStyleMask::FullScreen);
    // The delegate's messages enclose the view's: it hears of the start first and of the end last.
    // The view is already in live resize at its start message and already out of it at its end
    // message.
    EXPECT_EQ(log, (Log{"w willStartLiveResize", "view willStart in", "view didEnd out", "w didEndLiveResize",
                        "w willEnterFullScreen", "w didEnterFullScreen", "w willExitFullScreen",
                        "w didExitFullScreen"}));
}

TEST_F(WindowTest, SheetsEndWithTheirReturnCodeAsALaterEvent)
{
    auto w = makeWindow("w");
    auto sheet = makeWindow("sheet", Rect(0, 0, 200, 100));
    w->makeKeyAndOrderFront();
    std::vector<long> codes;
    // The handler refers to the local vector, so it has to run before the test returns; running
    // the loop below sees to that.
    w->beginSheet(sheet, [&](long code) { codes.push_back(code); });
    EXPECT_EQ(w->attachedSheet(), sheet);
    EXPECT_EQ(sheet->sheetParent(), w);
    EXPECT_TRUE(sheet->isVisible());
    // Adding 100 marks this handler's codes. The later check for exactly one code proves that the
    // refused sheet's handler never ran, not even with an abort code.
    w->beginSheet(makeWindow("second"), [&](long code) { codes.push_back(code + 100); });  // one at a time
    w->endSheet(makeWindow("stranger"), 5);  // not the attached sheet: nothing
    w->endSheet(sheet, Window::ModalResponseOK);
    // Ending the sheet only queues the completion, so the caller of endSheet finishes its own work
    // before the handler runs.
    EXPECT_TRUE(codes.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(codes, (std::vector<long>{Window::ModalResponseOK}));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(w->attachedSheet(), nullptr);
    // Once the sheet is gone its parent is the key window, with no further call from the test.
    EXPECT_TRUE(w->isKeyWindow());
}

// Closing a window aborts its sheet even when the window holds the sheet's
// only reference.
TEST_F(WindowTest, ClosingAWindowAbortsASheetOnlyItHolds)
{
    auto w = makeWindow("w");
    w->makeKeyAndOrderFront();
    std::vector<long> codes;
    // A weak pointer lets the test watch the sheet without keeping it alive.
    std::weak_ptr<Window> sheet;
    {
        // This strong reference ends with the block, so from then on the sheet lives only through
        // the window's attachment.
        auto made = makeWindow("sheet", Rect(0, 0, 200, 100));
        sheet = made;
        w->beginSheet(made, [&](long code) { codes.push_back(code); });
    }
    // Without this check the test could pass on a sheet that had died before the close, which is
    // not the case it is meant to cover.
    ASSERT_FALSE(sheet.expired());
    w->close();
    // The abort code is read only after the loop has run, as the completion may arrive as a later
    // event.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(codes, (std::vector<long>{Window::ModalResponseAbort}));
    EXPECT_EQ(w->attachedSheet(), nullptr);
}

TEST_F(WindowTest, UndoManagerComesFromTheDelegateOrTheDocument)
{
    struct Document : Responder {
        std::shared_ptr<UndoManager> manager = std::make_shared<UndoManager>();
        std::shared_ptr<UndoManager> undoManager() const override { return manager; }
    };
    auto w = makeWindow("w");
    auto document = std::make_shared<Document>();
    auto controller = std::make_shared<WindowController>(w);
    controller->setWindow(w);
    controller->setDocument(document);
    // The delegate's manager is still null at this point, so the question falls through to the
    // document set on the controller.
    EXPECT_EQ(w->undoManager(), document->manager);
    delegate->undoManager = std::make_shared<UndoManager>();
    // The document still has its manager, so this shows that the delegate's answer comes first.
    EXPECT_EQ(w->undoManager(), delegate->undoManager);
    // Views ask along the chain.
    auto v = std::make_shared<View>();
    w->contentView()->addSubview(v);
    EXPECT_EQ(v->undoManager(), delegate->undoManager);
}

TEST_F(WindowTest, TitlebarAccessoriesSitAtTheTrailingEndOfTheBar)
{
    auto w = makeWindow("w", Rect(0, 0, 400, 300));
    auto accessory = std::make_shared<TitlebarAccessoryViewController>();
    accessory->setView(std::make_shared<View>(Rect(0, 0, 200, 28)));
    accessory->setLayoutAttribute(LayoutAttribute::Trailing);
    w->addTitlebarAccessoryViewController(accessory);
    ASSERT_EQ(w->titlebarAccessoryViewControllers().size(), 1u);
    EXPECT_EQ(accessory->view()->window(), w);
    // The bar begins above the 300 high content, hence y = 300. The trailing edge is at 400, so a
    // view 200 wide starts at 400 - 200 = 200.
    EXPECT_EQ(accessory->view()->frame(), Rect(200, 300, 200, 28));
    w->removeTitlebarAccessoryViewControllerAtIndex(0);
    // The list is already empty, so this index is out of range; the call must do nothing.
    w->removeTitlebarAccessoryViewControllerAtIndex(0);
    EXPECT_TRUE(w->titlebarAccessoryViewControllers().empty());
    EXPECT_EQ(accessory->view()->window(), nullptr);
}

TEST_F(WindowTest, EachKeyPressIsOneUndoGroup)
{
    // Counts up on each key press and registers an undo step for each count, so the value shows
    // how many steps a single undo takes back.
    struct Typist : View {
        int value = 0;
        bool acceptsFirstResponder() const override { return true; }
        void keyDown(const Event&) override
        {
            auto self = sharedAs<Typist>();
            // Two registrations in one key press.
            for (int i = 0; i < 2; ++i) {
                ++value;
                // Each registration undoes a single increment. Two of them in one press show
                // whether undo works on the group or on the single step.
                undoManager()->registerUndo(self, [](Typist& t) { --t.value; });
            }
        }
    };
    auto w = makeWindow("w");
    delegate->undoManager = std::make_shared<UndoManager>();
    auto typist = std::make_shared<Typist>();
    w->contentView()->addSubview(typist);
    // Key events sent to the window go to its first responder, so without this the typist would
    // receive none.
    w->makeFirstResponder(typist);
    w->sendEvent(Event::key(KeyCode::A, QStringLiteral("a")));
    w->sendEvent(Event::key(KeyCode::S, QStringLiteral("s")));
    EXPECT_EQ(typist->value, 4);
    // Two presses raised the value to 4. One undo runs both steps of the last press, giving 2, and
    // the next gives 0. No undo group is opened or closed by hand here: the end of each sent event
    // closes it.
    delegate->undoManager->undo();
    EXPECT_EQ(typist->value, 2);
    delegate->undoManager->undo();
    EXPECT_EQ(typist->value, 0);
    EXPECT_FALSE(delegate->undoManager->canUndo());
}

TEST_F(WindowTest, ViewsHearWhenTheyMoveIntoAndOutOfAWindow)
{
    // The will message names the destination through its argument, the did message through
    // window(), so the log shows both views of the move. A null window is written as none.
    struct Watcher : View {
        Log* log;
        std::string name;
        Watcher(Log* l, std::string n) : log(l), name(std::move(n)) {}
        void viewWillMoveToWindow(Window* w) override { log->push_back(name + " will " + (w ? w->title().toStdString() : "none")); }
        void viewDidMoveToWindow() override
        {
            log->push_back(name + " did " + (window() ? window()->title().toStdString() : "none"));
        }
    };
    auto w = makeWindow("w");
    auto parent = std::make_shared<Watcher>(&log, "parent");
    auto child = std::make_shared<Watcher>(&log, "child");
    parent->addSubview(child);
    // The parent is in no window yet, so adding a child to it changes no view's window and sends
    // nothing.
    EXPECT_TRUE(log.empty());
    w->contentView()->addSubview(parent);
    parent->removeFromSuperview();
    // The whole subtree hears will before any view in it hears did, and in each round the parent
    // comes before the child.
    EXPECT_EQ(log, (Log{"parent will w", "child will w", "parent did w", "child did w", "parent will none",
                        "child will none", "parent did none", "child did none"}));
    // The child was never removed from its parent; it loses its window because the parent left.
    EXPECT_EQ(child->window(), nullptr);
}
