// The program's look follows the desktop while it runs: a dark desktop
// palette reaches the open document windows and the desktop-drawn parts of
// them, and going back to light does the same.
#include "documents/KQDocument.h"
#include "documents/KQDocumentController.h"
#include "host/qt/HostMenuBar.h"
#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Application.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQWindow.h"
#include "tests/host/qt/Screenshots.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

QPalette paletteWithWindow(const QColor& window, const QColor& text)
{
    QPalette p = QApplication::palette();
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        p.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(role, text);
    return p;
}

class KQDesktopAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = QApplication::palette();
        QApplication::setPalette(paletteWithWindow(QColor(239, 239, 239), Qt::black));
        host::QtHost::start();
    }
    void TearDown() override
    {
        if (launched.delegate)
            for (const auto& d : std::vector(launched.delegate->documentController()->documents()))
                d->close();
        settle();
        host::QtHost::stop();
        launched = {};
        platform::Application::sharedApplication().setMainMenu(nullptr);
        platform::Application::sharedApplication().resetForTesting();
        QApplication::setPalette(original);
    }
    void settle() { host::QtHost::processEventsUntil([] { return false; }, 50); }
    static QString interfaceStyle()
    {
        return platform::UserDefaults::standardUserDefaults()
            .globalDomainObjectForKey(QStringLiteral("AppleInterfaceStyle"))
            .string();
    }

    QPalette original;
    KQApplicationDelegate::Launched launched;
};

TEST_F(KQDesktopAppearanceTest, ADarkDesktopPaletteReachesTheOpenWindowAtOnce)
{
    launched = KQApplicationDelegate::launch({kqtest::testDataPath(QStringLiteral("documents/plan.kq2doc"))});
    const auto& documents = launched.delegate->documentController()->documents();
    ASSERT_TRUE(host::QtHost::processEventsUntil(
        [&] { return documents.size() == 1 && documents[0]->windowControllers().size() == 1; }, 5000));
    auto document = std::dynamic_pointer_cast<KQDocument>(documents[0]);
    auto window = std::dynamic_pointer_cast<KQWindow>(document->docwindow());
    ASSERT_TRUE(window);
    host::HostWindow* shown = nullptr;
    ASSERT_TRUE(host::QtHost::processEventsUntil([&] { return (shown = host::QtHost::hostWindowFor(window.get())); }, 5000));
    auto* bar = shown->findChild<host::HostMenuBar*>();
    ASSERT_TRUE(bar);
    settle();

    // Where the menu bar shows no title: the desktop draws it in its colours.
    auto barColour = [&](const QImage& image) {
        const QPoint inBar = bar->mapTo(shown, QPoint(bar->width() - 4, bar->height() / 2));
        return image.pixelColor(inBar * image.devicePixelRatio());
    };
    struct Step {
        const char* name;
        QColor window;
        QColor text;
        bool dark;
    };
    const Step steps[] = {{"appearance-light", QColor(239, 239, 239), Qt::black, false},
                          {"appearance-dark", QColor(45, 45, 48), QColor(230, 230, 230), true},
                          {"appearance-light-again", QColor(239, 239, 239), Qt::black, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QApplication::setPalette(paletteWithWindow(step.window, step.text));
        settle();
        const QImage image = shown->grab().toImage();
        screenshots::save(image, QStringLiteral(KQ_DESKTOP_SCREENSHOT_DIR), QString::fromLatin1(step.name), 1);
        EXPECT_EQ(barColour(image).lightnessF() < 0.5, step.dark) << barColour(image).name().toStdString();
        EXPECT_EQ(interfaceStyle(), step.dark ? QStringLiteral("Dark") : QString());
        // A window told nothing yet takes the desktop for light.
        EXPECT_EQ(window->systemAppearance() && window->systemAppearance()->isDark(), step.dark);
    }
}

}  // namespace
