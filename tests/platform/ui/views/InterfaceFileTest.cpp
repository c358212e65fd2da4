/*
 * Checks that controllers get their views and windows from registered builders, only when first
 * asked, and in a fixed order of callbacks. A builder is looked up by the name the controller was
 * constructed with; it makes the objects, connects them to the owner and returns, after which the
 * awakeFromNib calls and the controller's did-load hook follow. Every step appends a line to one
 * shared log, and the tests compare that log as a whole, so an extra, missing or misplaced call
 * fails.
 */
#include "platform/core/base/Log.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewController.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;
// Shared by the builders, views and controllers of all tests here, so SetUp empties it before each
// one.
Log g_log;

class NamedView : public View {
public:
    NamedView(std::string name, Rect frame) : View(frame), name_(std::move(name)) {}
    void awakeFromNib() override { g_log.push_back(name_ + " awakeFromNib"); }

private:
    std::string name_;
};

// The name given to the base class must match the one the fixture registers, since that is how the
// builder is found. The awakeFromNib line records whether textView was already connected at that
// moment.
class ItemController : public ViewController {
public:
    ItemController() : ViewController(QStringLiteral("TestItemViewController")) {}
    void awakeFromNib() override
    {
        g_log.push_back(std::string("controller awakeFromNib, outlets ") + (textView ? "set" : "missing"));
    }
    void viewDidLoad() override { g_log.push_back("controller viewDidLoad"); }
    void viewDidLayout() override { g_log.push_back("controller viewDidLayout"); }

    std::shared_ptr<View> textView;
    std::shared_ptr<View> noteView;  // may be missing
};

class InterfaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // Registering only stores the builder; it runs when a controller's view is first needed,
        // which is why "build" is logged inside it.
        InterfaceFile::registerBuilder(QStringLiteral("TestItemViewController"), [](InterfaceFile& file) {
            g_log.push_back("build");
            auto row = file.make<NamedView>("row", Rect(0, 0, 300, 40));
            auto text = file.make<NamedView>("text", Rect(30, 5, 260, 30));
            row->addSubview(text);
            auto owner = file.ownerAs<ItemController>();
            owner->textView = text;
            owner->noteView = nullptr;  // an outlet the controller allows to be missing
            owner->setView(row);
        });
    }
    // The registry outlives the fixture, so the name is taken out again and a later test cannot
    // find this builder.
    void TearDown() override { InterfaceFile::unregisterBuilder(QStringLiteral("TestItemViewController")); }
};

}  // namespace

TEST_F(InterfaceFileTest, LoadingConnectsOutletsBeforeAnyAwakeFromNib)
{
    auto controller = std::make_shared<ItemController>();
    EXPECT_TRUE(g_log.empty());  // nothing until the view is asked for
    auto view = controller->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(g_log, (Log{"build", "row awakeFromNib", "text awakeFromNib", "controller awakeFromNib, outlets set",
                          "controller viewDidLoad"}));
    EXPECT_EQ(view->frame(), Rect(0, 0, 300, 40));
    EXPECT_EQ(controller->textView->frame(), Rect(30, 5, 260, 30));
    EXPECT_EQ(view->viewController(), controller);
    EXPECT_EQ(view->nextResponder(), controller);
    g_log.clear();
    // Asking again returns the loaded view without building or waking anything a second time.
    controller->view();
    EXPECT_TRUE(g_log.empty());
    // Widening the view from 300 to 320 makes a layout necessary, and the controller hears of it
    // once.
    view->setFrameSize(Size{320, 40});
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(g_log, (Log{"controller viewDidLayout"}));
}

TEST_F(InterfaceFileTest, AMissingFileLeavesAnEmptyViewAndSaysSo)
{
    // Names an interface that is never registered, to reach the path where loading fails.
    struct Orphan : ViewController {
        Orphan() : ViewController(QStringLiteral("NoSuchInterface")) {}
        void viewDidLoad() override { g_log.push_back("viewDidLoad"); }
    };
    LogCapture::clear();
    auto controller = std::make_shared<Orphan>();
    // A failed load still gives the controller a view, and viewDidLoad still runs, once, although
    // view() is called twice here.
    ASSERT_TRUE(controller->view());
    EXPECT_TRUE(controller->view()->subviews().empty());
    EXPECT_EQ(g_log, (Log{"viewDidLoad"}));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Could not load the interface file \"NoSuchInterface\"")));
    // Loading by name directly reports the failure to the caller instead of supplying an empty
    // view.
    EXPECT_FALSE(InterfaceFile::loadNamed(QStringLiteral("NoSuchInterface"), nullptr));
}

TEST_F(InterfaceFileTest, WindowControllersLoadTheirWindowLazily)
{
    Application::sharedApplication().resetForTesting();
    struct Controller : WindowController {
        Controller() : WindowController(QStringLiteral("TestDocument")) {}
        void windowWillLoad() override { g_log.push_back("windowWillLoad"); }
        // Calls window() while the load is still under way. The builder has already set the
        // window, so this must return it and not start another load; the single "build" in the
        // expected log shows that.
        void awakeFromNib() override { g_log.push_back(std::string("awakeFromNib, window ") + (window() ? "set" : "missing")); }
        void windowDidLoad() override { g_log.push_back("windowDidLoad"); }
    };
    InterfaceFile::registerBuilder(QStringLiteral("TestDocument"), [](InterfaceFile& file) {
        g_log.push_back("build");
        auto w = std::make_shared<Window>(Rect(0, 0, 500, 400), WindowStyleMask::Titled);
        // This window is made outside the file's make, so it is added to the file by hand and then
        // connected to the owner.
        file.add(w);
        file.ownerAs<WindowController>()->setWindow(w);
    });
    auto controller = std::make_shared<Controller>();
    // The first request for the window triggers the load; constructing the controller does not.
    auto window = controller->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowController(), controller);
    EXPECT_EQ(window->nextResponder(), controller);
    EXPECT_EQ(g_log, (Log{"windowWillLoad", "build", "awakeFromNib, window set", "windowDidLoad"}));
    // The fixture's TearDown removes only its own name, so this one is removed here.
    InterfaceFile::unregisterBuilder(QStringLiteral("TestDocument"));
}
