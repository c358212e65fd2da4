#pragma once

#include "platform/core/base/Format.h"

#include <QString>
#include <QStringList>

namespace platform {

// The system log stand-in: every line goes to standard error (unless muted)
// and, once a test main has switched capture on, to an in-memory list that
// tests read. The application never captures, so its memory does not grow
// with its log.
void log(const QString& line);

template <typename... Args>
void logf(const QString& fmt, const Args&... args)
{
    log(format(fmt, args...));
}

class LogCapture {
public:
    static QStringList lines();
    static void clear();
    static bool contains(const QString& line);
    static int count(const QString& line);
    static void setEchoToStderr(bool echo);
    // Off until switched on; lines logged meanwhile are not kept.
    static void setCapturing(bool capturing);
};

}  // namespace platform
