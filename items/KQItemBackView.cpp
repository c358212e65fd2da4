/*
 * Draws a row and passes mouse, pinch and layout events on to its item. The item is held weakly,
 * so the handlers fetch it first and do nothing, or fall back to a default, once it is gone. The
 * colour and shape setters store a value and ask for a redraw, and drawRect() later paints from
 * what was stored. A size change makes the text views measure themselves again, while the row's
 * own intrinsic height is whatever the item's contentHeight() reports.
 */
#include "items/KQItemBackView.h"

#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQNotesTextView.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/TrackingArea.h"

#include <QScopedValueRollback>
#include <cmath>

using platform::BezierPath;
using platform::Color;
using platform::Event;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr double ShapeCornerRadius = 4;
constexpr float ShapeEdgeDarkening = 0.05f;
constexpr double GroupLineWidth = 2;
// The group line runs this far right of the item's indentation.
constexpr double GroupLineOffset = 54;

}  // namespace

KQItemBackView::KQItemBackView(Rect frame) : NSView_BackgroundColor(frame)
{
    removeBackgroundColor();
}

void KQItemBackView::setBackgroundColor(const std::optional<Color>& color)
{
    // The layer has to exist before the next line uses it.
    setWantsLayer(true);
    layer()->setBackgroundColor(color);
    setNeedsDisplay(true);
}

std::optional<Color> KQItemBackView::backgroundColor() const
{
    return layer() ? layer()->backgroundColor() : std::nullopt;
}

void KQItemBackView::removeBackgroundColor()
{
    if (!layer())
        return;
    layer()->setBackgroundColor(Color::colorWithCalibratedWhite(1, 0));
    setNeedsDisplay(true);
}

// Passing no value turns the shape off; its rectangle stays stored for the next colour.
void KQItemBackView::setCategoryColor(const std::optional<Color>& color)
{
    categoryColor_ = color;
    setNeedsDisplay(true);
}

void KQItemBackView::setCategoryShapeRect(Rect rect)
{
    categoryShapeRect_ = rect;
    setNeedsDisplay(true);
}

// Null entries are skipped and both lists end up empty, so calling this again does nothing.
void KQItemBackView::deactivateRelatedEditorConstraints()
{
    for (const Constraints* list : {&relatedEditorConstraintsH_, &relatedEditorConstraintsV_})
        for (const auto& constraint : *list)
            if (constraint)
                constraint->setActive(false);
    relatedEditorConstraintsH_ = Constraints();
    relatedEditorConstraintsV_ = Constraints();
}

void KQItemBackView::removeFromSuperview()
{
    // Done before the base class detaches the row, so no editor constraint stays active on a row
    // that has left the tree.
    deactivateRelatedEditorConstraints();
    NSView_BackgroundColor::removeFromSuperview();
}

// Mouse and gestures

bool KQItemBackView::acceptsFirstMouse(const Event* /*event*/) const
{
    auto owner = item();
    return owner && owner->editor();
}

void KQItemBackView::updateTrackingAreas()
{
    using namespace platform::TrackingAreaOptions;
    // An area keeps the bounds it was made with, so the old one is swapped for a new one rather
    // than adjusted. Leaving it in place would report each hover twice.
    if (trackingArea_)
        removeTrackingArea(trackingArea_);
    // Needs a row already owned by a shared_ptr, so this must not run from the constructor.
    auto self = std::static_pointer_cast<platform::Responder>(shared_from_this());
    trackingArea_ = std::make_shared<platform::TrackingArea>(bounds(), MouseEnteredAndExited | ActiveAlways, self);
    addTrackingArea(trackingArea_);
}

void KQItemBackView::mouseEntered(const Event& /*event*/)
{
    if (auto owner = item())
        owner->itemHoverBegan();
}

void KQItemBackView::mouseExited(const Event& /*event*/)
{
    if (auto owner = item())
        owner->itemHoverEnded();
}

// The empty body keeps the base class from handling the press; a click takes effect on release, in
// mouseUp().
void KQItemBackView::mouseDown(const Event& /*event*/)
{
}

void KQItemBackView::mouseUp(const Event& event)
{
    auto owner = item();
    if (!owner)
        return;
    // Only a count of exactly 2 folds. The first release of a double click has count 1 and has
    // already begun editing; the second folds and then begins editing again.
    if (event.clickCount() == 2)
        owner->pushFoldItem();
    // Set before beginEditing() so that the flag is already in place when editing starts.
    if (event.modifierFlags() & platform::EventModifierFlags::Shift)
        owner->setSelectionEndFlag(true);
    owner->beginEditing();
}

void KQItemBackView::magnifyWithEvent(const Event& event)
{
    auto owner = item();
    if (!owner)
        return;
    // Only the sign matters, not the amount: spreading the fingers hoists, pinching them together
    // leaves the filter modes, and 0 does nothing.
    if (event.magnification() > 0) {
        owner->requestHoistingOfSelfOrSuperitem();
    } else if (event.magnification() < 0) {
        if (auto editor = owner->editor())
            editor->disableFilterModes();
    }
}

// Drawing and layout

void KQItemBackView::drawRect(platform::Painter& painter, Rect dirtyRect)
{
    NSView_BackgroundColor::drawRect(painter, dirtyRect);
    if (categoryColor_) {
        // An opaque shape gets a thin darker edge along its bottom; the
        // translucent colours of the dark theme go without.
        if (categoryColor_->alphaComponent() == 1.0) {
            Rect edge = categoryShapeRect_;
            // With y pointing up, this moves the copy down by one point. A shape at y = 2 gets its
            // edge at y = 1, and the shape painted over it leaves just the strip from 1 to 2
            // visible.
            edge.origin.y -= 1;
            painter.setFillColor(KQColorHelper::darkerColorForColor(*categoryColor_, ShapeEdgeDarkening));
            painter.fillRoundedRect(edge, ShapeCornerRadius, ShapeCornerRadius);
        }
        painter.setFillColor(*categoryColor_);
        painter.fillRoundedRect(categoryShapeRect_, ShapeCornerRadius, ShapeCornerRadius);
    }
    if (groupLineTypeToDraw_ == 0 || groupLineTypeToDraw_ > 3)
        return;
    auto owner = item();
    const double indentation = owner ? owner->indentationDepth() : 0;
    // An indentation of 20 and level 2 give x = 94; without an item the line stands at 54.
    const double x = indentation * layerToDrawGroupLineFor_ + GroupLineOffset;
    const double width = bounds().width();
    const double height = bounds().height();
    BezierPath path;
    switch (groupLineTypeToDraw_) {
    case 1: {
        // The dashes end on a whole pattern step short of the right margin.
        const int n = int((width - 50) - x + 1);
        // For width 500 and x = 94, n is 357 and r is 7, so the line runs from 93 to 442. Those
        // 349 points are 34 steps of 10 plus 9, which means the last dash is a full 6 and only its
        // gap is cut.
        const int r = n % 10;
        path.moveTo(Point{x - 1, 1});
        path.lineTo(Point{(width - 50) - (r + 1), 1});
        path.setLineDash({6, 4}, 0);
        break;
    }
    case 2:
        path.moveTo(Point{x, 0});
        path.lineTo(Point{x, height});
        break;
    case 3:
        // The line enters from the right near the bottom edge, rounds the corner at x and climbs
        // to the top, where it meets the straight piece of the row above.
        path.moveTo(Point{x + 20, 4.5});
        path.lineTo(Point{x + 10, 4.5});
        path.curveTo(Point{x, 14}, Point{x, 4}, Point{x, 4});
        path.lineTo(Point{x, height});
        break;
    default:
        break;
    }
    path.setLineWidth(GroupLineWidth);
    painter.setStrokeColor(KQAppearanceManager::editorOverlayUIColor());
    painter.stroke(path);
}

void KQItemBackView::setFrameSize(Size size)
{
    // The new size must be in place before the text views are told to measure again.
    NSView_BackgroundColor::setFrameSize(size);
    // The text views' heights depend on the row's width.
    auto owner = item();
    if (!owner)
        return;
    if (auto text = owner->textView())
        text->invalidateIntrinsicContentSize();
    if (auto note = owner->notesTextView())
        note->invalidateIntrinsicContentSize();
}

platform::Size KQItemBackView::intrinsicContentSize() const
{
    auto owner = item();
    return platform::Size{platform::ViewNoIntrinsicMetric,
                          owner ? owner->contentHeight() : platform::ViewNoIntrinsicMetric};
}

void KQItemBackView::contentSizeDidChangeInDetachedTree()
{
    // Off screen the row is not laid out, so its table learns of a new
    // height only from here.
    if (auto owner = item()) {
        // The remembered height goes first; otherwise the editor, told next, could still be given
        // the old one.
        owner->forgetRowHeight();
        if (auto ed = owner->editor())
            ed->itemRowHeightMayHaveChanged(owner);
    }
}

void KQItemBackView::layoutSubtreeIfNeeded()
{
    // Laying out the row's views can ask for the row's layout again; that
    // inner request is already being served.
    if (subtreeLayoutStarted_)
        return;
    // The rollback clears the flag on every way out, exceptions included; a flag left set would
    // block all later layout of this row.
    const QScopedValueRollback<bool> running(subtreeLayoutStarted_, true);
    NSView_BackgroundColor::layoutSubtreeIfNeeded();
}
