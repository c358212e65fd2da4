/*
 * Keeps one shared colour panel and shows it through the interaction broker. Showing it waits for
 * an answer, and a colour in that answer goes through userPickedColor, which stores it and sends
 * the action.
 */
#include "platform/ui/panels/ColorPanel.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Application.h"

namespace platform {

namespace {
std::shared_ptr<ColorPanel>& slot()
{
    static std::shared_ptr<ColorPanel> panel;
    return panel;
}
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { slot().reset(); });
}  // namespace

std::shared_ptr<ColorPanel> ColorPanel::sharedColorPanel()
{
    if (!slot())
        slot() = std::make_shared<ColorPanel>();
    return slot();
}

void ColorPanel::setSharedColorPanel(const std::shared_ptr<ColorPanel>& panel)
{
    slot() = panel;
}

void ColorPanel::makeKeyAndOrderFront(const ObjectPtr&)
{
    // Both flags are set before the broker is asked, and nothing here lowers them after the
    // answer.
    visible_ = true;
    key_ = true;
    InteractionRequest request;
    request.kind = InteractionKind::ColorPanel;
    request.details = Dictionary{{QStringLiteral("color"), Value(color_)}, {QStringLiteral("showsAlpha"), showsAlpha_}};
    const InteractionAnswer answer = InteractionBroker::shared().askModal(request);
    if (answer.color)
        userPickedColor(*answer.color);
}

void ColorPanel::close()
{
    visible_ = false;
    key_ = false;
}

void ColorPanel::userPickedColor(const Color& color)
{
    // Without showsAlpha the pick is made opaque, so alpha 0.3 is stored as 1.0. It is stored
    // before the action goes out, so a receiver reading color() gets the new colour.
    color_ = showsAlpha_ ? color : color.colorWithAlphaComponent(1.0);
    if (!action_.isEmpty())
        Application::sharedApplication().sendAction(action_, target(), sharedAs<ColorPanel>());
}

}  // namespace platform
