/*
 * Opens an untitled document in a desktop window and checks it through grabbed images, mouse and
 * key events, and the frames that result. The fixture prepares preferences, the window's interface
 * and a document controller; openOutline() then makes the document, sizes its window and fills it.
 * placeOf() turns a view's bounds into pixels of the grab, where ink or differences are measured.
 * The images are also saved to the screenshot folder, but the checks use the grabs in memory.
 */
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/PopupMenuPresenter.h"
#include "tests/host/qt/Screenshots.h"
#include "tests/shell/ShellOutlines.h"

#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Screen.h"
#include "shell/KQWindow.h"
#include "shell/KQWindowInterfaceFile.h"

#include <QImage>

namespace {

using platform::Rect;

using screenshots::inkIn;

// The summed grey difference of two grabs inside a band.
long differenceIn(const QImage& a, const QImage& b, QRect band)
{
    // Clipping keeps pixel() inside both images; a band outside either one gives 0. A pixel that
    // turns from white to black adds 255, so a sum above 2000 needs at least eight such pixels.
    band = band.intersected(a.rect()).intersected(b.rect());
    long difference = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return difference;
}

class DocumentWindowScreenshotTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        // This object is gone when SetUp ends, so the mode has to be written to disk to outlast
        // it.
        KQAppPrefsController prefs;
        prefs.setPrefInt(7, QStringLiteral("defaultWindowMode"));
        prefs.writePrefsToDisk();
        platform::InteractionBroker::shared().resetForTesting();
        KQWindowInterfaceFile::registerDocumentWindow();
        controller = std::make_shared<platform::DocumentController>();
        controller->setDocumentTypes(KQDocument::documentTypes());
    }
    void TearDown() override
    {
        // The document closes while its controller still exists. It is null when a test stops
        // before openOutline().
        if (document)
            document->close();
        document.reset();
        // The broker outlives the fixture, so a presenter left by the menu test would also serve
        // the tests that follow.
        platform::InteractionBroker::shared().setPresenter(nullptr);
        platform::InteractionBroker::shared().resetForTesting();
        platform::InterfaceFile::unregisterBuilder(QStringLiteral("KQDocument"));
        controller.reset();
        platform::DocumentController::resetForTesting();
        HostFixture::TearDown();
    }

    // An untitled document with an outline, its window on screen and drawn.
    std::shared_ptr<KQWindow> openOutline()
    {
        document = std::make_shared<KQDocument>();
        document->setEditorMaker(KQDocumentEditorAdapter::maker({}));
        controller->addDocument(document);
        document->makeWindowControllers();
        document->showWindows();
        auto window = std::dynamic_pointer_cast<KQWindow>(document->docwindow());
        // The tests' numbers rest on this size: below a strip of 28 points, 420 - 28 = 392 are
        // left for the outline.
        window->setFrame(Rect(60, 60, 520, 420), true);
        auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor());
        adapter->editorViewController()->loadOutlineFromDocumentDictionary(shelltest::outlineOf(9, 3));
        window->contentView()->setNeedsDisplay(true);
        settle();
        return window;
    }
    // A title-bar view's place in the grabbed image (the widget spans the
    // whole frame: the title-bar strip is its top).
    static QRect placeOf(host::HostWindow* h, const std::shared_ptr<platform::View>& view)
    {
        // Null converts to window coordinates, toWidget() to the widget's, and toAlignedRect()
        // widens fractions outwards to whole pixels.
        return h->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toAlignedRect();
    }

    std::shared_ptr<platform::DocumentController> controller;
    std::shared_ptr<KQDocument> document;
};

TEST_F(DocumentWindowScreenshotTest, TheWindowShowsItsOutlineBelowAStripWithTheThreeTitleBarButtons)
{
    auto window = openOutline();
    host::HostWindow* h = hostOf(window);
    ASSERT_NE(h, nullptr);
    const QImage light = h->grab().toImage();
    light.save(QStringLiteral(KQ_SHELL_SCREENSHOT_DIR "/document-window-light.png"));
    // One point has to be one pixel for the counts below. At a device pixel ratio of 2 the grab
    // would be 840 high, and the test stops here.
    ASSERT_EQ(light.height(), 420);

    const auto& buttons = window->titleBarUIArray();
    ASSERT_EQ(buttons.size(), 3u);
    int previousLeft = light.width();
    // 23-point buttons whose right edges stand 5, 23 and 41 points from the
    // right: each overlaps its neighbour a little.
    for (const auto& button : buttons) {
        // In a width of 520 the left edges come to 492, 474 and 456, so each is below the last.
        const QRect place = placeOf(h, button);
        SCOPED_TRACE(button->accessibilityLabel().toStdString());
        EXPECT_EQ(place.top(), 0) << "in the title-bar strip";
        EXPECT_EQ(place.height(), int(platform::Window::TitlebarHeight));
        EXPECT_LT(place.left(), previousLeft) << "right to left in the order they were added";
        previousLeft = place.left();
        EXPECT_GT(inkIn(light, place), 500) << "the button's image is drawn";
    }
    // QRect::right() is the last column inside the rectangle, hence the extra 1: 514 for an edge
    // at 515.
    EXPECT_EQ(placeOf(h, buttons[0]).right(), 520 - 5 - 1);
    // Left of the buttons the strip is empty; the outline starts below it.
    EXPECT_EQ(inkIn(light, QRect(0, 2, 280, 24)), 0);
    EXPECT_GT(inkIn(light, QRect(0, 28, 520, 392)), 5000) << "outline rows are drawn below the strip";
    const QRect firstItem(40, 28, 480, 120);
    EXPECT_GT(inkIn(light, firstItem), 1000);

    // The dark theme rebuilds the buttons with inverted images.
    window->setTheme(KQThemeKindDark);
    window->removeAllTitleBarViews();
    document->prepareWindowmanagementUI();
    window->displayIfNeeded();
    settle();
    const QImage dark = h->grab().toImage();
    dark.save(QStringLiteral(KQ_SHELL_SCREENSHOT_DIR "/document-window-dark-buttons.png"));
    for (size_t i = 0; i < 3; ++i) {
        // The places come from the rebuilt buttons, while the light grab is a copy that the
        // repaint doesn't touch.
        const QRect place = placeOf(h, window->titleBarUIArray()[i]);
        EXPECT_GT(differenceIn(light, dark, place), 2000) << "the inverted image shows " << i;
    }
    EXPECT_EQ(differenceIn(light, dark, QRect(0, 28, 520, 392)), 0) << "only the buttons changed";
}

TEST_F(DocumentWindowScreenshotTest, ClickingTheWindowManagementButtonOpensItsMenuAndDocksTheWindow)
{
    platform::InteractionBroker::shared().setPresenter(std::make_shared<ContextMenuPresenter>());
    auto window = openOutline();
    host::HostWindow* h = hostOf(window);
    ASSERT_NE(h, nullptr);
    QStringList shown;
    // Down to the fifth entry, "Dock at Right" (the separator is skipped).
    typeIntoPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, [&shown](QMenu& open) {
        // The keys and this callback are set up before the click that opens the menu. The four
        // Downs pass Float on Top, Translucent and Dock at Left and stop on Dock at Right.
        for (QAction* a : open.actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    });
    click(h, QRectF(placeOf(h, document->windowManagementButton())).center());
    settle();
    EXPECT_EQ(shown, (QStringList{"Float on Top", "Translucent", "-", "Dock at Left", "Dock at Right",
                                  "Enlarge in Center", "Arrange all to fit"}));
    const Rect screen = window->screen().frame();
    // Docking keeps the width of 520 and takes the full screen height. On a screen from 0 to 1920
    // the window would start at 1920 - 520 = 1400.
    EXPECT_EQ(window->frame(), Rect(screen.maxX() - 520, screen.origin.y, 520, screen.height()));
}

TEST_F(DocumentWindowScreenshotTest, ResizingOnTheDesktopSilencesTheItemsOnlyWhileItLasts)
{
    auto window = openOutline();
    host::HostWindow* h = hostOf(window);
    ASSERT_NE(h, nullptr);
    auto editor = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor())->editorViewController();
    h->resize(600, 480);
    h->resize(640, 500);
    // Nothing may wait between the resizes and these checks, since the live resize ends by itself
    // a while after the last step.
    ASSERT_TRUE(window->inLiveResize());
    for (const auto& item : editor->outlineList())
        EXPECT_TRUE(item->dontInformOthersAboutTextChanges());
    ASSERT_TRUE(waitFor([&] { return !window->inLiveResize(); }));
    for (const auto& item : editor->outlineList())
        EXPECT_FALSE(item->dontInformOthersAboutTextChanges()) << "typing reaches the statistics again";
    EXPECT_EQ(window->frame().size, platform::Size(640, 500));
    EXPECT_EQ(editor->view()->frame().size, platform::Size(640, 500 - platform::Window::TitlebarHeight));
    settle();
    const QImage resized = h->grab().toImage();
    resized.save(QStringLiteral(KQ_SHELL_SCREENSHOT_DIR "/document-window-resized.png"));
    // The band covers columns 440 to 639; buttons ending 5, 23 and 41 points from the right edge
    // lie between 576 and 634.
    EXPECT_GT(inkIn(resized, QRect(640 - 200, 0, 200, 28)), 1500) << "the buttons followed the right edge";
}

}  // namespace
