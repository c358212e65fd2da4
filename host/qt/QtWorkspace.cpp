/*
 * Requests to open a URL or file, or to show items in their folder, are turned into calls on a
 * Desktop object, whose real form uses QDesktopServices and a blocking D-Bus call. Local paths,
 * whether given as a path or as a file URL, pass through openLocal, which refuses programs before
 * anything reaches the desktop. Revealing tries the file manager first and falls back to opening
 * the containing folders.
 */
#include "host/qt/QtWorkspace.h"

#include "platform/core/base/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace host {

namespace {

const QString FileManagerService = QStringLiteral("org.freedesktop.FileManager1");

class SystemDesktop : public QtWorkspace::Desktop {
public:
    explicit SystemDesktop(const QDBusConnection& bus) : bus_(bus) {}
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool showItems(const QStringList& uris) override
    {
        QDBusConnection& bus = bus_;
        // The bus interface is null without a connection, so both are tested before it is used
        // below.
        if (!bus.isConnected() || !bus.interface())
            return false;
        // The file manager may not run yet but start on demand.
        const QStringList activatable = bus.interface()->activatableServiceNames().value();
        if (!bus.interface()->isServiceRegistered(FileManagerService).value() &&
            !activatable.contains(FileManagerService))
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(FileManagerService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           FileManagerService, QStringLiteral("ShowItems"));
        // ShowItems takes the URIs and a startup id; the id is left empty.
        call << uris << QString();
        // Blocks the caller for up to five seconds. An error or a timeout is not a reply message,
        // so it gives false and the caller can fall back.
        return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

private:
    QDBusConnection bus_;
};

}  // namespace

std::shared_ptr<QtWorkspace::Desktop> QtWorkspace::systemDesktop(const QDBusConnection& bus)
{
    return std::make_shared<SystemDesktop>(bus);
}

// A null desktop is replaced by the real one, so the methods use desktop_ without testing it.
QtWorkspace::QtWorkspace(std::shared_ptr<Desktop> desktop) : desktop_(desktop ? std::move(desktop) : systemDesktop()) {}

bool QtWorkspace::openLocal(const QString& path)
{
    // Folders normally carry the execute bit too, so that bit only counts for regular files; the
    // suffix test ignores case.
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // A link in a document may name any file: a program or a desktop entry
    // would be started rather than shown, so those are not opened.
    if ((info.isFile() && info.isExecutable()) || info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0) {
        platform::log(QStringLiteral("Refused to open the program \"%1\"").arg(info.fileName()));
        return false;
    }
    return desktop_->openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool QtWorkspace::openURL(const platform::Url& url)
{
    const QUrl q(url.absoluteString());
    // A bare "notes.txt" has no scheme and is refused here rather than guessed to be a file or a
    // host.
    if (!q.isValid() || q.scheme().isEmpty())
        return false;
    if (q.isLocalFile())
        return openLocal(q.toLocalFile());
    return desktop_->openUrl(q);
}

bool QtWorkspace::openFile(const QString& path)
{
    return !path.isEmpty() && openLocal(path);
}

bool QtWorkspace::revealInFileManager(const std::vector<platform::Url>& urls)
{
    // Two files in /a give two URIs but one folder, so the fallback opens /a once. URLs that are
    // not local files are skipped.
    QStringList uris, folders;
    for (const platform::Url& url : urls) {
        const QUrl q(url.absoluteString());
        if (!q.isLocalFile())
            continue;
        uris.append(q.toString(QUrl::FullyEncoded));
        const QString folder = QFileInfo(q.toLocalFile()).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    if (uris.isEmpty())
        return false;
    if (desktop_->showItems(uris))
        return true;
    // Without a file manager that selects, each folder opens at least.
    bool opened = false;
    // The call stands left of the ||, so the remaining folders are still opened after one has
    // succeeded.
    for (const QString& folder : folders)
        opened = desktop_->openUrl(QUrl::fromLocalFile(folder)) || opened;
    return opened;
}

}  // namespace host
