#pragma once

#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DraggingSession.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {
class DraggingSource;
class Event;
class PasteboardItem;
class PasteboardItemDataProvider;
class View;
}  // namespace platform

class KQItemViewController;

// A drag of outline items as the row view and the selection overlay start
// it: one pasteboard item per outline item, in order, each promising one
// string of the item dragging type (the item's global UUID) that the source
// hands out only when a reader asks. Each pasteboard item is bound to its
// own outline item when it is made, so readers may ask in any order and
// still get the UUID of the item in that place.
class KQItemDragging {
public:
    static inline const QString ItemDraggingType = QStringLiteral("com.kelquor.itemDraggingType");
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    // Where a displayed item's dragging frame comes from: the row's own drag
    // uses the item view's bounds, the overlay's drag its frame.
    enum class FrameOf { Bounds, Frame };

    struct Drag {
        std::vector<ItemPtr> items;
        FrameOf frameOf = FrameOf::Bounds;
        platform::DraggingFormation formation = platform::DraggingFormation::List;
    };

    // Whether a drag is in progress already; while it lasts no other begins.
    static bool dragInProgress();

    // Refills the queue with the items and begins the drag from the source
    // view, with the provider answering for the type. The drag does not
    // animate back when it is cancelled or fails.
    platform::DraggingSessionPtr beginDrag(const Drag& drag, const platform::Event& event,
                                           const std::shared_ptr<platform::View>& sourceView,
                                           const std::shared_ptr<platform::DraggingSource>& source,
                                           const std::shared_ptr<platform::PasteboardItemDataProvider>& provider);

    // A reader asks a pasteboard item for the type: the item's own outline
    // item leaves the queue and its UUID becomes the item's string. Other
    // types, pasteboard items not made by this drag and those already
    // answered get nothing.
    void provideDataForType(platform::PasteboardItem* item, const QString& type);

    // The drag pasteboard let go of the promised items (a new drag began):
    // nothing is owed any more.
    void pasteboardFinished() { queue_.clear(); }

    // The outline items whose UUIDs have not been asked for yet, in order.
    std::vector<ItemPtr> pendingItems() const;

private:
    struct Pending {
        std::weak_ptr<platform::PasteboardItem> pasteboardItem;
        ItemPtr item;
    };
    // A vector: every row holds one, and an empty deque already allocates.
    std::vector<Pending> queue_;
};
