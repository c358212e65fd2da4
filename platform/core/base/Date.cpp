/*
 * Converts Date to and from QDateTime through whole milliseconds since 1970, so finer fractions
 * are lost on the way.
 */
#include "platform/core/base/Date.h"

#include <QTimeZone>
#include <cmath>

namespace platform {

Date Date::fromQDateTime(const QDateTime& dt)
{
    return fromTimeIntervalSince1970(static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toQDateTime() const
{
    // Rounds to the nearest millisecond, because floating-point error could leave the product just
    // below the intended one.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(timeIntervalSince1970() * 1000.0)),
                                          QTimeZone::utc());
}

QString Date::description() const
{
    // The offset can be fixed text because toQDateTime() answers in UTC. Fractions of a second are
    // not shown.
    return toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

}  // namespace platform
