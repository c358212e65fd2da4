/*
 * Adds the details of opening to the save panel's request and turns the answer's URLs into the
 * chosen list. The asking itself is inherited from SavePanel, which calls describe and accept.
 */
#include "platform/ui/panels/OpenPanel.h"

#include "platform/core/base/Log.h"

namespace platform {

void OpenPanel::describe(Dictionary& d) const
{
    SavePanel::describe(d);
    d.set(QStringLiteral("allowsMultipleSelection"), multiple_);
    d.set(QStringLiteral("canChooseFiles"), canChooseFiles_);
    d.set(QStringLiteral("canChooseDirectories"), canChooseDirectories_);
}

long OpenPanel::accept(const InteractionAnswer& answer)
{
    urls_.clear();
    for (const Url& url : answer.urls) {
        if (!isAllowedFile(url)) {
            log(QStringLiteral("The open panel does not offer %1").arg(url.lastPathComponent()));
            continue;
        }
        urls_.push_back(url);
        // Stops at the first accepted file, not the first one given: with "png" allowed, a.txt,
        // b.png, c.png leaves b.png.
        if (!multiple_)
            break;
    }
    if (urls_.empty()) {
        log(QStringLiteral("The open panel was confirmed with nothing chosen; treating it as cancelled"));
        return ModalResponseCancel;
    }
    return ModalResponseOK;
}

}  // namespace platform
