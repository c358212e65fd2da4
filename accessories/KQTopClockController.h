#pragma once

#include "editor/KQTopClockService.h"
#include "platform/core/base/Object.h"

#include <memory>

class KQAccessoriesEditor;
class KQTopClockBackView;

namespace platform {
class TextView;
class Timer;
}

// The thin black strip with the time across the top of a window in full
// screen, where no menu-bar clock is in sight. It ticks once a second.
class KQTopClockController : public platform::Object, public KQTopClockService {
public:
    explicit KQTopClockController(const std::shared_ptr<KQAccessoriesEditor>& editor);
    ~KQTopClockController() override;

    QString className() const override { return QStringLiteral("KQTopClockController"); }

    // The callers pair these: shown only when hidden, hidden only when shown
    // (leaving full screen always hides).
    void showClock() override;
    void hideClock() override;
    void updateTopClock();
    bool clockCurrentlyVisible() const override { return clockCurrentlyVisible_; }
    void clickedTopClock() {}

    std::shared_ptr<KQTopClockBackView> blackClockBackView() const { return blackClockBackView_; }
    std::shared_ptr<platform::TextView> topClockLabel() const { return topClockLabel_; }

private:
    void stopTimer();

    std::weak_ptr<KQAccessoriesEditor> editor_;
    std::shared_ptr<KQTopClockBackView> blackClockBackView_;
    std::shared_ptr<platform::TextView> topClockLabel_;
    std::shared_ptr<platform::Timer> topClockTimer_;
    bool clockCurrentlyVisible_ = false;
};
