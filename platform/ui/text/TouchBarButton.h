#pragma once

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>

namespace platform {

// The button view of a Touch Bar item: title (plain and styled), bezel
// colour, target and action, enabled; hidden is the view's own.
class TouchBarButton : public View {
public:
    static std::shared_ptr<TouchBarButton> buttonWithTitle(const QString& title,
                                                           const std::shared_ptr<Responder>& target,
                                                           const QString& action);
    QString className() const override { return QStringLiteral("NSButton"); }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // The plain title when no styled one was set.
    AttributedString attributedTitle() const;
    void setAttributedTitle(const AttributedString& title);
    std::optional<Color> bezelColor() const { return bezelColor_; }
    void setBezelColor(const std::optional<Color>& color) { bezelColor_ = color; }
    std::shared_ptr<Responder> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Responder>& target) { target_ = target; }
    QString action() const { return action_; }
    void setAction(const QString& action) { action_ = action; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // A tap: sends the action (to the target, else along the responder
    // chain) with this button as sender, unless disabled or hidden.
    bool performClick();

private:
    QString title_;
    std::optional<AttributedString> attributedTitle_;
    std::optional<Color> bezelColor_;
    std::weak_ptr<Responder> target_;
    QString action_;
    bool enabled_ = true;
};

using TouchBarButtonPtr = std::shared_ptr<TouchBarButton>;

}  // namespace platform
