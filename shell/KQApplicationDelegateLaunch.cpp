/*
 * Builds the running application and turns each argument into an opened file or a handled address.
 * launch wires the delegate, the helper and the main menu into the shared application, then
 * delivers the arguments and finishes launching. openArgument sorts a single argument by its
 * prefix and sends every file through the same openFile call.
 */
#include "shell/KQApplicationDelegate.h"

#include "documents/KQDocumentController.h"
#include "platform/core/base/Url.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/Application.h"
#include "shell/KQMainMenu.h"
#include "shell/KQMenuHelperController.h"

#include <QDir>
#include <QFileInfo>

KQApplicationDelegate::Launched KQApplicationDelegate::launch(const QStringList& arguments)
{
    auto& app = platform::Application::sharedApplication();
    Launched launched;
    launched.delegate = make();
    launched.helper = KQMenuHelperController::make();
    app.setDelegate(launched.delegate);
    // The menu comes after both objects because its entries are targeted at them.
    app.setMainMenu(KQMainMenu::make(launched.helper, launched.delegate));
    launched.helper->awakeFromNib();
    for (const QString& argument : arguments)
        app.deliverURLEvent(argument);
    app.finishLaunching();
    return launched;
}

void KQApplicationDelegate::openArgument(const QString& argument)
{
    if (argument.startsWith(QLatin1String("kqoutline:"), Qt::CaseInsensitive)) {
        handleURLEvent(argument);
        return;
    }
    QString path;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const auto url = platform::Url::URLWithString(argument);
        if (!url)
            return;
        path = url->path();
    } else if (!argument.contains(QLatin1String("://"))) {
        // A relative path is resolved against the working directory: a.opml started in /tmp
        // becomes /tmp/a.opml.
        path = QFileInfo(argument).absoluteFilePath();
    } else {
        return;
    }
    openFile(platform::Url::fileURLWithPath(QDir::cleanPath(path)));
}
