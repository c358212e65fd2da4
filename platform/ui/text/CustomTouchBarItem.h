#pragma once

#include "platform/ui/text/TouchBarItem.h"

#include <memory>

namespace platform {

// A Touch Bar item showing a view of the application's (usually a button).
class CustomTouchBarItem : public TouchBarItem {
public:
    explicit CustomTouchBarItem(const QString& identifier) : TouchBarItem(identifier) {}
    QString className() const override { return QStringLiteral("NSCustomTouchBarItem"); }

    std::shared_ptr<View> view() const override { return view_; }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }

private:
    std::shared_ptr<View> view_;
};

using CustomTouchBarItemPtr = std::shared_ptr<CustomTouchBarItem>;

}  // namespace platform
