/*
 * Starts drags and keeps the current session in one static slot. beginDraggingSessionWithItems
 * fills a session from the event and source view, clears and refills the drag pasteboard, asks the
 * source for its operation mask, and only then retires the previous session and installs the new
 * one. current() reads the same slot and empties it once the session there is finished.
 */
#include "platform/ui/pasteboard/DraggingSession.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace platform {

namespace {
long g_sequence = 0;
}  // namespace

std::shared_ptr<DraggingSession>& DraggingSession::currentSlot()
{
    static std::shared_ptr<DraggingSession> session;
    return session;
}

std::shared_ptr<DraggingSession> DraggingSession::current()
{
    auto& slot = currentSlot();
    if (slot && slot->finished_)
        slot.reset();
    return slot;
}

void DraggingSession::resetForTesting()
{
    currentSlot().reset();
    g_sequence = 0;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&DraggingSession::resetForTesting);
}  // namespace

std::shared_ptr<DraggingSession> DraggingSession::beginDraggingSessionWithItems(
    const std::vector<DraggingItemPtr>& items, const Event& event, const std::shared_ptr<View>& sourceView,
    const std::shared_ptr<DraggingSource>& source)
{
    auto session = std::make_shared<DraggingSession>();
    session->items_ = items;
    session->sequenceNumber_ = ++g_sequence;
    session->source_ = source;
    session->sourceView_ = sourceView;
    session->location_ = event.locationInWindow();
    session->window_ = sourceView ? sourceView->window() : event.window();
    session->validItems_ = long(items.size());
    session->pasteboard_ = Pasteboard::pasteboardWithName(Pasteboard::NameDrag);
    session->pasteboard_->clearContents();
    for (const auto& item : items) {
        if (!item)
            continue;
        if (auto pbItem = item->pasteboardItem())
            session->pasteboard_->writeItems({pbItem});
        else if (auto writer = item->pasteboardWriter())
            session->pasteboard_->writeObjects({writer});
    }
    // While the source answers, the session already has its items and pasteboard, but current()
    // does not yet return it. Without a source the mask stays None.
    if (source)
        session->operationMask_ =
            source->draggingSession_sourceOperationMaskForDraggingContext(session.get(), DraggingContext::WithinApplication);
    // Other code may still hold the earlier session, so the flag is how it learns that drag is
    // over.
    if (auto previous = currentSlot())
        previous->finished_ = true;
    currentSlot() = session;
    if (source) {
        Point screen = session->location_;
        // A location of (10, 20) in a window at (100, 50) is announced as (110, 70); without a
        // window it passes unchanged.
        if (auto w = session->window_.lock())
            screen = Point{screen.x + w->frame().origin.x, screen.y + w->frame().origin.y};
        source->draggingSession_willBeginAtPoint(session.get(), screen);
    }
    return session;
}

}  // namespace platform
