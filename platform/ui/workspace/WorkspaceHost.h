#pragma once

#include "platform/core/base/Url.h"

#include <QString>
#include <vector>

namespace platform {

// What the desktop does for the workspace; the Qt host implements it with the
// desktop opener and the file manager. Each answers whether the desktop took
// the request.
class WorkspaceHost {
public:
    virtual ~WorkspaceHost() = default;
    virtual bool openURL(const Url& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual bool revealInFileManager(const std::vector<Url>& urls) = 0;
};

}  // namespace platform
