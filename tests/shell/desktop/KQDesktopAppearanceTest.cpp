// The program's look follows the desktop while it runs: a dark desktop
// palette reaches the open document windows, the desktop-drawn parts of
// them and the outline they show, and going back to light does the same.
#include "documents/KQDocument.h"
#include "documents/KQDocumentController.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "host/qt/HostMenuBar.h"
#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/View.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQWindow.h"
#include "tests/host/qt/PrivateDesktopBus.h"
#include "tests/host/qt/Screenshots.h"
#include "tests/shell/desktop/LaunchedApplication.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QProcess>
#include <algorithm>
#include <map>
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

// What a band of an outline row shows: its ground (the colour most of its
// pixels have) and how many pixels stand out from it as light or dark ink.
struct RowLook {
    QColor ground;
    int lightInk = 0;
    int darkInk = 0;
};

RowLook rowLook(const QImage& image, QRect band)
{
    band = band.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            ++counts[image.pixel(x, y)];
    RowLook look;
    if (counts.empty())
        return look;
    look.ground = QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                         })->first);
    for (const auto& [rgb, count] : counts) {
        const double lightness = QColor(rgb).lightnessF();
        if (lightness > 0.75 && look.ground.lightnessF() < 0.5)
            look.lightInk += count;
        if (lightness < 0.35 && look.ground.lightnessF() >= 0.5)
            look.darkInk += count;
    }
    return look;
}

class KQDesktopAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = QApplication::palette();
        QApplication::setPalette(paletteWithWindow(QColor(239, 239, 239), Qt::black));
        beforeLaunch();
        app = std::make_unique<LaunchedApplication>();
    }
    // What the desktop has to offer before the program starts on it.
    virtual void beforeLaunch() {}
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

    // The document window of the one file the launch opened, shown.
    host::HostWindow* openShown(std::shared_ptr<KQWindow>& window)
    {
        app->launch({kqtest::testDataPath(QStringLiteral("documents/plan.kq2doc"))});
        const auto& documents = app->documents();
        if (!host::QtHost::processEventsUntil(
                [&] { return documents.size() == 1 && documents[0]->windowControllers().size() == 1; }, 5000))
            return nullptr;
        document = std::dynamic_pointer_cast<KQDocument>(documents[0]);
        window = std::dynamic_pointer_cast<KQWindow>(document->docwindow());
        if (!window)
            return nullptr;
        host::HostWindow* shown = nullptr;
        host::QtHost::processEventsUntil([&] { return (shown = host::QtHost::hostWindowFor(window.get())); }, 5000);
        app->settle();
        return shown;
    }

    std::shared_ptr<KQEditorViewController> editor() const
    {
        return std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor())->editorViewController();
    }
    // The last row of plan.kq2doc holds a plain item (neither active nor
    // checked); the band stops left of where the window's right edge is drawn.
    QRect lastRowBand(host::HostWindow* shown) const
    {
        const auto lastRow = editor()->outlineList().back()->view();
        return shown->toWidget(lastRow->convertRect_toView(lastRow->bounds(), nullptr)).toAlignedRect().adjusted(0, 1, -4, -1);
    }
    // Where the menu bar shows no title: the desktop draws it in its colours.
    static QColor menuBarColour(host::HostWindow* shown, const QImage& image)
    {
        auto* bar = shown->findChild<host::HostMenuBar*>();
        if (!bar)
            return QColor();
        const QPoint inBar = bar->mapTo(shown, QPoint(bar->width() - 4, bar->height() / 2));
        return image.pixelColor(inBar * image.devicePixelRatio());
    }

    QPalette original;
    std::unique_ptr<LaunchedApplication> app;
    std::shared_ptr<KQDocument> document;
};

TEST_F(KQDesktopAppearanceTest, ADarkDesktopPaletteReachesTheOpenWindowAndItsOutlineAtOnce)
{
    std::shared_ptr<KQWindow> window;
    host::HostWindow* shown = openShown(window);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->findChild<host::HostMenuBar*>());
    ASSERT_EQ(editor()->outlineList().size(), 4u);
    // Below the last row the view is empty.
    const QRect rowBand = lastRowBand(shown);
    ASSERT_FALSE(rowBand.isEmpty());
    const QRect belowRows(rowBand.left(), rowBand.bottom() + 20, rowBand.width(), 200);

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
        EXPECT_EQ(menuBarColour(shown, image).lightnessF() < 0.5, step.dark) << menuBarColour(shown, image).name().toStdString();
        EXPECT_EQ(interfaceStyle(), step.dark ? QStringLiteral("Dark") : QString());
        // A window told nothing yet takes the desktop for light.
        EXPECT_EQ(window->systemAppearance() && window->systemAppearance()->isDark(), step.dark);

        // The outline takes the default theme of the new look.
        EXPECT_EQ(editor()->currentTheme(), step.dark ? KQThemeKindDark : KQThemeKindLight);
        const RowLook row = rowLook(image, rowBand);
        EXPECT_EQ(row.ground.lightnessF() < 0.5, step.dark) << row.ground.name().toStdString();
        // The item's text stands out from its row: light on dark, dark on light.
        EXPECT_GT(step.dark ? row.lightInk : row.darkInk, 20);
        const RowLook below = rowLook(image, belowRows);
        EXPECT_EQ(below.ground, row.ground) << "the empty view under the rows has the rows' ground "
                                            << below.ground.name().toStdString();
        // The title bar strip under the menu bar, left of its buttons.
        auto* bar = shown->findChild<host::HostMenuBar*>();
        const QColor strip = image.pixelColor(QPoint(40, bar->height() + 14) * image.devicePixelRatio());
        EXPECT_EQ(strip.lightnessF() < 0.5, step.dark) << "title bar " << strip.name().toStdString();
    }
}

// The portal alone says dark: the palette the toolkit got stays light, as
// it does where the toolkit does not read the portal. The program runs
// against a portal of the test's own, as the session bus of a process of
// its own (a process keeps the first session bus it reaches).
const char* const InsidePortalRunVar = "KQ_INSIDE_PRIVATE_PORTAL_RUN";

class KQDesktopPortalAppearanceTest : public KQDesktopAppearanceTest {
protected:
    void beforeLaunch() override
    {
        if (!inside())
            return;
        ASSERT_TRUE(PrivateDesktopBus::available()) << "no dbus-daemon";
        const QString failure = bus.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        bus.setScheme(1);
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    }
    static bool inside() { return qEnvironmentVariableIsSet(InsidePortalRunVar); }
    // Runs this test again in a process of its own and checks its outcome.
    static void runInOwnProcess()
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(InsidePortalRunVar), QStringLiteral("1"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                             QString::fromLatin1(info->name()))});
        EXPECT_TRUE(run.waitForFinished(120000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }

    PrivateDesktopBus bus;
};

TEST_F(KQDesktopPortalAppearanceTest, ThePortalsDarkReachesTheWholeWindowWhileThePaletteStaysLight)
{
    if (!inside()) {
        if (!PrivateDesktopBus::available())
            GTEST_SKIP() << "no dbus-daemon to run a private bus (scripts/setup.sh installs it)";
        runInOwnProcess();
        return;
    }
    std::shared_ptr<KQWindow> window;
    host::HostWindow* shown = openShown(window);
    ASSERT_TRUE(shown);
    struct Step {
        const char* name;
        uint scheme;  // what the portal says from here on
        bool dark;
    };
    // Dark from the start, then light, then dark again.
    const Step steps[] = {{"portal-dark-at-start", 1, true}, {"portal-light", 2, false}, {"portal-dark", 1, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (&step != steps)
            bus.schemeChanges(step.scheme);
        const KQThemeKind kind = step.dark ? KQThemeKindDark : KQThemeKindLight;
        ASSERT_TRUE(host::QtHost::processEventsUntil([&] { return editor()->currentTheme() == kind; }, 5000));
        app->settle();
        EXPECT_EQ(interfaceStyle(), step.dark ? QStringLiteral("Dark") : QString());
        const QImage image = shown->grab().toImage();
        screenshots::save(image, QStringLiteral(KQ_DESKTOP_SCREENSHOT_DIR), QString::fromLatin1(step.name), 1);
        const RowLook row = rowLook(image, lastRowBand(shown));
        EXPECT_EQ(row.ground.lightnessF() < 0.5, step.dark) << row.ground.name().toStdString();
        EXPECT_GT(step.dark ? row.lightInk : row.darkInk, 20);
        EXPECT_EQ(menuBarColour(shown, image).lightnessF() < 0.5, step.dark)
            << menuBarColour(shown, image).name().toStdString();
    }
}

}  // namespace
