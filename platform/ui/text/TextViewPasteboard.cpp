/*
 * Carries the selection to and from pasteboards for copy, cut, paste and drops. Writing takes the
 * selected part of the storage; reading replaces the current selection through
 * replaceWithUserEdit(), so pasted and dropped text take the same path. A drop first turns the
 * window point into a character index and puts the caret there, then reads the dragged pasteboard
 * like a paste.
 */
#include "platform/ui/text/TextView.h"

#include "platform/core/base/Localization.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/RichTextPasteboard.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"

namespace platform {

// ---- pasteboard ----

bool TextView::writeSelectionToPasteboard(Pasteboard& pasteboard) const
{
    // With nothing selected the pasteboard is left untouched, so copy does not wipe what it held.
    if (selection_.length == 0)
        return false;
    return RichTextPasteboard::write(pasteboard, textStorage_->attributedString().attributedSubstringFromRange(selection_),
                                     richText_);
}

bool TextView::readSelectionFromPasteboard(Pasteboard& pasteboard, bool plainOnly)
{
    std::optional<AttributedString> text;
    // Rich text is tried only in a rich view and when plain text was not demanded; if none is
    // found, the plain text is read instead.
    if (!plainOnly && richText_)
        text = RichTextPasteboard::readRich(pasteboard);
    if (!text) {
        const auto plain = RichTextPasteboard::readPlain(pasteboard);
        if (!plain)
            return false;
        text = typed(*plain);
    }
    // Comes after the reads, so a pasteboard without usable text leaves the current typing run
    // unbroken.
    breakUndoCoalescing();
    return replaceWithUserEdit(selection_, *text, false, localized("Paste"));
}

void TextView::copy(const ObjectPtr&)
{
    writeSelectionToPasteboard(*Pasteboard::generalPasteboard());
}

void TextView::cut(const ObjectPtr&)
{
    if (selection_.length == 0 || !editable_)
        return;
    // The text is deleted only once it has been written, so a failed write loses nothing.
    if (!writeSelectionToPasteboard(*Pasteboard::generalPasteboard()))
        return;
    breakUndoCoalescing();
    replaceWithUserEdit(selection_, AttributedString(), false, localized("Cut"));
}

void TextView::paste(const ObjectPtr&)
{
    readSelectionFromPasteboard(*Pasteboard::generalPasteboard(), false);
}

void TextView::pasteAsPlainText(const ObjectPtr&)
{
    readSelectionFromPasteboard(*Pasteboard::generalPasteboard(), true);
}

// ---- dropping ----

qint64 TextView::characterIndexAtWindowPoint(Point locationInWindow) const
{
    const Point inView = convertPoint_fromView(locationInWindow, nullptr);
    // The layout manager works in container coordinates, so the origin is taken off: x 50 with an
    // origin at 5 becomes 45.
    const Point inContainer{inView.x - textContainerOrigin().x, inView.y - textContainerOrigin().y};
    return layoutManager_->characterIndexForPoint_inTextContainer(inContainer, textContainer_.get());
}

unsigned TextView::dragOperationForDraggingInfo_type(DraggingSession& info, const QString& type)
{
    if (!editable_ || type.isEmpty())
        return DragOperation::None;
    const unsigned mask = info.draggingSourceOperationMask();
    // Copy wins when the source allows both; otherwise the result is Generic if offered, else
    // zero.
    if (mask & DragOperation::Copy)
        return DragOperation::Copy;
    return mask & DragOperation::Generic;
}

unsigned TextView::draggingEntered(DraggingSession& info)
{
    const auto pasteboard = info.draggingPasteboard();
    const QString type =
        pasteboard ? pasteboard->availableTypeFromArray({PasteboardType::RTF, PasteboardType::String}) : QString();
    return dragOperationForDraggingInfo_type(info, type);
}

unsigned TextView::draggingUpdated(DraggingSession& info)
{
    return draggingEntered(info);
}

bool TextView::performDragOperation(DraggingSession& info)
{
    const auto pasteboard = info.draggingPasteboard();
    if (!pasteboard || draggingEntered(info) == DragOperation::None)
        return false;
    // Reading replaces the selection, so it is first reduced to a caret at the drop point;
    // otherwise the drop would overwrite the text selected before.
    setSelectedRange(Range{characterIndexAtWindowPoint(info.draggingLocation()), 0});
    return readSelectionFromPasteboard(*pasteboard, false);
}

}  // namespace platform
