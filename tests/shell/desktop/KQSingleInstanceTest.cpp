// One instance per user: the socket a later start reaches the running one
// through, and what the running one makes of the request.
#include "documents/KQDocumentController.h"
#include "host/qt/QtHost.h"
#include "host/qt/QtInstanceSocket.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQSingleInstance.h"
#include "tests/shell/desktop/LaunchedApplication.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <future>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A client blocks, so it runs on a thread of its own while this one serves.
template <class F>
auto servedWhile(F client)
{
    // The launch::async policy is needed: a deferred call would never become ready in the loop
    // below, and would then run and block on this thread, which has to serve it.
    auto result = std::async(std::launch::async, client);
    const QDeadlineTimer deadline(10000);
    // Waiting zero seconds only polls the client, and each pass then handles events here for up to
    // 20 ms. The 10 second deadline ends only this loop: get() below still waits for the client,
    // so a client must limit its own waits.
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.get();
}

std::optional<QStringList> sendServed(const host::QtInstanceSocket& client, const QStringList& request)
{
    // Capturing by reference holds because servedWhile does not return before the client thread is
    // done.
    return servedWhile([&] { return client.send(request, 5000); });
}

// A socket file nobody listens on, as a crashed instance leaves it.
void leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // The strict comparison leaves at least one byte of the zero-filled sun_path after the name,
    // so the path stays terminated.
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    // bind() creates the socket file, but without listen() a connection to it is refused. Closing
    // the descriptor does not remove the file, which is what makes it stale.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

// Each test gets a socket path in a temporary folder and a handler whose effect can be seen from
// both ends: the request is kept in received, and the reply carries its length.
class QtInstanceSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kqtest::makeTemporaryFolder(QStringLiteral("instance"));
        path = folder + QStringLiteral("/instance");
    }
    QString folder;
    QString path;
    QStringList received;
    // The handler captures the fixture, so a socket that listens with it must go first; the tests
    // keep theirs as locals for that.
    host::QtInstanceSocket::Handler echo = [this](const QStringList& request) {
        received = request;
        return QStringList{QStringLiteral("got"), QString::number(request.size())};
    };
};

TEST_F(QtInstanceSocketTest, TheRunningInstanceGetsTheRequestAndALaterOneCannotServe)
{
    host::QtInstanceSocket running(path);
    ASSERT_TRUE(running.listen(echo));
    host::QtInstanceSocket later(path);
    // Only listening is refused. The same object still works as a client below, which is the part
    // a later start plays.
    EXPECT_FALSE(later.listen(echo));

    // The strings cover what a careless encoding would lose: a space, a non-ASCII letter and an
    // empty string. The empty one counts too, so the reply is "got" and "4".
    const QStringList request{QStringLiteral("/tmp/a b.kq2doc"), QStringLiteral("kqoutline://?action=x&itemText0=Café"),
                              QString(), QStringLiteral("--new")};
    EXPECT_EQ(sendServed(later, request), (QStringList{QStringLiteral("got"), QStringLiteral("4")}));
    EXPECT_EQ(received, request);
}

TEST_F(QtInstanceSocketTest, ASocketLeftByACrashedInstanceIsTakenOver)
{
    leaveStaleSocket(path);
    host::QtInstanceSocket client(path);
    // Nothing serves yet, so this can block on the test's own thread without servedWhile.
    EXPECT_EQ(client.send({QStringLiteral("x")}, 1000), std::nullopt);

    host::QtInstanceSocket running(path);
    // The file is still there, and a plain bind() to an existing path fails, so listen has to get
    // past the leftover first.
    ASSERT_TRUE(running.listen(echo));
    EXPECT_EQ(sendServed(client, {QStringLiteral("x")}), (QStringList{QStringLiteral("got"), QStringLiteral("1")}));
}

TEST_F(QtInstanceSocketTest, AnOversizedOrMalformedFrameIsDroppedUnanswered)
{
    host::QtInstanceSocket running(path);
    ASSERT_TRUE(running.listen(echo));
    const QByteArray frames[] = {
        QByteArray::fromHex("7fffffff") + QByteArray(16, 'x'),  // claims far more than any request
        QByteArray::fromHex("00000004") + QByteArray::fromHex("ffffff7f"),  // a list longer than its bytes
    };
    // The running instance is the same for both frames, so the second also shows that it still
    // accepts connections after dropping the first.
    for (const QByteArray& frame : frames) {
        SCOPED_TRACE(frame.toHex().toStdString());
        // A bare QLocalSocket is used to put the raw bytes on the wire. It is created inside the
        // lambda because a Qt socket belongs to the thread that makes it.
        EXPECT_TRUE(servedWhile([&] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(5000))
                return false;
            socket.write(frame);
            socket.waitForBytesWritten(5000);
            // Closed by the server without a reply.
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
                if (socket.bytesAvailable() > 0)
                    return false;
            // waitForReadyRead also returns false after 5 seconds of silence, with the socket
            // still connected. The state therefore tells a close by the server, which passes, from
            // a server that just never answered.
            return socket.state() != QLocalSocket::ConnectedState;
        }));
    }
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(QtInstanceSocketTest, TheSocketFolderIsTheUsersAlone)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = folder + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // With user id 1000 this is "kelquor-1000" in the temporary folder set through TMPDIR above.
    const QString fallback = tmp + QStringLiteral("/kelquor-%1").arg(::getuid());

    // A private runtime folder holds it.
    const QString runtime = folder + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, owner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_EQ(host::QtInstanceSocket::defaultPath(QStringLiteral("kelquor")), runtime + QStringLiteral("/kelquor/instance"));
    // In Qt's permission flags 0x0070 covers read, write and execute for the group and 0x0007 the
    // same for others, so zero means neither has any access.
    EXPECT_EQ(QFileInfo(runtime + QStringLiteral("/kelquor")).permissions() & 0x0077, 0);

    // One others may enter is passed over for a private folder of its own.
    QFile::setPermissions(runtime, owner | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    EXPECT_EQ(host::QtInstanceSocket::defaultPath(QStringLiteral("kelquor")), fallback + QStringLiteral("/instance"));

    // A folder of that name others can reach is not used at all.
    QFile::setPermissions(fallback, owner | QFile::ReadGroup | QFile::ExeGroup);
    // With no runtime folder to try, the fallback is the only candidate. It exists by now because
    // the defaultPath call before made it, so its permissions could be loosened.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(host::QtInstanceSocket::defaultPath(QStringLiteral("kelquor")), QString());
    host::QtInstanceSocket none{QString()};
    EXPECT_FALSE(none.listen(echo));
    EXPECT_EQ(none.send({QStringLiteral("x")}), std::nullopt);

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // A null value means the variable was unset, which differs from set but empty.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

TEST(KQSingleInstanceRequestTest, PlainPathsBecomeAbsoluteAndEverythingElseStays)
{
    struct Case {
        const char* argument;
        const char* sent;
    };
    // Relative paths are resolved against the folder passed in, since the running instance may
    // have another current folder: "../x/plan.kqdoc" from /home/u/docs becomes
    // /home/u/x/plan.kqdoc. A colon alone does not make a URL, as "weird:name.kq2doc" shows, and
    // the scheme is matched in either case.
    const Case cases[] = {
        {"plan.kq2doc", "/home/u/docs/plan.kq2doc"},
        {"../x/plan.kqdoc", "/home/u/x/plan.kqdoc"},
        {"/abs/a b.kqoutline", "/abs/a b.kqoutline"},
        {"weird:name.kq2doc", "/home/u/docs/weird:name.kq2doc"},
        {"kqoutline://?action=createDocFromURLData&itemText0=a", "kqoutline://?action=createDocFromURLData&itemText0=a"},
        {"KQOUTLINE:?x", "KQOUTLINE:?x"},
        {"file:///tmp/a%20b.kq2doc", "file:///tmp/a%20b.kq2doc"},
        {"https://example.org/a", "https://example.org/a"},
        {"--new", "--new"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQSingleInstance::requestFromArguments({QString::fromUtf8(c.argument)}, QStringLiteral("/home/u/docs")),
                  QStringList{QString::fromUtf8(c.sent)})
            << c.argument;
    EXPECT_EQ(KQSingleInstance::openables({QStringLiteral("--home"), QStringLiteral("/a.kq2doc"), QStringLiteral("--new")}),
              QStringList{QStringLiteral("/a.kq2doc")});
}

class KQSingleInstanceServeTest : public ::testing::Test {
protected:
    void SetUp() override { app.launch({}); }
    // The variable belongs to the whole process, so it is cleared here even when a test stops
    // early; otherwise later tests would find queries turned on.
    void TearDown() override { qunsetenv("KQ_INSTANCE_QUERIES"); }
    LaunchedApplication app;
};

TEST_F(KQSingleInstanceServeTest, QueriesAreAnsweredOnlyWhereTheTestsTurnedThemOn)
{
    const QStringList list{KQSingleInstance::ListDocumentsQuery};
    EXPECT_TRUE(KQSingleInstance::serve(app.delegate(), list).isEmpty());
    qputenv("KQ_INSTANCE_QUERIES", "1");
    // The variable takes effect on the running application, without a new launch. One document
    // gives one string of tab-separated fields, the last of them empty here.
    EXPECT_EQ(KQSingleInstance::serve(app.delegate(), list), QStringList{QStringLiteral("saved\tUntitled\t")});
    app.settle();
    // The query must not count as a request to open something: the outline from the launch is
    // still the only document.
    EXPECT_EQ(app.documents().size(), 1u);
}

// The launcher's new outline while a file's window is open: main status
// goes to the new window once, and stays there.
TEST(KQSingleInstanceWindowsTest, ANewOutlineAfterAnOpenedFileTakesMainStatusOnce)
{
    LaunchedApplication app;
    app.launch({kqtest::testDataPath(QStringLiteral("documents/plan.kq2doc"))});
    ASSERT_EQ(app.documents().size(), 1u);
    // Copied rather than referred to, because documents() returns the live list, which changes
    // when the new outline is added.
    const auto file = app.documents()[0];
    KQSingleInstance::serve(app.delegate(), {KQSingleInstance::NewOption});
    ASSERT_TRUE(host::QtHost::processEventsUntil([&] { return app.documents().size() == 2; }, 5000));
    // The document may be listed before the window events are through, so a late change of main
    // status gets time to show up before the checks.
    app.settle();
    // Picks whichever document is not the file's, so the test does not depend on the order of the
    // list.
    const auto added = app.documents()[0] == file ? app.documents()[1] : app.documents()[0];
    auto windowOf = [](const platform::DocumentPtr& d) { return d->windowControllers().at(0)->window(); };
    auto& application = platform::Application::sharedApplication();
    EXPECT_EQ(application.mainWindow(), windowOf(added));
    EXPECT_FALSE(windowOf(file)->isMainWindow());
    EXPECT_EQ(windowOf(file)->level(), platform::WindowLevel::Normal);
}

}  // namespace
