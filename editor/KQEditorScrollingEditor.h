#pragma once

#include "platform/core/base/Geometry.h"

#include <memory>
#include <vector>

class KQItemPagingController;
class KQItemViewController;
class KQItemsFetcher;
class KQOutlineDocumentView;

namespace platform {
class ScrollView;
class TableView;
}  // namespace platform

// What the editor's scrolling reads of the editor. The editor implements it.
class KQEditorScrollingEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    virtual ~KQEditorScrollingEditor() = default;

    virtual std::shared_ptr<platform::TableView> editorTableView() const = 0;
    virtual std::shared_ptr<platform::ScrollView> editorScrollView() const = 0;
    virtual std::shared_ptr<KQOutlineDocumentView> outlineDocView() const = 0;
    virtual std::shared_ptr<KQItemsFetcher> itemsFetcher() const = 0;
    virtual std::shared_ptr<KQItemPagingController> pagingController() const = 0;

    // The display list, and a displayed item's position in it (-1 for any other item).
    virtual const std::vector<ItemPtr>& visibleItems() const = 0;
    virtual long displayPositionOfItem(const ItemPtr& item) const = 0;
    virtual void setActiveItem(const ItemPtr& item) = 0;

    virtual bool editorIsLoadingData() const = 0;
    virtual platform::Size lastOutlineDocViewSize() const = 0;
};
