/*
 * Blocks a platform run in a nested Qt event loop until its deadline passes or a wake arrives. A
 * wake sets a flag and queues a call on the main thread that quits the loops of the waits in
 * progress. One that comes while nothing waits is kept by the flag, and the next wait returns at
 * once.
 */
#include "host/qt/QtRunLoopDriver.h"

#include "platform/core/runtime/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace host {

QtRunLoopDriver::QtRunLoopDriver() : mainThreadContext_(new QObject(QCoreApplication::instance())) {}

QtRunLoopDriver::~QtRunLoopDriver()
{
    delete mainThreadContext_.data();
}

void QtRunLoopDriver::waitUntil(double deadline, const platform::Clock& clock)
{
    if (woken_.exchange(false))
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // An infinite deadline starts no timer, leaving the wait to a wake. Otherwise the time is
    // rounded up: 0.0042 seconds becomes 5 ms.
    if (!std::isinf(deadline)) {
        const double remaining = deadline - clock.mediaTime();
        if (remaining <= 0)
            return;
        // Far deadlines come back in slices; the run simply waits again.
        const double ms = std::min(std::ceil(remaining * 1000.0), 3600.0 * 1000.0);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(ms));
    }
    loops_.push_back(&loop);
    loop.exec();
    loops_.pop_back();
    woken_ = false;
}

void QtRunLoopDriver::wake()
{
    woken_ = true;
    if (mainThreadContext_)
        QMetaObject::invokeMethod(mainThreadContext_.data(), [this] { quitLoops(); }, Qt::QueuedConnection);
}

void QtRunLoopDriver::processPendingDrawing()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtRunLoopDriver::quitLoops()
{
    for (QEventLoop* loop : loops_)
        loop->quit();
}

}  // namespace host
