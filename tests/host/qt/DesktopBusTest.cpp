// The desktop services reached over D-Bus (the portal's colour scheme and
// global shortcuts, the file manager), against stand-ins served on a
// private bus of the test's own.
#include "host/qt/QtAppearance.h"
#include "host/qt/QtHotKeyBinder.h"
#include "host/qt/QtWorkspace.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

using namespace platform;

namespace {

const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal and the file manager as far as the host uses them. They answer
// on a thread of their own, so the host's blocking calls from the main
// thread get their replies.
class FakeDesktop : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override
    {
        std::lock_guard lock(mutex);
        QDBusConnection bus = c;
        const QString member = m.member();
        if (m.interface() == QStringLiteral("org.freedesktop.portal.Settings") && member == QStringLiteral("Read")) {
            const QVariant inner = QVariant::fromValue(QDBusVariant(QVariant::fromValue(colorScheme)));
            return bus.send(m.createReply(QVariant::fromValue(QDBusVariant(inner))));
        }
        if (m.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && member == QStringLiteral("Get")) {
            if (!offersShortcuts)
                return bus.send(m.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("none")));
            return bus.send(m.createReply(QVariant::fromValue(QDBusVariant(1u))));
        }
        if (member == QStringLiteral("CreateSession")) {
            const QString token = qdbus_cast<QVariantMap>(m.arguments().value(0)).value(QStringLiteral("handle_token")).toString();
            respond(bus, m, token, {{QStringLiteral("session_handle"), sessionPath}});
            return true;
        }
        if (member == QStringLiteral("BindShortcuts")) {
            const QDBusArgument list = m.arguments().value(1).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                QString id;
                QVariantMap properties;
                list.beginStructure();
                list >> id >> properties;
                list.endStructure();
                bound.append({id, properties.value(QStringLiteral("preferred_trigger")).toString()});
            }
            list.endArray();
            const QString token = qdbus_cast<QVariantMap>(m.arguments().value(3)).value(QStringLiteral("handle_token")).toString();
            respond(bus, m, token, {});
            return true;
        }
        if (member == QStringLiteral("ShowItems")) {
            shownItems.append(m.arguments().value(0).toStringList());
            return bus.send(m.createReply());
        }
        return false;
    }

    static void respond(QDBusConnection& bus, const QDBusMessage& m, const QString& token, const QVariantMap& results)
    {
        QString sender = m.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        response << 0u << results;
        bus.send(response);
    }

    std::mutex mutex;
    uint colorScheme = 0;
    bool offersShortcuts = true;
    QString sessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/test/kelquor");
    QList<QStringList> bound;  // id, trigger
    QList<QStringList> shownItems;
};

class DesktopBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        fake_.moveToThread(&serving_);
        serving_.start();
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("kq-test-desktop"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        ASSERT_TRUE(service.registerVirtualObject(PortalPath, &fake_));
        ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake_));
        client_ = QDBusConnection::connectToBus(address, QStringLiteral("kq-test-client"));
        ASSERT_TRUE(client_.isConnected());
        original_ = QApplication::palette();
        QPalette light = original_;
        light.setColor(QPalette::Window, QColor(240, 240, 240));
        QApplication::setPalette(light);
        NotificationCenter::distributedCenter().addObserver(this, QStringLiteral("AppleInterfaceThemeChangedNotification"),
                                                            nullptr, [this](const Notification&) { ++posted_; });
    }
    void TearDown() override
    {
        NotificationCenter::distributedCenter().removeObserver(this);
        if (daemon_.state() == QProcess::NotRunning)
            return;
        QApplication::setPalette(original_);
        QDBusConnection::disconnectFromBus(QStringLiteral("kq-test-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("kq-test-desktop"));
        daemon_.terminate();
        daemon_.waitForFinished(5000);
        serving_.quit();
        serving_.wait();
    }
    // Lets Qt deliver what the bus sent until the condition holds.
    static bool deliverUntil(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return condition();
    }
    void emitSignal(const QString& interface, const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(PortalPath, interface, name);
        signal.setArguments(arguments);
        QDBusConnection(QStringLiteral("kq-test-desktop")).send(signal);
    }
    void schemeChanges(uint scheme)
    {
        emitSignal(QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"),
                   {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                    QVariant::fromValue(QDBusVariant(scheme))});
    }

    QProcess daemon_;
    QThread serving_;
    FakeDesktop fake_;
    QDBusConnection client_{QStringLiteral("kq-test-none")};
    QPalette original_;
    int posted_ = 0;
};

TEST_F(DesktopBusTest, ThePortalsColourSchemeWinsOverThePalette)
{
    {
        std::lock_guard lock(fake_.mutex);
        fake_.colorScheme = 1;
    }
    host::QtAppearance appearance(host::QtAppearance::Source::PortalThenPalette, client_);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(posted_, 0);

    schemeChanges(2);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 1; }));
    EXPECT_FALSE(appearance.isDark());

    // No preference: the (light) palette decides, which is no change.
    schemeChanges(0);
    schemeChanges(1);
    ASSERT_TRUE(deliverUntil([&] { return posted_ == 2; }));
    EXPECT_TRUE(appearance.isDark());
}

TEST_F(DesktopBusTest, RevealSelectsTheItemsInTheFileManager)
{
    host::QtWorkspace workspace(host::QtWorkspace::systemDesktop(client_));
    EXPECT_TRUE(workspace.revealInFileManager({Url::fileURLWithPath(QStringLiteral("/tmp/a b.kq2doc"))}));
    std::lock_guard lock(fake_.mutex);
    ASSERT_EQ(fake_.shownItems.size(), 1);
    EXPECT_EQ(fake_.shownItems[0], QStringList{QStringLiteral("file:///tmp/a%20b.kq2doc")});
}

TEST_F(DesktopBusTest, HotKeyIsBoundThroughThePortalAndItsActivationPresses)
{
    auto binder = std::make_shared<host::QtHotKeyBinder>(client_);
    auto& registry = HotKeyRegistry::shared();
    registry.setBinder(binder);
    int pressed = 0;
    const unsigned commandOption = HotKeyModifier::CmdKey | HotKeyModifier::OptionKey;
    const auto ref = registry.registerEventHotKey(31, commandOption, {0x68746b31, 1}, [&](EventHotKeyID) { ++pressed; });
    EXPECT_TRUE(registry.isBound(ref));
    ASSERT_TRUE(deliverUntil([&] {
        std::lock_guard lock(fake_.mutex);
        return !fake_.bound.isEmpty();
    }));
    QString id;
    {
        std::lock_guard lock(fake_.mutex);
        ASSERT_EQ(fake_.bound.size(), 1);
        EXPECT_EQ(fake_.bound[0].value(1), QStringLiteral("CTRL+ALT+o"));
        id = fake_.bound[0].value(0);
    }
    emitSignal(QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"),
               {QVariant::fromValue(QDBusObjectPath(fake_.sessionPath)), id, QVariant::fromValue(qulonglong(0)),
                QVariantMap()});
    ASSERT_TRUE(deliverUntil([&] { return pressed == 1; }));
    registry.setBinder(nullptr);
}

TEST_F(DesktopBusTest, WithoutThePortalsShortcutsNothingIsBound)
{
    {
        std::lock_guard lock(fake_.mutex);
        fake_.offersShortcuts = false;
    }
    auto binder = std::make_shared<host::QtHotKeyBinder>(client_);
    EXPECT_FALSE(binder->bindHotKey(31, HotKeyModifier::CmdKey | HotKeyModifier::OptionKey));
}

}  // namespace
