#pragma once

#include "platform/core/text/AttributedString.h"

#include <QString>

// What the exporter reads about the outline beyond the editor's items and
// selection: the title and the category filter's state. Without one the
// outline has no title and the filter is off.
class KQEditorExporterOutline {
public:
    virtual ~KQEditorExporterOutline() = default;
    virtual platform::AttributedString getTitleAttributed() const = 0;
    virtual bool categoriesFilterActive() const = 0;
    virtual QString categoriesHeaderTitle() const = 0;
};
