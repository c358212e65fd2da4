/*
 * Checks how the Qt side feeds two platform services: the light or dark appearance, and the hot
 * key registry when no desktop portal answers. For the appearance, a test changes the application
 * palette and reads the outcome in three places: isDark(), the global style default and the number
 * of notifications posted. The palette and the notification centre are shared by the process, so
 * the fixture puts back the one and leaves the other after each test.
 */
#include "host/qt/QtAppearance.h"
#include "host/qt/QtHotKeyBinder.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Changes the window colour alone and keeps the rest of the current palette, so a change of
// outcome can be put down to that colour.
QPalette paletteWithWindow(const QColor& window)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, window);
    return p;
}

class AppearanceBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The original palette is saved before it is replaced, and the light one is in place
        // before a test builds its QtAppearance, so each test starts from a known light state.
        original_ = QApplication::palette();
        QApplication::setPalette(paletteWithWindow(QColor(239, 239, 239)));
        NotificationCenter::distributedCenter().addObserver(this, QStringLiteral("AppleInterfaceThemeChangedNotification"),
                                                            nullptr, [this](const Notification&) { ++posted_; });
    }
    void TearDown() override
    {
        // The observer's lambda holds this, so it has to be removed before the fixture is
        // destroyed.
        NotificationCenter::distributedCenter().removeObserver(this);
        QApplication::setPalette(original_);
    }
    // Light is stored as no value at all, which reads here as an empty string; dark reads as
    // "Dark".
    static QString style()
    {
        return UserDefaults::standardUserDefaults().globalDomainObjectForKey(QStringLiteral("AppleInterfaceStyle")).string();
    }

    QPalette original_;
    int posted_ = 0;
};

TEST_F(AppearanceBridgeTest, PaletteDecidesAndEachRealChangeIsPostedOnce)
{
    host::QtAppearance appearance(host::QtAppearance::Source::PaletteOnly);
    EXPECT_FALSE(appearance.isDark());
    EXPECT_TRUE(style().isEmpty());
    EXPECT_EQ(posted_, 0);

    struct Step {
        QColor window;
        bool dark;
        int posted;
    };
    // The posted numbers are running totals. They go 1, 1, 2, 3: the second palette differs in
    // colour but is still dark, so the total stays at 1. The grey of 120 shows that a middle tone
    // just under half counts as dark.
    const Step steps[] = {
        {QColor(30, 30, 30), true, 1},
        {QColor(50, 40, 60), true, 1},  // another dark palette is no change
        {QColor(250, 250, 250), false, 2},
        {QColor(120, 120, 120), true, 3},
    };
    for (const Step& s : steps) {
        QApplication::setPalette(paletteWithWindow(s.window));
        EXPECT_EQ(appearance.isDark(), s.dark) << s.window.name().toStdString();
        EXPECT_EQ(style(), s.dark ? QStringLiteral("Dark") : QString()) << s.window.name().toStdString();
        EXPECT_EQ(posted_, s.posted) << s.window.name().toStdString();
    }
}

TEST_F(AppearanceBridgeTest, StartingDarkSetsTheStyleWithoutAChange)
{
    // Set before the appearance is built, so dark is its starting state and there is no earlier
    // state to differ from.
    QApplication::setPalette(paletteWithWindow(QColor(20, 20, 20)));
    host::QtAppearance appearance(host::QtAppearance::Source::PaletteOnly);
    EXPECT_EQ(style(), QStringLiteral("Dark"));
    EXPECT_EQ(posted_, 0);
}

TEST(HotKeyBinderTest, WithoutTheDesktopsShortcutsTheRegistryStillWorks)
{
    // A bus that was never connected: no portal answers.
    auto binder = std::make_shared<host::QtHotKeyBinder>(QDBusConnection(QStringLiteral("kq-no-bus")));
    ASSERT_FALSE(binder->portalAvailable());
    auto& registry = HotKeyRegistry::shared();
    registry.setBinder(binder);
    int pressed = 0;
    const auto ref = registry.registerEventHotKey(31, HotKeyModifier::CmdKey | HotKeyModifier::OptionKey, {0x68746b31, 1},
                                                  [&](EventHotKeyID) { ++pressed; });
    ASSERT_NE(ref, 0u);
    EXPECT_FALSE(registry.isBound(ref));
    // The press is handed to the registry directly, which shows that an unbound hot key still
    // finds its handler.
    EXPECT_TRUE(registry.press(31, HotKeyModifier::CmdKey | HotKeyModifier::OptionKey));
    EXPECT_EQ(pressed, 1);
    // The registry is shared by the process, so the binder is taken out again for the tests that
    // follow.
    registry.setBinder(nullptr);
}

}  // namespace
