/*
 * A view that passes mouse tracking on to a controller it does not own, so its handlers must cope
 * with the controller being gone. The tracking area is made in awakeFromNib; until then its getter
 * returns null.
 */
#pragma once

#include "platform/ui/views/View.h"

#include <memory>

class KQQuickStatsViewController;

namespace platform {
class TrackingArea;
}

// The statistics row: draws nothing itself, follows the mouse over it and
// tells its controller.
class KQQuickStatsView : public platform::View {
public:
    explicit KQQuickStatsView(platform::Rect frame = platform::Rect()) : platform::View(frame) {}
    QString className() const override { return QStringLiteral("KQQuickStatsView"); }

    void awakeFromNib() override;
    void mouseEntered(const platform::Event& event) override;
    void mouseMoved(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;
    void displayDetailsPopoverAtPositionX(double x);

    std::shared_ptr<KQQuickStatsViewController> quickStatsController() const { return quickStatsController_.lock(); }
    void setQuickStatsController(const std::shared_ptr<KQQuickStatsViewController>& controller)
    {
        quickStatsController_ = controller;
    }
    std::shared_ptr<platform::TrackingArea> mousetrackingarea() const { return mousetrackingarea_; }

private:
    // Weak because the controller holds this view by a shared pointer; a strong link back would
    // keep both alive.
    std::weak_ptr<KQQuickStatsViewController> quickStatsController_;
    std::shared_ptr<platform::TrackingArea> mousetrackingarea_;
};
