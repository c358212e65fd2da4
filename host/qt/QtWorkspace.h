#pragma once

#include "platform/ui/workspace/WorkspaceHost.h"

#include <QDBusConnection>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace host {

// The workspace's requests handed to the desktop: URLs and files to the
// desktop opener, reveal-in-folder to the file manager (over its D-Bus
// interface where one answers, else its folder opened).
class QtWorkspace : public platform::WorkspaceHost {
public:
    // What reaches the desktop; tests put a recording stand-in here, so no
    // test ever starts a browser or a file manager.
    class Desktop {
    public:
        virtual ~Desktop() = default;
        virtual bool openUrl(const QUrl& url) = 0;
        // The file manager shows the items selected; false where none answers.
        virtual bool showItems(const QStringList& uris) = 0;
    };
    // The real desktop: QDesktopServices and the file manager on the bus.
    static std::shared_ptr<Desktop> systemDesktop(const QDBusConnection& bus = QDBusConnection::sessionBus());

    explicit QtWorkspace(std::shared_ptr<Desktop> desktop = systemDesktop());

    bool openURL(const platform::Url& url) override;
    bool openFile(const QString& path) override;
    bool revealInFileManager(const std::vector<platform::Url>& urls) override;

private:
    bool openLocal(const QString& path);

    std::shared_ptr<Desktop> desktop_;
};

}  // namespace host
