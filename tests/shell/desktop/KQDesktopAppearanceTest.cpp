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
#include "tests/shell/desktop/LaunchedApplication.h"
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
        app = std::make_unique<LaunchedApplication>();
    }
    void TearDown() override
    {
        app.reset();
        QApplication::setPalette(original);
    }
    static QString interfaceStyle()
    {
        return platform::UserDefaults::standardUserDefaults()
            .globalDomainObjectForKey(QStringLiteral("AppleInterfaceStyle"))
            .string();
    }

    QPalette original;
    std::unique_ptr<LaunchedApplication> app;
};

TEST_F(KQDesktopAppearanceTest, ADarkDesktopPaletteReachesTheOpenWindowAtOnce)
{
    app->launch({kqtest::testDataPath(QStringLiteral("documents/plan.kq2doc"))});
    const auto& documents = app->documents();
    ASSERT_TRUE(host::QtHost::processEventsUntil(
        [&] { return documents.size() == 1 && documents[0]->windowControllers().size() == 1; }, 5000));
    auto document = std::dynamic_pointer_cast<KQDocument>(documents[0]);
    auto window = std::dynamic_pointer_cast<KQWindow>(document->docwindow());
    ASSERT_TRUE(window);
    host::HostWindow* shown = nullptr;
    ASSERT_TRUE(host::QtHost::processEventsUntil([&] { return (shown = host::QtHost::hostWindowFor(window.get())); }, 5000));
    auto* bar = shown->findChild<host::HostMenuBar*>();
    ASSERT_TRUE(bar);
    app->settle();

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
        app->settle();
        const QImage image = shown->grab().toImage();
        screenshots::save(image, QStringLiteral(KQ_DESKTOP_SCREENSHOT_DIR), QString::fromLatin1(step.name), 1);
        EXPECT_EQ(barColour(image).lightnessF() < 0.5, step.dark) << barColour(image).name().toStdString();
        EXPECT_EQ(interfaceStyle(), step.dark ? QStringLiteral("Dark") : QString());
        // A window told nothing yet takes the desktop for light.
        EXPECT_EQ(window->systemAppearance() && window->systemAppearance()->isDark(), step.dark);
    }
}

}  // namespace
