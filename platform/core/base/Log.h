#pragma once

#include "platform/core/base/Format.h"

#include <QString>
#include <QStringList>

namespace platform {

// The system log stand-in: every line goes to standard error (unless muted)
// and to an in-memory capture that tests read.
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
};

}  // namespace platform
