/*
 * Plays a drag through a session: moveTo() finds the destination under a point and tells it of
 * entering, updates and exits, and drop() or cancel() ends the drag. The operation from the last
 * move is kept in operation_ and decides what drop() does. Once the session is finished, further
 * calls do nothing.
 */
#include "platform/ui/pasteboard/DragSimulator.h"

#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/views/Window.h"

namespace platform {

DragSimulator::DragSimulator(DraggingSessionPtr session) : session_(std::move(session)) {}

// With Copy and Link allowed (mask 3), an answer of Copy and Move (17) gives 1, and Move alone
// (16) gives None.
unsigned DragSimulator::masked(unsigned operation) const
{
    // A destination may only pick what the source allows.
    return (operation & session_->operationMask_) ? operation & session_->operationMask_ : DragOperation::None;
}

Point DragSimulator::screenPoint() const
{
    // A window at (100, 50) and a location of (10, 20) give (110, 70); without a live window the
    // location is used as it is.
    Point p = session_->location_;
    if (auto w = session_->window_.lock())
        p = Point{p.x + w->frame().origin.x, p.y + w->frame().origin.y};
    return p;
}

unsigned DragSimulator::moveTo(const std::shared_ptr<Window>& window, Point location)
{
    if (!session_ || session_->finished_)
        return DragOperation::None;
    session_->window_ = window;
    session_->location_ = location;
    const QStringList types = session_->pasteboard_ ? session_->pasteboard_->types() : QStringList();
    DraggingDestination* next = DragDestinationRegistry::destinationAt(window, location.x, location.y, types);
    // The old destination hears of the exit before the new one hears of the entry. The move that
    // enters a destination sends entered without updated.
    if (next != destination_) {
        if (destination_)
            destination_->draggingExited(*session_);
        destination_ = next;
        operation_ = DragOperation::None;
        if (destination_) {
            const unsigned entered = destination_->draggingEntered(*session_);
            destination_->lastEnteredOperation_ = entered;
            operation_ = masked(entered);
        }
    } else if (destination_) {
        operation_ = masked(destination_->draggingUpdated(*session_));
    }
    if (auto source = session_->draggingSource())
        source->draggingSession_movedToPoint(session_.get(), screenPoint());
    return operation_;
}

unsigned DragSimulator::drop()
{
    if (!session_ || session_->finished_)
        return DragOperation::None;
    unsigned performed = DragOperation::None;
    if (destination_) {
        if (operation_ != DragOperation::None) {
            // A refusal in either step skips the conclusion and leaves performed at None; the
            // destination then gets ended, but no exited.
            if (destination_->prepareForDragOperation(*session_) && destination_->performDragOperation(*session_)) {
                performed = operation_;
                destination_->concludeDragOperation(*session_);
            }
        } else {
            destination_->draggingExited(*session_);
        }
        destination_->draggingEnded(*session_);
    }
    finish(performed);
    return performed;
}

void DragSimulator::cancel()
{
    if (!session_ || session_->finished_)
        return;
    if (destination_) {
        destination_->draggingExited(*session_);
        destination_->draggingEnded(*session_);
    }
    finish(DragOperation::None);
}

void DragSimulator::finish(unsigned operation)
{
    // The state is cleared and the session marked finished before the source is told, so a drop()
    // or cancel() made from that callback returns at once.
    destination_ = nullptr;
    operation_ = DragOperation::None;
    session_->finished_ = true;
    if (auto source = session_->draggingSource())
        source->draggingSession_endedAtPoint_operation(session_.get(), screenPoint(), operation);
}

}  // namespace platform
