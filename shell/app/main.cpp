// kelquor [FILE|URL]...: the outliner on the desktop.
#include "host/qt/KeyMapping.h"
#include "host/qt/QtHost.h"
#include "platform/ui/views/Event.h"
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
    // The keys held while the program starts decide what the launch shows.
    platform::Event::setCurrentModifierFlags(host::KeyMapping::modifierFlags(QGuiApplication::queryKeyboardModifiers()));
    const auto launched = KQApplicationDelegate::launch(arguments);
    const int status = host::QtHost::exec();
    host::QtHost::stop();
    return status;
}
