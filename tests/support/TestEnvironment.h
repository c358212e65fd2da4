#pragma once

#include <QString>

namespace kqtest {

// Folders the test run owns; XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_RUNTIME_DIR and HOME point inside it for the whole run.
QString temporaryRoot();
// A fresh, empty folder under the temporary root.
QString makeTemporaryFolder(const QString& name = QStringLiteral("case"));
// Full path of a file under tests/data.
QString testDataPath(const QString& relative);

}  // namespace kqtest
