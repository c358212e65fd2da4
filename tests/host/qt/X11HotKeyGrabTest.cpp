#include "host/qt/QtHotKeyBinder.h"
#include "host/qt/X11HotKeyGrab.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace platform;

constexpr unsigned KeyO = 31;
constexpr unsigned CmdOption = HotKeyModifier::CmdKey | HotKeyModifier::OptionKey;

// A private X server of its own and xdotool to type on it; without either
// tool the test has nothing to grab on and says so.
class X11HotKeyGrabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool_.isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed for an X display to grab keys on";
        // The server picks a free display and writes its number to stdout.
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("640x480x24")});
        ASSERT_TRUE(server_.waitForStarted(5000));
        ASSERT_TRUE(server_.waitForReadyRead(10000));
        display_ = ":" + server_.readLine().trimmed();
    }
    void TearDown() override
    {
        HotKeyRegistry::shared().resetForTesting();
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }
    // Types keys on the private display, as a user at its keyboard would.
    void type(const QString& keys)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(display_));
        tool.setProcessEnvironment(env);
        tool.start(xdotool_, {QStringLiteral("key"), keys});
        ASSERT_TRUE(tool.waitForFinished(5000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    // Serves events until the condition holds or the time runs out.
    static bool waitFor(const std::function<bool()>& condition, int ms = 3000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    }

    QProcess server_;
    QString xdotool_;
    QByteArray display_;
};

TEST_F(X11HotKeyGrabTest, WithoutThePortalTheHotKeyIsGrabbedOnTheDisplayWhateverTheLocks)
{
    auto& registry = HotKeyRegistry::shared();
    int pressed = 0;
    const auto ref = registry.registerEventHotKey(KeyO, CmdOption, {0x68746b31, 1}, [&](EventHotKeyID) { ++pressed; });
    // A bus that isn't there: no portal to ask.
    registry.setBinder(std::make_shared<host::QtHotKeyBinder>(QDBusConnection(QStringLiteral("kq-no-bus")), display_));
    ASSERT_TRUE(registry.isBound(ref));

    type(QStringLiteral("ctrl+alt+o"));
    EXPECT_TRUE(waitFor([&] { return pressed == 1; }));
    // Caps Lock and Num Lock held down don't hide it.
    type(QStringLiteral("Caps_Lock"));
    type(QStringLiteral("ctrl+alt+o"));
    EXPECT_TRUE(waitFor([&] { return pressed == 2; }));
    type(QStringLiteral("Caps_Lock"));
    type(QStringLiteral("Num_Lock"));
    type(QStringLiteral("ctrl+alt+o"));
    EXPECT_TRUE(waitFor([&] { return pressed == 3; }));
    type(QStringLiteral("Num_Lock"));

    // Other combinations stay with the programs that have the keyboard.
    type(QStringLiteral("ctrl+o"));
    type(QStringLiteral("alt+shift+o"));
    type(QStringLiteral("ctrl+alt+p"));
    type(QStringLiteral("ctrl+alt+o"));
    EXPECT_TRUE(waitFor([&] { return pressed == 4; }));
    EXPECT_EQ(pressed, 4);

    // Given up, it reaches nothing any more.
    ASSERT_TRUE(registry.unregisterEventHotKey(ref));
    type(QStringLiteral("ctrl+alt+o"));
    EXPECT_FALSE(waitFor([&] { return pressed > 4; }, 300));
}

TEST_F(X11HotKeyGrabTest, ACombinationAnotherProgramHoldsIsRefused)
{
    host::X11HotKeyGrab other(display_);
    ASSERT_TRUE(other.isConnected());
    ASSERT_TRUE(other.grab(KeyO, CmdOption));
    host::X11HotKeyGrab ours(display_);
    EXPECT_FALSE(ours.grab(KeyO, CmdOption));
    EXPECT_TRUE(ours.grab(KeyO, CmdOption | HotKeyModifier::ShiftKey)) << "another combination is free";
    EXPECT_FALSE(ours.grab(KeyO, 0)) << "a bare key is never taken from every program";
    EXPECT_FALSE(ours.grab(0x7A /* F1 */, CmdOption)) << "only letters and digits are looked up";
    other.ungrab(KeyO, CmdOption);
    EXPECT_TRUE(ours.grab(KeyO, CmdOption));

    host::X11HotKeyGrab nowhere(QByteArray(":999"));
    EXPECT_FALSE(nowhere.isConnected());
    EXPECT_FALSE(nowhere.grab(KeyO, CmdOption));
}

}  // namespace
