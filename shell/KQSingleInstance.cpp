/*
 * Turns a command line into a request that no longer depends on the caller's folder, and lets the
 * running instance act on one. A request is a flat list of strings told apart by prefix and exact
 * match, so options, URLs and paths may come in any order. One query anywhere makes the whole
 * request a query, and nothing is opened. Otherwise files and URLs go to the application first and
 * the launcher actions are queued after them.
 */
#include "shell/KQSingleInstance.h"

#include "documents/KQDocumentController.h"
#include "platform/core/base/Url.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/views/Application.h"
#include "shell/KQApplicationDelegate.h"

#include <QDir>

#include <algorithm>

namespace {

// A file whose name starts with "--" has to be given with a folder in front, as "./--x", or it is
// taken for an option.
bool isOption(const QString& argument)
{
    return argument.startsWith(QLatin1String("--"));
}

// The two named schemes need only their prefix, in any case; any other scheme needs "://"
// somewhere. So "FILE:/a" is a URL, while "mailto:x" is treated as a path.
bool isURL(const QString& argument)
{
    return argument.startsWith(QLatin1String("kqoutline:"), Qt::CaseInsensitive)
        || argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || argument.contains(QLatin1String("://"));
}

bool queriesAllowed()
{
    return qEnvironmentVariable("KQ_INSTANCE_QUERIES") == QLatin1String("1");
}

// A document gives one line of three tab-separated fields; without a file the last field is empty
// but its tab stays. An argument that is no query gives an empty list.
QStringList queryAnswer(KQApplicationDelegate& delegate, const QString& query)
{
    QStringList answer;
    const auto& controller = delegate.documentController();
    if (query == KQSingleInstance::ListDocumentsQuery) {
        for (const auto& document : controller->documents()) {
            const auto url = document->fileURL();
            answer << QStringList{document->isDocumentEdited() ? QStringLiteral("edited") : QStringLiteral("saved"),
                                  document->displayName(), url ? url->path() : QString()}
                          .join(QLatin1Char('\t'));
        }
    } else if (query == KQSingleInstance::ListRecentsQuery) {
        for (const auto& url : controller->recentDocumentURLs())
            answer << url.path();
    } else if (query == KQSingleInstance::QuitQuery) {
        // After the answer has gone out.
        platform::RunLoop::main().performAfterDelay(0, [] {
            platform::RunLoop::main().deliverInput([] { platform::Application::sharedApplication().terminate(); });
        });
    }
    return answer;
}

}  // namespace

// With workingDir "/work/docs", "../plan.txt" becomes "/work/plan.txt". An absolute path is only
// cleaned, and nothing checks that the file exists.
QStringList KQSingleInstance::requestFromArguments(const QStringList& arguments, const QString& workingDir)
{
    QStringList request;
    const QDir dir(workingDir);
    for (const QString& argument : arguments) {
        // Only plain paths depend on where the caller stands; what the
        // delegate reads as a URL stays as it is.
        if (isOption(argument) || isURL(argument))
            request << argument;
        else
            request << QDir::cleanPath(dir.absoluteFilePath(argument));
    }
    return request;
}

QStringList KQSingleInstance::openables(const QStringList& request)
{
    QStringList files;
    for (const QString& argument : request)
        if (!isOption(argument))
            files << argument;
    return files;
}

bool KQSingleInstance::isQuery(const QStringList& request)
{
    return std::any_of(request.begin(), request.end(), [](const QString& argument) {
        return argument == ListDocumentsQuery || argument == ListRecentsQuery || argument == QuitQuery;
    });
}

void KQSingleInstance::runActions(KQApplicationDelegate& delegate, const QStringList& request)
{
    // The queued closures carry their own copy of this, since they may run after the caller's
    // reference is gone.
    auto shared = delegate.sharedAs<KQApplicationDelegate>();
    for (const QString& argument : request) {
        if (argument == NewOption)
            platform::RunLoop::main().deliverInput([shared] { shared->newDocumentFromDockMenu(); });
        else if (argument == HomeOption)
            platform::RunLoop::main().deliverInput([shared] {
                platform::Application::sharedApplication().activateIgnoringOtherApps(true);
                shared->showOverviewWindow();
            });
    }
}

QStringList KQSingleInstance::serve(KQApplicationDelegate& delegate, const QStringList& request)
{
    if (isQuery(request)) {
        // A refused query gets the same empty reply as a list with no entries.
        if (!queriesAllowed())
            return {};
        QStringList answer;
        for (const QString& argument : request)
            answer << queryAnswer(delegate, argument);
        return answer;
    }
    auto& app = platform::Application::sharedApplication();
    for (const QString& argument : openables(request))
        app.deliverURLEvent(argument);
    // An unknown option is not openable, so a request holding nothing else also counts as a plain
    // start.
    if (openables(request).isEmpty() && !request.contains(NewOption) && !request.contains(HomeOption))
        // A plain second start brings the program forward.
        app.activateIgnoringOtherApps(true);
    runActions(delegate, request);
    return {};
}
