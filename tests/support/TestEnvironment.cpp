/*
 * Supplies tests with scratch folders, a child-process runner and a slot for the application
 * factory. Scratch folders share one temporary directory, made on first use and removed at normal
 * exit. The factory must be set before main reads it.
 */
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <atomic>

namespace kqtest {

namespace {
QTemporaryDir& root()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelquor-tests-XXXXXX"));
    return dir;
}
}  // namespace

QString temporaryRoot()
{
    return root().path();
}

QString makeTemporaryFolder(const QString& name)
{
    static std::atomic<int> counter{0};
    // One counter serves all names, so "case" then "db" as the first calls give case-1 and db-2.
    const QString path = QStringLiteral("%1/%2-%3").arg(temporaryRoot(), name).arg(++counter);
    QDir().mkpath(path);
    return path;
}

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    // A failure marks the test failed without stopping it; the path is still returned.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "could not write " << path.toStdString();
    return path;
}

QString testDataPath(const QString& relative)
{
    return QStringLiteral(KQ_TEST_DATA_DIR "/") + relative;
}

}  // namespace kqtest

#include <QProcess>

namespace kqtest {

ProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    // Lets a child that reads until end of input finish.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

static ApplicationMaker& makerSlot()
{
    // Function-local, so static initialisers in other source files can set it in any order.
    static ApplicationMaker maker = nullptr;
    return maker;
}

void setApplicationMaker(ApplicationMaker maker)
{
    makerSlot() = maker;
}

ApplicationMaker applicationMaker()
{
    return makerSlot();
}

}  // namespace kqtest
