/*
 * Looks English text up in one process-wide table and hands the text itself back when there is no
 * entry. Lookups share a read lock, and replacing the table takes the write lock.
 */
#include "platform/core/base/Localization.h"

#include "platform/core/base/TestReset.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace platform {

namespace {
QReadWriteLock& tableLock()
{
    static QReadWriteLock lock;
    return lock;
}
QHash<QString, QString>& table()
{
    static QHash<QString, QString> t;
    return t;
}
}  // namespace

QString localized(const QString& english)
{
    QReadLocker lock(&tableLock());
    // constFind does not detach a shared QHash; detaching would be a write under the read lock.
    const auto it = table().constFind(english);
    return it == table().constEnd() ? english : *it;
}

QString localized(const char* english)
{
    return localized(QString::fromUtf8(english));
}

void setLocalizationTable(const QHash<QString, QString>& t)
{
    QWriteLocker lock(&tableLock());
    table() = t;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { setLocalizationTable({}); });
}  // namespace

}  // namespace platform
