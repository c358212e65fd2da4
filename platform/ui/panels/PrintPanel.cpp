/*
 * Asks the broker to confirm printing, either waiting for the answer or as a sheet, and reduces
 * the answer to OK or Cancel. Both ways send the same job title and options.
 */
#include "platform/ui/panels/PrintPanel.h"

#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Window.h"

namespace platform {

namespace {
InteractionRequest printRequest(const PrintPanel& panel)
{
    InteractionRequest r;
    r.kind = InteractionKind::PrintPanel;
    r.details = Dictionary{{QStringLiteral("jobTitle"), panel.jobTitle()},
                           {QStringLiteral("options"), Value(panel.options())}};
    return r;
}
}  // namespace

long PrintPanel::runModal()
{
    // A response other than OK counts as Cancel, so callers get 1 or 0.
    return InteractionBroker::shared().askModal(printRequest(*this)).response == OK ? OK : Cancel;
}

void PrintPanel::beginSheetModalForWindow_completionHandler(const std::shared_ptr<Window>& window,
                                                            std::function<void(long)> completion)
{
    InteractionRequest r = printRequest(*this);
    r.windowNumber = window ? window->windowNumber() : 0;
    // The callback holds the completion but not the panel, so the answer can arrive after the
    // panel has gone.
    InteractionBroker::shared().askSheet(r, [completion](const InteractionAnswer& answer) {
        if (completion)
            completion(answer.response == OK ? OK : Cancel);
    });
}

}  // namespace platform
