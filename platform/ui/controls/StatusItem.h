#pragma once

#include "platform/core/base/Object.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/menus/Menu.h"

namespace platform {

// One item in the desktop's status area (a tray icon on Linux): a button
// with an image, or a custom view, and an optional menu. Headless, click()
// delivers a mouse down to the view (or the button) as the host would.
class StatusItem : public Object {
public:
    static constexpr double VariableLength = -1;
    static constexpr double SquareLength = -2;

    explicit StatusItem(double length);
    QString className() const override { return QStringLiteral("NSStatusItem"); }

    double length() const { return length_; }
    void setLength(double length) { length_ = length; }
    ButtonPtr button() const { return button_; }
    ViewPtr view() const { return view_; }
    void setView(const ViewPtr& view);
    MenuPtr menu() const { return menu_; }
    void setMenu(const MenuPtr& menu) { menu_ = menu; }
    bool highlightMode() const { return highlightMode_; }
    void setHighlightMode(bool highlight) { highlightMode_ = highlight; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // The view a popover anchors to: the custom view, else the button.
    ViewPtr anchorView() const { return view_ ? view_ : button_; }
    // Where the desktop shows the item, in screen coordinates; empty while
    // the desktop doesn't say (no tray, or a tray that keeps it to itself).
    Rect screenFrame() const { return screenFrame_; }
    void setScreenFrame(Rect frame) { screenFrame_ = frame; }
    // The host draws the icon again (the view's drawing changed).
    void noteNeedsDisplay();
    // A click with mouse button 0 (left), 1 (right) or another, and the
    // modifier flags held.
    void click(long buttonNumber = 0, std::uint64_t modifierFlags = 0);

private:
    friend class StatusBar;
    double length_;
    ButtonPtr button_;
    ViewPtr view_;
    MenuPtr menu_;
    Rect screenFrame_;
    bool highlightMode_ = false;
    bool visible_ = true;
};

using StatusItemPtr = std::shared_ptr<StatusItem>;

}  // namespace platform
