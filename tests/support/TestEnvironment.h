#pragma once

#include <QByteArray>
#include <QString>

class QGuiApplication;

namespace kqtest {

// The application object the shared main makes (a QGuiApplication by
// default). A test executable that needs another kind (widgets) sets its
// maker from a static initialiser, before main runs.
using ApplicationMaker = QGuiApplication* (*)(int& argc, char** argv);
void setApplicationMaker(ApplicationMaker maker);
ApplicationMaker applicationMaker();

// Folders the test run owns; XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_RUNTIME_DIR and HOME point inside it for the whole run.
QString temporaryRoot();
// A fresh, empty folder under the temporary root.
QString makeTemporaryFolder(const QString& name = QStringLiteral("case"));
// Writes a file into a folder and answers its full path.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes);
// Full path of a file under tests/data.
QString testDataPath(const QString& relative);

}  // namespace kqtest

#include <QByteArray>
#include <QStringList>

namespace kqtest {

struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs a program with an argument vector (no shell), feeding it input on
// standard input, and answers its exit code and output.
ProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input = {});

}  // namespace kqtest
