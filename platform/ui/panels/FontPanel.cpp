/*
 * Shows the font panel by asking the broker, with the manager's selected font in the request, and
 * hands a font in the answer to FontManager, which sends the action.
 */
#include "platform/ui/panels/FontPanel.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/panels/FontManager.h"
#include "platform/ui/interaction/InteractionBroker.h"

namespace platform {

FontPanel& FontPanel::sharedFontPanel()
{
    static FontPanel panel;
    return panel;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { FontPanel::sharedFontPanel().close(); });
}  // namespace

void FontPanel::makeKeyAndOrderFront()
{
    visible_ = true;
    FontManager& manager = FontManager::sharedFontManager();
    InteractionRequest request;
    request.kind = InteractionKind::FontPanel;
    request.details = Dictionary{{QStringLiteral("selectedFont"), Value(manager.selectedFont())}};
    const InteractionAnswer answer = InteractionBroker::shared().askModal(request);
    // An answer without a font leaves the manager as it was and sends no action.
    if (answer.font)
        manager.userChoseFont(*answer.font);
}

}  // namespace platform
