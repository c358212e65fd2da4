#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/views/Responder.h"

#include <memory>

namespace platform {

// The shared colour panel. Showing it asks the interaction broker; a colour
// in the answer is what the user picked: it becomes the panel's colour and
// the action goes to the target (or along the responder chain). Setting
// the colour from code sends nothing. A subclass may close itself when it
// stops being key (resignKeyWindow, which the host calls).
class ColorPanel : public Responder {
public:
    static std::shared_ptr<ColorPanel> sharedColorPanel();
    // Installs a subclass as the shared panel (before first use).
    static void setSharedColorPanel(const std::shared_ptr<ColorPanel>& panel);
    QString className() const override { return QStringLiteral("NSColorPanel"); }

    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    bool showsAlpha() const { return showsAlpha_; }
    void setShowsAlpha(bool shows) { showsAlpha_ = shows; }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    std::shared_ptr<Responder> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Responder>& target) { target_ = target; }
    QString action() const { return action_; }
    void setAction(const QString& action) { action_ = action; }

    void makeKeyAndOrderFront(const ObjectPtr& sender = nullptr);
    bool isVisible() const { return visible_; }
    bool isKeyWindow() const { return key_; }
    virtual void close();
    virtual void resignKeyWindow() { key_ = false; }
    // The user picked a colour (host or test).
    void userPickedColor(const Color& color);

private:
    Color color_ = Color::whiteColor();
    bool showsAlpha_ = false;
    bool continuous_ = true;
    std::weak_ptr<Responder> target_;
    QString action_ = QStringLiteral("changeColor:");
    bool visible_ = false;
    bool key_ = false;
};

}  // namespace platform
