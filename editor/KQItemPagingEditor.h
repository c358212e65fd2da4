#pragma once

#include "platform/core/base/Geometry.h"

#include <memory>
#include <vector>

class KQItemViewController;
class KQItemsFetcher;
class KQOutlineDocumentView;

namespace platform {
class ClipView;
}  // namespace platform

// What item paging reads and changes of its editor. The editor implements it.
class KQItemPagingEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    virtual ~KQItemPagingEditor() = default;

    // The structure queries over the outline list (which it also reads through).
    virtual std::shared_ptr<KQItemsFetcher> itemsFetcher() const = 0;
    // The display list, and its length: the outline without the explicitly hidden items.
    virtual const std::vector<ItemPtr>& visibleItems() const = 0;
    virtual long displayedCount() const = 0;

    // An active item that is paged out is remembered apart, and the editor
    // then has no active item.
    virtual ItemPtr activeItem() const = 0;
    virtual void setActiveItemPagedOut(const ItemPtr& item) = 0;
    virtual void clearActiveItem() = 0;

    // The view the item views lie in and the clip view showing it.
    virtual std::shared_ptr<KQOutlineDocumentView> outlineDocView() const = 0;
    virtual std::shared_ptr<platform::ClipView> editorClipView() const = 0;

    virtual void beginEditingOutlineOrder() = 0;
    virtual void endEditingOutlineOrder() = 0;
    virtual void setLastOutlineDocViewSize(platform::Size size) = 0;
    virtual void setLastScrollEventPosition(double position) = 0;
};
