#pragma once

#include <QString>

// The warning the home and templates windows show when something the user
// asked for could not be done.
class KQHomeAlert {
public:
    static void warn(const QString& message, const QString& detail = QString());
    KQHomeAlert() = delete;
};
