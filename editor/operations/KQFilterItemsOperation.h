#pragma once

#include "editor/operations/KQItemEditorOperation.h"
#include "platform/core/base/Value.h"

#include <QtGlobal>

// Narrows or widens the displayed items as a whole: only the items of some
// categories, only one item group (what hoisting shows), or every item
// again except those inside folded groups. It keeps no filter state between
// runs: what it decides lands in the editor's hidden list and in each item's
// category-filter mark and separator line. It is never undoable.
class KQFilterItemsOperation : public KQEditorOperation {
public:
    using ItemPtr = KQItemEditorOperation::ItemPtr;
    enum FilterType : quint64 { Categories = 0, ItemGroup = 1 };

    KQFilterItemsOperation();
    QString className() const override { return QStringLiteral("KQFilterItemsOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    QString actionName() const override;

    bool enableFilterCategoriesInEditor(KQEditorViewController& editor);
    // False, changing nothing, without an item group.
    bool enableFilterItemGroupInEditor(KQEditorViewController& editor);
    bool disableFilterInEditor(KQEditorViewController& editor);

    bool disableFilter() const { return disableFilter_; }
    void setDisableFilter(bool disable) { disableFilter_ = disable; }
    // Category ids as numbers; -1 stands for the items without a category.
    const platform::Array& categoriesToInclude() const { return categoriesToInclude_; }
    void setCategoriesToInclude(const platform::Array& ids) { categoriesToInclude_ = ids; }
    // How many items the hide condition kept displayed; 0 until it ran.
    qint64 itemsVisibleInFilterAfterOp() const { return itemsVisible_; }
    quint64 filterType() const { return filterType_; }
    void setFilterType(quint64 type) { filterType_ = type; }
    const ItemPtr& itemGroup() const { return itemGroup_; }
    void setItemGroup(const ItemPtr& item) { itemGroup_ = item; }

private:
    void runHideOperation(KQEditorViewController& editor, std::function<bool(const ItemPtr&)> condition);

    bool disableFilter_ = false;
    platform::Array categoriesToInclude_;
    qint64 itemsVisible_ = 0;
    quint64 filterType_ = Categories;
    ItemPtr itemGroup_;
};
