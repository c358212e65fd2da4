#pragma once

#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/ViewController.h"

namespace platform {

// A view controller whose view sits in a window's title bar, at the edge
// its layout attribute names (trailing: the right end of the bar).
class TitlebarAccessoryViewController : public ViewController {
public:
    using ViewController::ViewController;
    QString className() const override { return QStringLiteral("NSTitlebarAccessoryViewController"); }

    LayoutAttribute layoutAttribute() const { return layoutAttribute_; }
    void setLayoutAttribute(LayoutAttribute attribute) { layoutAttribute_ = attribute; }

private:
    LayoutAttribute layoutAttribute_ = LayoutAttribute::Bottom;
};

}  // namespace platform
