// kelquor [--new] [--home] [FILE|URL]...: the outliner on the desktop. A
// start while another instance of the same user runs hands its files, URLs
// and actions to that one and ends.
#include "host/qt/KeyMapping.h"
#include "host/qt/QtHost.h"
#include "host/qt/QtInstanceSocket.h"
#include "platform/ui/views/Event.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQSingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <QtDebug>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelquor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelquor"));
    QApplication::setDesktopFileName(QStringLiteral("kelquor"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const QStringList request = KQSingleInstance::requestFromArguments(arguments, QDir::currentPath());

    host::QtInstanceSocket instance(host::QtInstanceSocket::defaultPath(QStringLiteral("kelquor")));
    if (const auto reply = instance.send(request)) {
        QTextStream out(stdout);
        for (const QString& line : *reply)
            out << line << '\n';
        return 0;
    }
    if (KQSingleInstance::isQuery(request)) {
        QTextStream(stderr) << "kelquor: no running instance to ask\n";
        return 1;
    }

    host::QtHost::start();
    // Taken before launching, so a start meanwhile finds this instance; its
    // request waits in the socket until the event loop runs.
    std::shared_ptr<KQApplicationDelegate> delegate;
    if (!instance.listen([&delegate](const QStringList& later) {
            return delegate ? KQSingleInstance::serve(*delegate, later) : QStringList();
        }))
        qWarning() << "Another start of the program can't reach this one; it will run by itself.";
    // The keys held while the program starts decide what the launch shows.
    platform::Event::setCurrentModifierFlags(host::KeyMapping::modifierFlags(QGuiApplication::queryKeyboardModifiers()));
    const auto launched = KQApplicationDelegate::launch(KQSingleInstance::openables(request));
    delegate = launched.delegate;
    KQSingleInstance::runActions(*delegate, request);
    const int status = host::QtHost::exec();
    delegate.reset();
    host::QtHost::stop();
    return status;
}
