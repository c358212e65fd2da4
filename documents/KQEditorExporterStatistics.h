#pragma once

#include "platform/core/base/Value.h"

#include <QStringList>

// The quick statistics as the exporter reads them: the active statistic
// names in the controller's order and the statistics data record.
class KQEditorExporterStatistics {
public:
    virtual ~KQEditorExporterStatistics() = default;
    virtual QStringList statsTypeArray() const = 0;
    virtual platform::Dictionary getData() const = 0;
};
