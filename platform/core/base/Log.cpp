/*
 * Sends each log line to an in-memory list, to standard error or to both, as two independent
 * switches in one shared Sink decide. Capture starts off and echo on. The mutex guards the list
 * alone; the switches are atomics and need no lock.
 */
#include "platform/core/base/Log.h"

#include "platform/core/base/TestReset.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cstdio>

namespace platform {

namespace {

struct Sink {
    QMutex mutex;
    QStringList lines;
    std::atomic<bool> echo{true};
    std::atomic<bool> capturing{false};
};

Sink& sink()
{
    // A function-local static is ready on first use, even during another file's static
    // initialisation.
    static Sink s;
    return s;
}

// Each test reads only the lines it caused.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { LogCapture::clear(); });

}  // namespace

void log(const QString& line)
{
    Sink& s = sink();
    if (s.capturing.load()) {
        QMutexLocker lock(&s.mutex);
        s.lines.append(line);
    }
    if (s.echo.load()) {
        const QByteArray bytes = line.toUtf8();
        std::fprintf(stderr, "kelquor: %s\n", bytes.constData());
    }
}

QStringList LogCapture::lines()
{
    QMutexLocker lock(&sink().mutex);
    return sink().lines;
}

void LogCapture::clear()
{
    QMutexLocker lock(&sink().mutex);
    sink().lines.clear();
}

bool LogCapture::contains(const QString& line)
{
    // count takes the mutex itself, and QMutex is not recursive by default, so it must not be held
    // here.
    return count(line) > 0;
}

int LogCapture::count(const QString& line)
{
    QMutexLocker lock(&sink().mutex);
    return static_cast<int>(sink().lines.count(line));
}

void LogCapture::setEchoToStderr(bool echo)
{
    sink().echo.store(echo);
}

void LogCapture::setCapturing(bool capturing)
{
    sink().capturing.store(capturing);
}

}  // namespace platform
