#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Url.h"
#include "platform/ui/workspace/WorkspaceHost.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

// One request handed to the desktop, as the workspace recorded it.
struct WorkspaceRequest {
    enum class Kind { OpenURL, OpenFile, RevealInFileManager };
    Kind kind = Kind::OpenURL;
    std::vector<Url> urls;
};

// Hands URLs and files to the desktop: the browser, the mail program, the
// default application of a file, the file manager. Every request is recorded;
// with a host installed the desktop answers, headless nothing leaves the
// process and the answer is the one set for tests (success by default).
class Workspace : public Object {
public:
    static Workspace& sharedWorkspace();
    QString className() const override { return QStringLiteral("NSWorkspace"); }

    void setHost(std::shared_ptr<WorkspaceHost> host) { host_ = std::move(host); }

    // False for an empty URL.
    bool openURL(const Url& url);
    // Opens a file with its default application, a folder in the file
    // manager; false when nothing exists at the path.
    bool openFile(const QString& path);
    // Shows the files selected in the file manager.
    void activateFileViewerSelectingURLs(const std::vector<Url>& urls);

    const std::vector<WorkspaceRequest>& requests() const { return requests_; }
    void setHeadlessAnswer(bool succeeds) { headlessAnswer_ = succeeds; }
    void resetForTesting();

private:
    Workspace() = default;
    bool hand(WorkspaceRequest request);

    std::shared_ptr<WorkspaceHost> host_;
    std::vector<WorkspaceRequest> requests_;
    bool headlessAnswer_ = true;
};

}  // namespace platform
