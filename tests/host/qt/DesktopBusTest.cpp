// The desktop services reached over D-Bus (the portal's colour scheme and
// global shortcuts, the file manager), against stand-ins served on a
// private bus of the test's own.
#include "host/qt/QtAppearance.h"
#include "host/qt/QtHotKeyBinder.h"
#include "host/qt/QtWorkspace.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include "tests/host/qt/PrivateDesktopBus.h"

#include <QApplication>
#include <QDBusObjectPath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

using DesktopBusTest = DesktopBusFixture;

TEST_F(DesktopBusTest, ThePortalsColourSchemeWinsOverThePalette)
{
    {
        std::lock_guard lock(fake().mutex);
        fake().colorScheme = 1;
    }
    host::QtAppearance appearance(host::QtAppearance::Source::PortalThenPalette, client_);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(posted_, 0);

    schemeChanges(2);
    // The signal crosses the bus and arrives later, so the test pumps events until the count moves
    // instead of checking straight away.
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 1; }));
    EXPECT_FALSE(appearance.isDark());

    // No preference: the (light) palette decides, which is no change.
    schemeChanges(0);
    // Scheme 2 gave light and a count of 1. Scheme 0 falls back to the light palette and adds
    // nothing, and scheme 1 turns dark and makes it 2.
    schemeChanges(1);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 2; }));
    EXPECT_TRUE(appearance.isDark());
}

TEST_F(DesktopBusTest, RevealSelectsTheItemsInTheFileManager)
{
    host::QtWorkspace workspace(host::QtWorkspace::systemDesktop(client_));
    // The path has a space, so the file manager must receive it as a URL with %20.
    EXPECT_TRUE(workspace.revealInFileManager({Url::fileURLWithPath(QStringLiteral("/tmp/a b.kq2doc"))}));
    std::lock_guard lock(fake().mutex);
    ASSERT_EQ(fake().shownItems.size(), 1);
    EXPECT_EQ(fake().shownItems[0], QStringList{QStringLiteral("file:///tmp/a%20b.kq2doc")});
}

TEST_F(DesktopBusTest, HotKeyIsBoundThroughThePortalAndItsActivationPresses)
{
    auto binder = std::make_shared<host::QtHotKeyBinder>(client_);
    auto& registry = HotKeyRegistry::shared();
    registry.setBinder(binder);
    int pressed = 0;
    const unsigned commandOption = HotKeyModifier::CmdKey | HotKeyModifier::OptionKey;
    const auto ref = registry.registerEventHotKey(31, commandOption, {0x68746b31, 1}, [&](EventHotKeyID) { ++pressed; });
    // The registry reports the key as bound at once, while the request may still be on its way to
    // the portal, hence the wait that follows.
    EXPECT_TRUE(registry.isBound(ref));
    ASSERT_TRUE(deliverUntil([&] {
        std::lock_guard lock(fake().mutex);
        return !fake().bound.isEmpty();
    }));
    QString id;
    {
        std::lock_guard lock(fake().mutex);
        ASSERT_EQ(fake().bound.size(), 1);
        // Key code 31 goes out as "o", Command as CTRL and Option as ALT.
        EXPECT_EQ(fake().bound[0].value(1), QStringLiteral("CTRL+ALT+o"));
        // The id is copied out because the activation signal must name the same shortcut.
        id = fake().bound[0].value(0);
    }
    // Plays the part of the portal: the session, the shortcut's id, a timestamp and empty options.
    emitSignal(QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"),
               {QVariant::fromValue(QDBusObjectPath(fake().sessionPath)), id, QVariant::fromValue(qulonglong(0)),
                QVariantMap()});
    ASSERT_TRUE(deliverUntil([&] { return pressed == 1; }));
    // Takes the binder out of the shared registry before the bus connection goes away with the
    // test.
    registry.setBinder(nullptr);
}

TEST_F(DesktopBusTest, WithoutThePortalsShortcutsNothingIsBound)
{
    {
        std::lock_guard lock(fake().mutex);
        // Set before the binder is created, so it finds a portal without shortcuts from the start.
        fake().offersShortcuts = false;
    }
    auto binder = std::make_shared<host::QtHotKeyBinder>(client_);
    // The refusal comes back as a plain false, which lets a caller go on without a desktop
    // shortcut.
    EXPECT_FALSE(binder->bindHotKey(31, HotKeyModifier::CmdKey | HotKeyModifier::OptionKey));
}

}  // namespace
