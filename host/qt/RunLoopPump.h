#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <exception>

namespace host {

// Serves the platform's main run loop from Qt's event loop: main-queue work
// and due timers run when the run loop wakes it, and a Qt timer is kept
// armed for the next platform timer. Nested runs serve themselves (through
// the driver); the pump stays out of their way until they are over.
class RunLoopPump : public QObject {
public:
    RunLoopPump();
    ~RunLoopPump() override;

    // Any thread: asks for a pass soon.
    void schedule();
    // One pass now (main thread).
    void serve();
    // A failure thrown by platform code inside Qt's loop, kept so it comes
    // back out where the host was asked to run, never through Qt.
    std::exception_ptr takeFailure();

private:
    void arm();

    QTimer timer_;
    std::atomic<bool> scheduled_{false};
    std::exception_ptr failure_;
    quint64 endObserver_ = 0;
};

}  // namespace host
