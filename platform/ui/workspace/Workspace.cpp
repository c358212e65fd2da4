/*
 * Turns each kind of request into a WorkspaceRequest and sends it through hand(), which records it
 * and picks who answers. The checks come first, so an empty URL or a missing file is refused
 * without a record. With a host set the answer is the host's; otherwise it is headlessAnswer_.
 */
#include "platform/ui/workspace/Workspace.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/base/TestReset.h"

namespace platform {

Workspace& Workspace::sharedWorkspace()
{
    // Never destroyed: the host may still hand requests over while statics go.
    static Workspace* workspace = new Workspace();
    return *workspace;
}

bool Workspace::openURL(const Url& url)
{
    if (url.isEmpty())
        return false;
    return hand({WorkspaceRequest::Kind::OpenURL, {url}});
}

bool Workspace::openFile(const QString& path)
{
    bool isDirectory = false;
    if (path.isEmpty() || !FileSystem::fileExists(path, &isDirectory))
        return false;
    return hand({WorkspaceRequest::Kind::OpenFile, {Url::fileURLWithPath(path, isDirectory)}});
}

void Workspace::activateFileViewerSelectingURLs(const std::vector<Url>& urls)
{
    std::vector<Url> files;
    for (const Url& url : urls) {
        // Other URLs are dropped; if no file URL is left, nothing is recorded or shown.
        if (url.isFileURL())
            files.push_back(url);
    }
    if (!files.empty())
        hand({WorkspaceRequest::Kind::RevealInFileManager, std::move(files)});
}

bool Workspace::hand(WorkspaceRequest request)
{
    // Recorded before the host is asked, so requests it refuses are in the list too.
    requests_.push_back(request);
    if (!host_)
        return headlessAnswer_;
    switch (request.kind) {
    case WorkspaceRequest::Kind::OpenURL:
        // front() is valid here and below: openURL() and openFile() each pass exactly one URL.
        return host_->openURL(request.urls.front());
    case WorkspaceRequest::Kind::OpenFile:
        return host_->openFile(request.urls.front().path());
    case WorkspaceRequest::Kind::RevealInFileManager:
        return host_->revealInFileManager(request.urls);
    }
    return false;
}

void Workspace::resetForTesting()
{
    host_.reset();
    requests_.clear();
    headlessAnswer_ = true;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { Workspace::sharedWorkspace().resetForTesting(); });
}  // namespace

}  // namespace platform
