#pragma once

#include <QHash>
#include <QString>

namespace platform {

// The localised text for an English text; the English text is the key and,
// until a table is installed, the answer.
QString localized(const QString& english);
QString localized(const char* english);
void setLocalizationTable(const QHash<QString, QString>& table);

}  // namespace platform
