#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"

#include <QString>
#include <memory>
#include <vector>

class KQItemViewController;
class KQPrintView;

namespace platform {
class TextView;
}

// What the print layout reads of an outline editor: the title, the zoom,
// the filter and hoisting, the items in outline order and the categories.
// The print view and its title field belong to the editor, replaced by
// every layout.
class KQPrintingEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    virtual ~KQPrintingEditor() = default;

    // The plain title ("" for none).
    virtual QString getTitle() const = 0;
    virtual platform::AttributedString getTitleAttributedWithZoom(bool withZoom) const = 0;
    virtual bool hasTitleField() const = 0;
    virtual float textSizeZoomfactor() const = 0;

    virtual bool categoriesFilterActive() const = 0;
    virtual QString categoriesHeaderTitle() const = 0;
    virtual ItemPtr hoistedItem() const = 0;

    virtual const std::vector<ItemPtr>& outlineItemList() const = 0;
    virtual std::vector<ItemPtr> getSuperItemsOfSubitem(const ItemPtr& item) const = 0;

    // The category records in id order, and what the legend asks of them.
    virtual platform::Array categoriesArray() const = 0;
    virtual platform::Color categoryColorForId(const platform::Value& colorId) const = 0;
    virtual int numberOfItemsWithCategory(int categoryId) const = 0;
    virtual int numberOfItemsVisibleWithCategory(int categoryId) const = 0;

    virtual std::shared_ptr<KQPrintView> printView() const = 0;
    virtual void setPrintView(const std::shared_ptr<KQPrintView>& view) = 0;
    virtual std::shared_ptr<platform::TextView> printingTitleTextField() const = 0;
    virtual void setPrintingTitleTextField(const std::shared_ptr<platform::TextView>& field) = 0;
};
