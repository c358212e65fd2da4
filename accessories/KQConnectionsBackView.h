/*
 * Holds the state of the dragged line next to the view that paints it: a flag, an origin set from
 * outside and a destination that follows the mouse. The flag decides whether the line is painted,
 * not whether the destination is tracked.
 */
#pragma once

#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"

#include <memory>

class KQItemConnectionsController;

// The drawing view right of the outline that holds the outlets, lines and
// tags, and draws the line being dragged from an outlet.
class KQConnectionsBackView : public KQThemedBackViewStandardCoordinates {
public:
    explicit KQConnectionsBackView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQConnectionsBackView"); }

    // Null once the controller is gone, as the view does not keep it alive.
    std::shared_ptr<KQItemConnectionsController> connectionsController() const { return controller_.lock(); }
    void setConnectionsController(const std::shared_ptr<KQItemConnectionsController>& c) { controller_ = c; }
    bool lineDraggingActive() const { return lineDraggingActive_; }
    // Does not ask for a redraw, so the change shows with the next one.
    void setLineDraggingActive(bool active) { lineDraggingActive_ = active; }
    platform::Point lineOrigin() const { return lineOrigin_; }
    // In this view's own coordinates, since drawRect uses the point unconverted.
    void setLineOrigin(platform::Point origin) { lineOrigin_ = origin; }
    platform::Point lineDestination() const { return lineDestination_; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    void mouseDragged(const platform::Event& event) override;

private:
    std::weak_ptr<KQItemConnectionsController> controller_;
    bool lineDraggingActive_ = false;
    platform::Point lineOrigin_;
    platform::Point lineDestination_;
};
