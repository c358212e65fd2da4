#pragma once

#include "items/KQIndicatorItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/views/TrackingArea.h"

#include <memory>

// An item's fold triangle: pointing down while the group is open (state on),
// right while it is folded. While the pointer is over it the item shows its
// group line.
class KQTriangleButton : public platform::Button {
public:
    explicit KQTriangleButton(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQTriangleButton"); }
    bool isFlipped() const override { return true; }

    // Starts tracking the pointer over the visible part of the button.
    void awakeFromNib() override;
    void mouseEntered(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    // The closed triangle for the current state, in the button's coordinates.
    platform::BezierPath trianglePath() const;

    std::shared_ptr<KQIndicatorItem> item() const { return item_.lock(); }
    void setItem(const std::shared_ptr<KQIndicatorItem>& item) { item_ = item; }
    const std::shared_ptr<platform::TrackingArea>& focusTrackingArea() const { return focusTrackingArea_; }
    void setFocusTrackingArea(const std::shared_ptr<platform::TrackingArea>& area) { focusTrackingArea_ = area; }

private:
    std::weak_ptr<KQIndicatorItem> item_;
    std::shared_ptr<platform::TrackingArea> focusTrackingArea_;
};
