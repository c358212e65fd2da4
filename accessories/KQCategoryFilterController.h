#pragma once

#include "editor/KQCategoryFilterService.h"
#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"

#include <QString>
#include <memory>
#include <optional>

class KQCategoryFilterEditor;

namespace platform {
class MenuItem;
}

// The category filter of one editor: the ids of the categories shown (-1 for
// the items without a category), in the order added. It is on exactly while
// it holds an id.
class KQCategoryFilterController : public platform::Object, public KQCategoryFilterService {
public:
    explicit KQCategoryFilterController(const std::shared_ptr<KQCategoryFilterEditor>& editor);

    QString className() const override { return QStringLiteral("KQCategoryFilterController"); }

    std::shared_ptr<KQCategoryFilterEditor> editor() const { return editor_.lock(); }
    // Nothing before the first add.
    const std::optional<platform::Array>& categoryIdsActiveInFilter() const { return categoryIds_; }

    bool filterActive() const override;
    bool categoryActiveInFilterById(int categoryId) const;
    void addCategoryToFilterAndActivateById(int categoryId);
    void removeCategoryFromFilterById(int categoryId);
    void disableCategoryFilter() override;
    // Removing the category with this id renumbers every id above it: a
    // filter holding one of those would name another category, so it goes off.
    void disableCategoryFilterIfRenumberedByRemovalOf(int categoryId);
    QString categoriesHeaderTitle() const;

    // Menu actions: toggle the category at the chosen entry's position in the
    // main menu's filter submenu; invert the filter.
    void pushShowCategoryFilter(const std::shared_ptr<platform::MenuItem>& sender);
    void pushInvertFilter();

private:
    void showHeaderAndRedraw();
    void redrawNeighbours();
    QString nameForFilterId(int categoryId) const;

    std::weak_ptr<KQCategoryFilterEditor> editor_;
    std::optional<platform::Array> categoryIds_;
};
