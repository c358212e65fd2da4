// The host's tests need a widgets application, on two offscreen screens: a
// plain main one and, to its right, one at device pixel ratio 2. (The
// offscreen platform does not keep the file's order; these two come out
// with "Main" first and primary.)
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

QGuiApplication* makeWidgetsApplication(int& argc, char** argv)
{
    const QString path = kqtest::temporaryRoot() + QStringLiteral("/offscreen-screens.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(R"({
  "synchronousWindowSystemEvents": false,
  "windowFrameMargins": false,
  "screens": [
    {"name": "Second", "x": 1280, "y": 0, "width": 1280, "height": 800, "logicalDpi": 72, "logicalBaseDpi": 72, "dpr": 2},
    {"name": "Main", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 72, "logicalBaseDpi": 72, "dpr": 1}
  ]
})");
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    }
    return new QApplication(argc, argv);
}

[[maybe_unused]] const bool registered = (kqtest::setApplicationMaker(&makeWidgetsApplication), true);

}  // namespace
