#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/text/Color.h"

#include <QString>
#include <memory>

class KQNotificationBarControllerDelegate;
class KQNotificationBarView;

namespace platform {
class TextField;
class Timer;
class View;
}

// A 23-point strip that slides in at an edge of its parent view with a short
// text on a coloured background, stays two seconds and slides out again.
class KQNotificationBarController : public platform::Object {
public:
    // Position 0 slides in at the parent's top edge, 1 at its bottom edge.
    KQNotificationBarController(const std::shared_ptr<platform::View>& parentView, unsigned position,
                                float marginLeft = 0, float marginRight = 0);
    ~KQNotificationBarController() override;

    QString className() const override { return QStringLiteral("KQNotificationBarController"); }

    void displayInBottomStatusView(const QString& text, const platform::Color& color);
    void displayInBottomStatusView_HexColor(const QString& text, const QString& hexColor);
    void displayInBottomStatusViewGreen(const QString& text);
    void displayInBottomStatusViewBlue(const QString& text);
    void displayInBottomStatusViewRed(const QString& text);
    void displayInBottomStatusViewTransparent(const QString& text);

    void animateIn();
    void animateOut();
    // A click ends the message on display at once.
    void clickedNotificationBar();

    bool currentlyVisible() const { return currentlyVisible_; }
    std::shared_ptr<KQNotificationBarView> notificationView() const { return notificationView_; }
    std::shared_ptr<platform::TextField> bottomStatusTextField() const { return bottomStatusTextField_; }

    std::shared_ptr<KQNotificationBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KQNotificationBarControllerDelegate>& delegate) { delegate_ = delegate; }

private:
    void createStrip();
    void stopTimer();

    bool currentlyVisible_ = false;
    std::weak_ptr<platform::View> parentView_;
    unsigned notificationPosition_;
    std::shared_ptr<platform::Timer> bottomStatusHidingTimer_;
    std::shared_ptr<KQNotificationBarView> notificationView_;
    std::shared_ptr<platform::TextField> bottomStatusTextField_;
    float marginLeft_;
    float marginRight_;
    std::weak_ptr<KQNotificationBarControllerDelegate> delegate_;
};
