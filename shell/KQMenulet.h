#pragma once

#include "platform/ui/views/View.h"

#include <memory>

namespace platform {
class ImageView;
}
class KQMenuletDelegate;

// The tray icon's view: the delegate's image, drawn once, and every mouse
// button passed on as a click code. With Alt (Option) held any click opens
// a new outline at once instead.
class KQMenulet : public platform::View {
public:
    explicit KQMenulet(platform::Rect frame);
    QString className() const override { return QStringLiteral("KQMenulet"); }

    std::shared_ptr<KQMenuletDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KQMenuletDelegate>& delegate) { delegate_ = delegate; }
    bool drawn() const { return drawn_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }

    // The drawing step: the image by the delegate's state, as a template
    // image, in an image view added the first time only (so it never
    // changes afterwards).
    void prepareImage();
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

    void mouseDown(const platform::Event& event) override;
    void rightMouseDown(const platform::Event& event) override;
    void otherMouseDown(const platform::Event& event) override;

private:
    void clicked(const platform::Event& event, int clickCode);

    std::weak_ptr<KQMenuletDelegate> delegate_;
    std::shared_ptr<platform::ImageView> imageView_;
    bool drawn_ = false;
};
