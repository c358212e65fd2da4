/*
 * Hands out UUID strings, random by default or from a replaceable process-wide source guarded by a
 * mutex.
 */
#include "platform/core/base/Uuid.h"

#include "platform/core/base/TestReset.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUuid>
#include <atomic>
#include <memory>

namespace platform {

namespace {
QMutex& sourceMutex()
{
    static QMutex m;
    return m;
}
std::function<QString()>& source()
{
    static std::function<QString()> s;
    return s;
}
}  // namespace

QString Uuid::generate()
{
    // Copied under the lock but called outside it, so a source may itself call setSource() without
    // deadlock.
    std::function<QString()> custom;
    {
        QMutexLocker lock(&sourceMutex());
        custom = source();
    }
    if (custom)
        return custom();
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void Uuid::setSource(std::function<QString()> s)
{
    QMutexLocker lock(&sourceMutex());
    source() = std::move(s);
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { Uuid::setSource(nullptr); });
}  // namespace

std::function<QString()> Uuid::sequentialSource()
{
    // generate() calls a copy of the source, so the counter is shared; one held by value would
    // never advance. The tenth string ends in "00000000000A".
    auto counter = std::make_shared<std::atomic<quint64>>(0);
    return [counter] {
        const quint64 n = ++*counter;
        return QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 16, QLatin1Char('0')).toUpper();
    };
}

}  // namespace platform
