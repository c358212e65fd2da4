#pragma once

#include <QString>
#include <QStringList>

class KQApplicationDelegate;

// What one start of the program asks for, and how the running instance
// serves what a later start hands it: files and "kqoutline" URLs to open,
// and the launcher's two actions, "--new" (a new outline) and "--home" (the
// home window).
class KQSingleInstance {
public:
    static inline const QString NewOption = QStringLiteral("--new");
    static inline const QString HomeOption = QStringLiteral("--home");
    // Diagnostic queries a running instance answers only when started with
    // KQ_INSTANCE_QUERIES=1 (the desktop tests ask it what it shows).
    static inline const QString ListDocumentsQuery = QStringLiteral("--list-documents");
    static inline const QString ListRecentsQuery = QStringLiteral("--list-recents");
    static inline const QString QuitQuery = QStringLiteral("--quit");

    // The command line made independent of the caller's folder: relative
    // file paths become absolute against workingDir, options and URLs stay.
    static QStringList requestFromArguments(const QStringList& arguments, const QString& workingDir);
    // The files and URLs of a request, without its options.
    static QStringList openables(const QStringList& request);
    static bool isQuery(const QStringList& request);

    // The launcher actions of a request, run by the instance that serves it
    // (cold or warm), after the files and URLs have been handed over.
    static void runActions(KQApplicationDelegate& delegate, const QStringList& request);
    // A request from a later start: its files, URLs and actions go to the
    // delegate as input; the reply is empty, or a query's answer.
    static QStringList serve(KQApplicationDelegate& delegate, const QStringList& request);
};
