/*
 * Runs a D-Bus daemon for one test and serves a scripted desktop portal and file manager on it, so
 * the host's bus code can be tested apart from the real session. The bus object starts the daemon,
 * reads its address and opens two connections, one serving the fake and one for the code under
 * test. Calls are recorded in the fake on the serving thread under its mutex, which a test must
 * take too when it touches those fields. Signals go out on the serving connection and reach the
 * host once the main thread processes events. The connection names are fixed, so a process holds
 * one such bus at a time.
 */
#pragma once

#include "platform/core/runtime/NotificationCenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QPalette>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

// The desktop portal and the file manager as far as the host uses them. They
// answer on a thread of their own, so the host's blocking calls from the
// main thread get their replies.
class FakeDesktop : public QDBusVirtualObject {
public:
    static inline const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

    QString introspect(const QString&) const override { return QString(); }

    // Answers from the fields below. On false Qt sends a D-Bus error, so a call the fake does not
    // know fails at the caller at once instead of waiting for a timeout.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override
    {
        std::lock_guard lock(mutex);
        QDBusConnection bus = c;
        const QString member = m.member();
        if (m.interface() == QStringLiteral("org.freedesktop.portal.Settings") &&
            (member == QStringLiteral("Read") || member == QStringLiteral("ReadOne"))) {
            const bool one = member == QStringLiteral("ReadOne");
            // Noted before the refusals below, so a ReadOne that is turned away still shows:
            // against an older portal this ends up as ReadOne, Read while reads is 1.
            settingsCalls.append(member);
            if (one && !knowsReadOne)
                return bus.send(m.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne")));
            // value() gives an invalid QVariant for an argument that is not there, so a call with
            // too few of them ends in NotFound.
            const QStringList asked = {m.arguments().value(0).toString(), m.arguments().value(1).toString()};
            if (asked != QStringList{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")})
                return bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("none")));
            ++reads;
            // ReadOne answers the value as a variant; Read wraps it once more.
            const QVariant inner = QVariant::fromValue(QDBusVariant(QVariant::fromValue(colorScheme)));
            return bus.send(m.createReply(one ? inner : QVariant::fromValue(QDBusVariant(inner))));
        }
        if (m.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && member == QStringLiteral("Get")) {
            if (!offersShortcuts)
                return bus.send(m.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("none")));
            return bus.send(m.createReply(QVariant::fromValue(QDBusVariant(1u))));
        }
        if (member == QStringLiteral("CreateSession")) {
            // The caller chooses this token, and the request path is built from it, so a client
            // can work out the path and listen there before the answer comes.
            const QString token = qdbus_cast<QVariantMap>(m.arguments().value(0)).value(QStringLiteral("handle_token")).toString();
            respond(bus, m, token, {{QStringLiteral("session_handle"), sessionPath}});
            return true;
        }
        if (member == QStringLiteral("BindShortcuts")) {
            // The list is an array of (id, properties) structures, which Qt hands over still
            // marshalled. It can only be read in order, with each begin matched by its end.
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

    // Answers in the portal's two steps: the method reply carries only the path of a request, and
    // the outcome follows as a Response signal on that path. A call from :1.42 with token abc gets
    // a path ending in request/1_42/abc, since the colon is cut off and object paths allow no
    // dots.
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

    // Guards the fields below. Don't make a blocking call to the fake while holding it:
    // handleMessage waits for the same mutex and could not answer.
    std::mutex mutex;
    uint colorScheme = 0;
    bool knowsReadOne = true;
    int reads = 0;  // answered with a value
    QStringList settingsCalls;  // every Read or ReadOne, in order
    bool offersShortcuts = true;
    QString sessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/test/kelquor");
    QList<QStringList> bound;  // id, trigger
    QList<QStringList> shownItems;
};

// A bus daemon of the test's own with the fake desktop served on it, and a
// client connection to it for the code under test.
class PrivateDesktopBus {
public:
    PrivateDesktopBus() = default;
    PrivateDesktopBus(const PrivateDesktopBus&) = delete;
    PrivateDesktopBus& operator=(const PrivateDesktopBus&) = delete;
    ~PrivateDesktopBus()
    {
        // A daemon that never started leaves nothing to undo, since start() returns before it runs
        // the thread or opens a connection.
        if (daemon_.state() == QProcess::NotRunning)
            return;
        // Qt keeps connections by name for the whole process. Giving up both names lets the next
        // bus open new connections to its own address.
        QDBusConnection::disconnectFromBus(QStringLiteral("kq-test-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("kq-test-desktop"));
        daemon_.terminate();
        daemon_.waitForFinished(5000);
        // The thread must have ended before its member is destroyed, as Qt aborts on a QThread
        // that still runs. The fake is declared earlier and so outlives it.
        serving_.quit();
        serving_.wait();
    }

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(); }

    // Empty on success, else what went wrong.
    QString start()
    {
        // With --nofork the daemon stays the direct child that terminate() reaches, and
        // --print-address=1 has it write its address to standard output, read below.
        daemon_.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000))
            return QStringLiteral("dbus-daemon did not start");
        fake.moveToThread(&serving_);
        serving_.start();
        if (!daemon_.waitForReadyRead(5000))
            return QStringLiteral("dbus-daemon gave no address");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("kq-test-desktop"));
        if (!service.isConnected() || !service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) ||
            !service.registerService(QStringLiteral("org.freedesktop.FileManager1")) ||
            !service.registerVirtualObject(FakeDesktop::PortalPath, &fake) ||
            !service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake))
            return QStringLiteral("the fake desktop could not be served");
        client_ = QDBusConnection::connectToBus(address_, QStringLiteral("kq-test-client"));
        return client_.isConnected() ? QString() : QStringLiteral("no client connection");
    }

    QString address() const { return address_; }
    const QDBusConnection& client() const { return client_; }

    // Sends on the connection that owns the portal's name, so a client matching signals by sender
    // takes them as the portal's.
    void emitSignal(const QString& interface, const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(FakeDesktop::PortalPath, interface, name);
        signal.setArguments(arguments);
        QDBusConnection(QStringLiteral("kq-test-desktop")).send(signal);
    }
    // Stores the scheme before announcing it, so a client that reads again on the signal gets the
    // value the signal carried.
    void schemeChanges(uint scheme)
    {
        {
            std::lock_guard lock(fake.mutex);
            fake.colorScheme = scheme;
        }
        emitSignal(QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"),
                   {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                    QVariant::fromValue(QDBusVariant(scheme))});
    }
    void setScheme(uint scheme)
    {
        std::lock_guard lock(fake.mutex);
        fake.colorScheme = scheme;
    }

    // Lets Qt deliver what the bus sent until the condition holds.
    static bool deliverUntil(const std::function<bool()>& condition)
    {
        // The condition is tested before events are served and once more at the end, so one that
        // holds already returns at once and one met in the last round still counts. It may run
        // many times.
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return condition();
    }

    FakeDesktop fake;

private:
    QProcess daemon_;
    QThread serving_;
    QString address_;
    // QDBusConnection has no default constructor; a name that was never connected gives a
    // disconnected one until start() replaces it.
    QDBusConnection client_{QStringLiteral("kq-test-none")};
};

// A test on the private bus with a light palette to begin with, counting
// the look changes the host posts.
class DesktopBusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateDesktopBus::available())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        bus_ = std::make_unique<PrivateDesktopBus>();
        const QString failure = bus_->start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        client_ = bus_->client();
        original_ = QApplication::palette();
        QPalette light = original_;
        light.setColor(QPalette::Window, QColor(240, 240, 240));
        QApplication::setPalette(light);
        // Added after the palette is set, so that step is not counted. The handler captures this,
        // so TearDown has to remove it.
        platform::NotificationCenter::distributedCenter().addObserver(this, QStringLiteral("AppleInterfaceThemeChangedNotification"),
                                                            nullptr, [this](const platform::Notification&) { ++posted_; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::distributedCenter().removeObserver(this);
        // TearDown also runs after a skip in SetUp, when there is no bus yet and no palette to put
        // back.
        if (!bus_)
            return;
        QApplication::setPalette(original_);
        client_ = QDBusConnection(QStringLiteral("kq-test-none"));
        bus_.reset();
    }
    static bool deliverUntil(const std::function<bool()>& condition) { return PrivateDesktopBus::deliverUntil(condition); }
    void emitSignal(const QString& interface, const QString& name, const QVariantList& arguments)
    {
        bus_->emitSignal(interface, name, arguments);
    }
    void schemeChanges(uint scheme) { bus_->schemeChanges(scheme); }
    FakeDesktop& fake() { return bus_->fake; }

    std::unique_ptr<PrivateDesktopBus> bus_;
    QDBusConnection client_{QStringLiteral("kq-test-none")};
    QPalette original_;
    int posted_ = 0;
};
