#pragma once

#include "platform/core/text/AttributedString.h"

#include <QString>
#include <memory>
#include <vector>

class KQItemViewController;

// What the exporter reads about the outline beyond the editor's item list:
// the title, the selection and the category filter's state. Without one
// the outline has no title, nothing is selected and the filter is off.
class KQEditorExporterOutline {
public:
    virtual ~KQEditorExporterOutline() = default;
    virtual platform::AttributedString getTitleAttributed() const = 0;
    virtual std::vector<std::shared_ptr<KQItemViewController>> selectedItems() const = 0;
    virtual bool categoriesFilterActive() const = 0;
    virtual QString categoriesHeaderTitle() const = 0;
};
