// The program as a user gets it: installed into a prefix of its own,
// started as the desktop starts it, one instance per user.
#include "documents/KQFileReader.h"
#include "platform/core/base/Url.h"
#include "platform/core/runtime/UserDefaultsStore.h"
#include "shell/KQApplicationDelegate.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Set in the run of this executable the desktop session starts.
const char* const InsideSessionVar = "KQ_INSIDE_DESKTOP_SESSION";

QString findTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

#define KQ_REQUIRE_TOOLS(...)                                                                  \
    for (const char* tool : {__VA_ARGS__})                                                     \
        if (findTool(tool).isEmpty())                                                          \
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class KQInstalledProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = kqtest::makeTemporaryFolder(QStringLiteral("installed"));
        prefix = root + QStringLiteral("/prefix");
        home = root + QStringLiteral("/home");
        for (const char* dir : {"config", "data", "cache", "runtime", "docs"})
            QDir().mkpath(home + QLatin1Char('/') + QString::fromLatin1(dir));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/share:/usr/local/share:/usr/share"));
        env.insert(QStringLiteral("PATH"), prefix + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
        // No desktop is named: the desktop tools take their plain path.
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        env.remove(QStringLiteral("DESKTOP_SESSION"));
        env.insert(QStringLiteral("KQ_INSTANCE_QUERIES"), QStringLiteral("1"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
    void TearDown() override
    {
        for (QProcess* p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }

    void install()
    {
        const Outcome r = run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KQ_BUILD_DIR),
                                                    QStringLiteral("--prefix"), prefix});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }
    Outcome run(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home + QStringLiteral("/docs"));
        p.start(program, args);
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString document(const QString& name, const QString& sample) const
    {
        const QString path = home + QStringLiteral("/docs/") + name;
        QFile::copy(kqtest::testDataPath(QStringLiteral("documents/") + sample), path);
        return path;
    }
    QString kelquor() const { return prefix + QStringLiteral("/bin/kelquor"); }
    QProcess* startFirst(const QStringList& args)
    {
        auto* p = new QProcess;
        started.push_back(p);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(home + QStringLiteral("/docs"));
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(kelquor(), args);
        // Its state is known from here on, also where no later wait looks.
        p->waitForStarted(10000);
        return p;
    }
    // Asks the running instance until its answer holds; each wait is on the
    // first instance itself, so a crash ends it at once.
    QString askUntil(QProcess* first, const QString& query, const std::function<bool(const QString&)>& holds,
                     int attempts = 150)
    {
        QString last;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const Outcome r = run(kelquor(), {query});
            last = r.out;
            if (r.exitCode == 0 && holds(last))
                return last;
            if (first->waitForFinished(100))
                break;
        }
        return last;
    }

    // Runs the current test again inside a display server and a session bus
    // started for it, and checks that it passed there.
    static void runInDesktopSession()
    {
        QProcess session;
        QProcessEnvironment sessionEnv = QProcessEnvironment::systemEnvironment();
        sessionEnv.insert(QString::fromLatin1(InsideSessionVar), QStringLiteral("1"));
        session.setProcessEnvironment(sessionEnv);
        session.setProcessChannelMode(QProcess::MergedChannels);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        session.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                       QCoreApplication::applicationFilePath(),
                       QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                                  QString::fromLatin1(info->name()))});
        ASSERT_TRUE(session.waitForFinished(240000));
        const QString output = QString::fromUtf8(session.readAll());
        EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }

    // The shown, named windows of a process on the display.
    QStringList windowsOf(const QProcess* process, const QString& name = QStringLiteral(".")) const
    {
        const Outcome r = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--pid"), QString::number(process->processId()),
                                                          QStringLiteral("--name"), name});
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits on the process for a window of it that is not among the known
    // ones and gives it the input focus; empty when none came (or the
    // process ended).
    QString focusNewWindowOf(QProcess* process, const QStringList& known, const QString& name, int attempts = 150)
    {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            for (const QString& window : windowsOf(process, name))
                if (!known.contains(window) &&
                    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}).exitCode == 0)
                    return window;
            if (process->waitForFinished(100))
                break;
        }
        return QString();
    }
    // Keys typed on the display as a user types them, into the window that
    // has the input focus.
    bool type(const QList<QStringList>& strokes) const
    {
        for (const QStringList& stroke : strokes)
            if (run(QStringLiteral("xdotool"), stroke).exitCode != 0)
                return false;
        return true;
    }
    // A window takes keys only once it is up for them (keys typed earlier go
    // nowhere, as they would for a user that fast): the strokes go into the
    // process's new window again until what they do shows. The window that
    // took them, or empty.
    QString typeIntoNewWindowUntil(QProcess* process, const QStringList& known, const QString& name,
                                   const QList<QStringList>& strokes, const std::function<bool(const QString&)>& done)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const QString window = focusNewWindowOf(process, known, name);
            if (window.isEmpty() || !type(strokes))
                return QString();
            for (int wait = 0; wait < 30; ++wait) {
                if (done(window))
                    return window;
                if (process->waitForFinished(100))
                    return done(window) ? window : QString();
            }
        }
        return QString();
    }

    QString root, prefix, home;
    QProcessEnvironment env;
    std::vector<QProcess*> started;
};

TEST_F(KQInstalledProgramTest, TheLauncherEntryIsValidAndNamesTheTypesAndActions)
{
    KQ_REQUIRE_TOOLS("desktop-file-validate", "cmake");
    install();
    const QString entry = prefix + QStringLiteral("/share/applications/kelquor.desktop");
    const Outcome validated = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validated.exitCode, 0) << validated.out.toStdString() << validated.err.toStdString();
    EXPECT_TRUE(validated.out.isEmpty()) << validated.out.toStdString();

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* line : {"MimeType=application/x-kelquor-kq2doc;application/x-kelquor-kqdoc;"
                             "application/x-kelquor-outline;x-scheme-handler/kqoutline;",
                             "Name=New Outline", "Exec=kelquor --new", "Name=Home Window", "Exec=kelquor --home",
                             "Icon=kelquor"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // What the entry and the programs refer to is where they look for it.
    for (const char* path : {"bin/kelquor", "bin/kelquor-preview", "bin/kelquor-share",
                             "share/icons/hicolor/scalable/apps/kelquor.svg", "share/mime/packages/kelquor.xml",
                             "share/kelquor/resources/images"})
        EXPECT_TRUE(QFileInfo::exists(prefix + QLatin1Char('/') + QString::fromLatin1(path))) << path;
}

TEST_F(KQInstalledProgramTest, TheDesktopTellsTheThreeFormsApart)
{
    KQ_REQUIRE_TOOLS("xdg-mime", "update-mime-database", "cmake");
    install();
    const Outcome updated = run(QStringLiteral("update-mime-database"), {prefix + QStringLiteral("/share/mime")});
    ASSERT_EQ(updated.exitCode, 0) << updated.err.toStdString();
    struct Case {
        const char* name;
        const char* sample;
        const char* type;
    };
    const Case cases[] = {
        {"plan.kq2doc", "plan.kq2doc", "application/x-kelquor-kq2doc"},
        {"plan.kqdoc", "plan.kqdoc", "application/x-kelquor-kqdoc"},
        {"plan.kqoutline", "plan.kqdoc", "application/x-kelquor-outline"},
        // The name decides over the content, as for any file.
        {"PLAN.KQ2DOC", "plan.kqdoc", "application/x-kelquor-kq2doc"},
        // Without a name to go by the content tells.
        {"plan-without-extension", "plan.kq2doc", "application/x-kelquor-kq2doc"},
    };
    for (const Case& c : cases) {
        const QString path = document(QString::fromLatin1(c.name), QString::fromLatin1(c.sample));
        const Outcome r = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path});
        EXPECT_EQ(r.out.trimmed().toStdString(), c.type) << c.name << " " << r.err.toStdString();
    }
}

// The whole path runs in a desktop session of its own: a display server and
// a session bus started for it, this test run again inside them.
TEST_F(KQInstalledProgramTest, ASecondStartAndTheURLHandlerReachTheRunningInstance)
{
    if (!qEnvironmentVariableIsSet(InsideSessionVar)) {
        KQ_REQUIRE_TOOLS("xvfb-run", "xauth", "Xvfb", "dbus-run-session", "xdg-open", "xdg-mime", "cmake");
        runInDesktopSession();
        return;
    }
    install();
    const QString one = document(QStringLiteral("one.kq2doc"), QStringLiteral("plan.kq2doc"));
    const QString two = document(QStringLiteral("two.kqdoc"), QStringLiteral("plan.kqdoc"));

    // A document given on the command line opens in the first instance.
    QProcess* first = startFirst({one});
    EXPECT_TRUE(askUntil(first, QStringLiteral("--list-documents"), [&](const QString& s) { return s.contains(one); })
                    .contains(QStringLiteral("saved\tone\t") + one));

    // A second start, in another folder with a relative name, hands over
    // its file and ends; both documents are then in the first.
    const Outcome second = run(kelquor(), {QStringLiteral("two.kqdoc")});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    const QString both =
        askUntil(first, QStringLiteral("--list-documents"), [&](const QString& s) { return s.contains(two); });
    EXPECT_TRUE(both.contains(QStringLiteral("saved\tone\t") + one)) << both.toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("saved\ttwo\t") + two)) << both.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // Quitting with nothing changed asks nothing; the next start lists
    // both files among the recent documents.
    EXPECT_EQ(run(kelquor(), {QStringLiteral("--quit")}).exitCode, 0);
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    QProcess* relaunched = startFirst({});
    const QString recents =
        askUntil(relaunched, QStringLiteral("--list-recents"), [&](const QString& s) { return s.contains(two); });
    EXPECT_EQ(recents.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{two, one})) << recents.toStdString();

    // The desktop's opener hands a "kqoutline" URL to the registered entry,
    // whose start reaches the running instance: a new, changed outline.
    ASSERT_EQ(run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("kelquor.desktop"),
                                               QStringLiteral("x-scheme-handler/kqoutline")})
                  .exitCode,
              0);
    const Outcome opened = run(QStringLiteral("xdg-open"),
                           {QStringLiteral("kqoutline://?action=createDocFromURLData&title=Shop&itemText0=Milk")});
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    const QString withOutline = askUntil(relaunched, QStringLiteral("--list-documents"),
                                         [](const QString& s) { return s.contains(QStringLiteral("edited\t")); });
    EXPECT_EQ(withOutline.count(QStringLiteral("edited\t")), 1) << withOutline.toStdString();

    // The share tool builds such a URL from its text and opens it through
    // the same opener: one more new outline in the running instance.
    const Outcome shared = run(prefix + QStringLiteral("/bin/kelquor-share"), {QStringLiteral("Eggs")});
    EXPECT_EQ(shared.exitCode, 0) << shared.err.toStdString();
    const QString withShared = askUntil(relaunched, QStringLiteral("--list-documents"), [](const QString& s) {
        return s.count(QStringLiteral("edited\t")) >= 2;
    });
    EXPECT_EQ(withShared.count(QStringLiteral("edited\t")), 2) << withShared.toStdString();

    // A file opened the way a file manager opens it: by its type, through
    // the installed entry.
    const QString three = document(QStringLiteral("three.kq2doc"), QStringLiteral("plan.kq2doc"));
    EXPECT_EQ(run(QStringLiteral("xdg-open"), {three}).exitCode, 0);
    EXPECT_TRUE(askUntil(relaunched, QStringLiteral("--list-documents"), [&](const QString& s) { return s.contains(three); })
                    .contains(QStringLiteral("saved\tthree\t") + three));

    // The launcher's "New Outline" reaches the running instance too.
    const QString withThree = run(kelquor(), {QStringLiteral("--list-documents")}).out;
    const int before = withThree.count(QLatin1Char('\n'));
    EXPECT_EQ(run(kelquor(), {QStringLiteral("--new")}).exitCode, 0);
    const QString withNew = askUntil(relaunched, QStringLiteral("--list-documents"),
                                     [&](const QString& s) { return s.count(QLatin1Char('\n')) > before; });
    EXPECT_EQ(withNew.count(QStringLiteral("saved\tUntitled")), withThree.count(QStringLiteral("saved\tUntitled")) + 1)
        << withNew.toStdString();
    EXPECT_EQ(relaunched->state(), QProcess::Running);
}

// Typed into a new outline, then quit from the keyboard: the program asks
// whether to save, the answer and the file name go in by keyboard as a user
// gives them, and the next start offers the saved file among the recent
// documents.
TEST_F(KQInstalledProgramTest, QuittingWithAnUnsavedOutlineAsksToSaveAndTheFileIsRecentNextTime)
{
    if (!qEnvironmentVariableIsSet(InsideSessionVar)) {
        KQ_REQUIRE_TOOLS("xvfb-run", "xauth", "Xvfb", "dbus-run-session", "xdotool", "cmake");
        runInDesktopSession();
        return;
    }
    install();
    // A user who went through the first run's product window before: no
    // window but the outline takes the keys.
    QString error;
    ASSERT_TRUE(platform::FileDefaultsStore(home + QStringLiteral("/config/kelquor/defaults.plist"))
                    .save({{KQApplicationDelegate::SetupFinishedKey, platform::Value::boolean(true)}}, &error))
        << error.toStdString();
    QProcess* first = startFirst({QStringLiteral("--new")});
    // A first key, taken back once it shows, tells the outline is up for
    // typing; then the text and the menu's Quit go in one stream of keys the
    // program takes in order.
    const QString outline = typeIntoNewWindowUntil(
        first, {}, QStringLiteral("^Untitled"), {{QStringLiteral("type"), QStringLiteral("x")}}, [&](const QString&) {
            return run(kelquor(), {QStringLiteral("--list-documents")}).out.contains(QStringLiteral("edited\tUntitled"));
        });
    ASSERT_FALSE(outline.isEmpty()) << "the typing never reached the outline";
    ASSERT_TRUE(type({{QStringLiteral("key"), QStringLiteral("BackSpace")},
                      {QStringLiteral("type"), QStringLiteral("Milk")},
                      {QStringLiteral("key"), QStringLiteral("ctrl+q")}}));

    // The save question, its first button ("Save") the default; the new
    // outline has no file yet, so the save panel comes to ask for one.
    const QString question = typeIntoNewWindowUntil(
        first, {outline}, QStringLiteral("."), {{QStringLiteral("key"), QStringLiteral("Return")}},
        [&](const QString& window) { return !focusNewWindowOf(first, {outline, window}, QStringLiteral("."), 1).isEmpty(); });
    ASSERT_FALSE(question.isEmpty()) << "no save question answered on the display";
    const QString saved = home + QStringLiteral("/docs/shopping.kq2doc");
    const QString panel = typeIntoNewWindowUntil(first, {outline, question}, QStringLiteral("."),
                                                 {{QStringLiteral("key"), QStringLiteral("ctrl+a")},
                                                  {QStringLiteral("type"), saved},
                                                  {QStringLiteral("key"), QStringLiteral("Return")}},
                                                 [&](const QString&) { return first->state() == QProcess::NotRunning; });
    ASSERT_FALSE(panel.isEmpty()) << "no file name the save panel took";
    EXPECT_EQ(first->exitCode(), 0);

    const auto stored = KQFileReader::dictForDocumentAtURL(platform::Url::fileURLWithPath(saved));
    ASSERT_TRUE(stored) << "nothing readable at " << saved.toStdString();
    const platform::Array items = stored->value(QStringLiteral("outlineContent")).array();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.at(0).dictionary().value(QStringLiteral("itemText")).string(), QStringLiteral("Milk"));

    QProcess* relaunched = startFirst({});
    const QString recents =
        askUntil(relaunched, QStringLiteral("--list-recents"), [&](const QString& s) { return s.contains(saved); });
    EXPECT_EQ(recents.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{saved}) << recents.toStdString();
}

TEST_F(KQInstalledProgramTest, AQueryWithoutARunningInstanceFailsWithoutStartingOne)
{
    KQ_REQUIRE_TOOLS("cmake");
    install();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Outcome r = run(kelquor(), {QStringLiteral("--list-documents")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no running instance"))) << r.err.toStdString();
}

}  // namespace
