/*
 * Keeps a button's plain and styled titles in step and turns a tap into an action sent through the
 * application.
 */
#include "platform/ui/text/TouchBarButton.h"

#include "platform/ui/views/Application.h"

namespace platform {

std::shared_ptr<TouchBarButton> TouchBarButton::buttonWithTitle(const QString& title,
                                                               const std::shared_ptr<Responder>& target,
                                                               const QString& action)
{
    auto button = std::make_shared<TouchBarButton>();
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(action);
    return button;
}

void TouchBarButton::setTitle(const QString& title)
{
    title_ = title;
    // Drops the old styling, so attributedTitle() builds from the new plain text instead of
    // returning the earlier title.
    attributedTitle_.reset();
}

AttributedString TouchBarButton::attributedTitle() const
{
    return attributedTitle_ ? *attributedTitle_ : AttributedString(title_);
}

void TouchBarButton::setAttributedTitle(const AttributedString& title)
{
    attributedTitle_ = title;
    title_ = title.string();
}

bool TouchBarButton::performClick()
{
    // An empty action counts as no click. Past this check the result is that of sendAction(),
    // false when no responder takes the action.
    if (!enabled_ || isHiddenOrHasHiddenAncestor() || action_.isEmpty())
        return false;
    return Application::sharedApplication().sendAction(action_, target(), sharedAs<TouchBarButton>());
}

}  // namespace platform
