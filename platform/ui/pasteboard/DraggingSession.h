#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/Pasteboard.h"

#include <memory>
#include <vector>

namespace platform {

class DraggingSource;
class Event;
class View;
class Window;

// One drag in progress: its items on the drag pasteboard, the source, and
// where it is. Destinations are handed the session as the dragging info.
// Headless a DragSimulator moves it; the host drives it from real input.
class DraggingSession : public Object {
public:
    // What a view's beginDraggingSessionWithItems:event:source: does: the
    // items go on the drag pasteboard (cleared first) and the session becomes
    // the current one.
    static std::shared_ptr<DraggingSession> beginDraggingSessionWithItems(
        const std::vector<DraggingItemPtr>& items, const Event& event, const std::shared_ptr<View>& sourceView,
        const std::shared_ptr<DraggingSource>& source);
    // The drag in progress, or null.
    static std::shared_ptr<DraggingSession> current();
    // Tests: no drag in progress, and sequence numbers start again at 1.
    static void resetForTesting();

    QString className() const override { return QStringLiteral("NSDraggingSession"); }

    const std::vector<DraggingItemPtr>& draggingItems() const { return items_; }
    DraggingFormation draggingFormation() const { return formation_; }
    void setDraggingFormation(DraggingFormation formation) { formation_ = formation; }
    bool animatesToStartingPositionsOnCancelOrFail() const { return animatesBack_; }
    void setAnimatesToStartingPositionsOnCancelOrFail(bool animates) { animatesBack_ = animates; }
    long draggingLeaderIndex() const { return leaderIndex_; }
    void setDraggingLeaderIndex(long index) { leaderIndex_ = index; }
    long draggingSequenceNumber() const { return sequenceNumber_; }

    // The dragging info.
    PasteboardPtr draggingPasteboard() const { return pasteboard_; }
    std::shared_ptr<DraggingSource> draggingSource() const { return source_.lock(); }
    std::shared_ptr<View> draggingSourceView() const { return sourceView_.lock(); }
    unsigned draggingSourceOperationMask() const { return operationMask_; }
    // In the destination window's coordinates.
    Point draggingLocation() const { return location_; }
    std::shared_ptr<Window> draggingDestinationWindow() const { return window_.lock(); }
    bool animatesToDestination() const { return animatesToDestination_; }
    void setAnimatesToDestination(bool animates) { animatesToDestination_ = animates; }
    long numberOfValidItemsForDrop() const { return validItems_; }
    void setNumberOfValidItemsForDrop(long count) { validItems_ = count; }

    bool isFinished() const { return finished_; }

private:
    friend class DragSimulator;
    static std::shared_ptr<DraggingSession>& currentSlot();

    std::vector<DraggingItemPtr> items_;
    DraggingFormation formation_ = DraggingFormation::Default;
    bool animatesBack_ = true;
    long leaderIndex_ = 0;
    long sequenceNumber_ = 0;
    PasteboardPtr pasteboard_;
    std::weak_ptr<DraggingSource> source_;
    std::weak_ptr<View> sourceView_;
    unsigned operationMask_ = DragOperation::None;
    Point location_;
    std::weak_ptr<Window> window_;
    bool animatesToDestination_ = false;
    long validItems_ = 0;
    bool finished_ = false;
};

using DraggingSessionPtr = std::shared_ptr<DraggingSession>;

}  // namespace platform
