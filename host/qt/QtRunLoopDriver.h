#pragma once

#include "platform/core/runtime/RunLoopDriver.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <vector>

class QEventLoop;

namespace host {

// Waits of nested runs (runFor, runUntil, modal runs) spin a nested Qt event
// loop, so windows keep painting and input keeps arriving while they last.
class QtRunLoopDriver : public platform::RunLoopDriver {
public:
    QtRunLoopDriver();
    ~QtRunLoopDriver() override;
    void waitUntil(double deadline, const platform::Clock& clock) override;
    // Any thread: ends every wait in progress, so each run looks again.
    void wake() override;
    // Paints what waits for painting; user input stays queued in Qt.
    void processPendingDrawing() override;

private:
    void quitLoops();

    std::atomic<bool> woken_{false};
    std::vector<QEventLoop*> loops_;
    QPointer<QObject> mainThreadContext_;
};

}  // namespace host
