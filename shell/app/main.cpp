// kelquor [FILE|URL]...: the outliner on the desktop.
#include "host/qt/QtHost.h"
#include "shell/KQApplicationDelegate.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelquor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelquor"));
    QApplication::setDesktopFileName(QStringLiteral("kelquor"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    host::QtHost::start();
    const auto launched = KQApplicationDelegate::launch(arguments);
    const int status = host::QtHost::exec();
    host::QtHost::stop();
    return status;
}
