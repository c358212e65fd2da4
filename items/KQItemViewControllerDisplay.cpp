/*
 * Draws the changeable parts of a row: fold controls, separator, insertion line, highlight and the
 * buttons for showing and hoisting. redrawItem refreshes the lasting parts from the stored flags,
 * while the other methods switch single marks on and off. Views and counters needed only at times
 * live in a Marks block that marks() creates on demand, so code that merely reads or clears them
 * tests marks_ first. Blinking is a chain of one-shot timers, both kinds sharing one timer slot.
 */
#include "items/KQItemViewController.h"

#include "foundation/KQCapabilityManager.h"
#include "foundation/ui/GrayBackView.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "items/KQItemBackView.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTriangleButton.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/SinglePrecision.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/controls/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"

#include <cmath>

using platform::Rect;

namespace {

constexpr double SeparatorTileAlpha = 0.8;
constexpr double InsertLineHeight = 2;
constexpr double HighlightAlpha = 0.3;
constexpr double ShowItemButtonAlpha = 0.43;
constexpr double ShowItemButtonSide = 17;

Rect frameOf(const std::shared_ptr<platform::View>& view)
{
    // A missing view counts as an empty rectangle, so callers can do their sums without null
    // checks.
    return view ? view->frame() : Rect();
}

}  // namespace

void KQItemViewController::redrawItem()
{
    drawForLayer_Animate(layer_, false);
    redrawDisclosureInterface();
    showCheckbox(showCheckbox_);
    redrawSeperatorLine();
    if (textView_)
        textView_->setNeedsDisplay(true);
    if (notesTextView_)
        notesTextView_->setNeedsDisplay(true);
    // Comes last because it measures the indicator and text frames, which the steps before it may
    // have changed.
    updateContentBoundingRect();
}

void KQItemViewController::updateContentBoundingRect()
{
    auto row = backView();
    if (!row)
        return;
    const Rect indicator = frameOf(indicator_);
    const Rect text = frameOf(textView_);
    // Spans indicator and text with some margin. An indicator at x 20 and 10 wide, with text at y
    // 4 sized 200 by 18, gives origin (14, 2) and size 225 by 24.
    row->setCategoryShapeRect(Rect(indicator.origin.x - 6, text.origin.y - 2,
                                   text.size.width + indicator.size.width + 15, text.size.height + 6));
}

void KQItemViewController::redrawDisclosureInterface()
{
    // A row not built yet shows the fold state when it is.
    if (!itemView_)
        return;
    if (disclosureTriangle_)
        disclosureTriangle_->setHidden(!(hasSubitems() && !drawForCategoryFilter_));
    const bool shown = subitemsAreHidden_ && !drawForCategoryFilter_;
    // Hiding takes only a label that still exists; the accessor is asked only when the label has
    // to be shown.
    if (auto label = shown ? subitemsLabel() : subitemsLabel_.lock()) {
        label->setHidden(!shown);
        if (shown) {
            auto ed = editor();
            const auto count = ed ? ed->subitemsOfIndex(index()).size() : 0;
            // Four subitems read "+4". Without an editor the count is 0.
            label->setStringValue(platform::format(QStringLiteral("+%i"), int(count)));
        }
    }
    if (disclosureTriangle_)
        disclosureTriangle_->setState(subitemsAreHidden_ ? platform::ControlStateValue::Off
                                                         : platform::ControlStateValue::On);
}

KQItemViewController::Marks& KQItemViewController::marks()
{
    // Calling this allocates the block, so use it only when something is about to be stored.
    if (!marks_)
        marks_ = std::make_unique<Marks>();
    return *marks_;
}

const std::vector<std::shared_ptr<platform::ImageView>>& KQItemViewController::dottedLineImageViews() const
{
    // A shared empty list lets the method return a reference even when the row has no marks.
    static const std::vector<std::shared_ptr<platform::ImageView>> none;
    return marks_ ? marks_->dottedLineImageViews : none;
}

void KQItemViewController::redrawSeperatorLine()
{
    auto row = backView();
    if (!drawSeperatorLine_) {
        if (!marks_ || marks_->dottedLineImageViews.empty())
            return;
        for (const auto& tile : marks_->dottedLineImageViews)
            tile->removeFromSuperview();
        marks_->dottedLineImageViews = {};
        // The width must go back to 0 along with the tiles, or the next drawing would take the row
        // as covered and add none.
        marks_->dottedLineDrawnWidth = 0;
        return;
    }
    if (!row)
        return;
    const float width = float(row->frame().size.width);
    // Tiles are only ever added here: a row that got narrower keeps its tiles, and a wider one
    // gets just the missing ones.
    if (!(width > float(dottedLineDrawnWidth())))
        return;
    Marks& m = marks();
    const platform::Image tile = platform::Image::named(QStringLiteral("dottedLinePart")).value_or(platform::Image());
    const platform::Size size = tile.size();
    // With a row 250 wide and a tile 100 wide, tiles go to x 0, 100 and 200, and the covered width
    // ends at 300. Widening the row to 320 later adds one more at 300.
    while (width > float(m.dottedLineDrawnWidth)) {
        // A missing or too narrow tile would never cover the row.
        const qint32 covered = qint32(double(m.dottedLineDrawnWidth) + size.width);
        if (covered <= m.dottedLineDrawnWidth)
            break;
        auto view =
            std::make_shared<platform::ImageView>(Rect(platform::Point{double(m.dottedLineDrawnWidth), 0}, size));
        view->setImage(tile);
        view->setAlphaValue(SeparatorTileAlpha);
        row->addSubview(view);
        m.dottedLineImageViews.push_back(view);
        m.dottedLineDrawnWidth = covered;
    }
}

void KQItemViewController::drawInsertLine_afterNoteBefore(bool draw, bool after)
{
    auto row = backView();
    if (!draw) {
        if (marks_ && marks_->seperatorLineBox) {
            marks_->seperatorLineBox->removeFromSuperview();
            marks_->seperatorLineBox.reset();
        }
        return;
    }
    if (!row)
        return;
    // A reference to the stored slot, so the box created below is kept and later calls move it
    // instead of adding a second.
    auto& line = marks().seperatorLineBox;
    if (!line) {
        line = std::make_shared<platform::Box>();
        line->setBoxType(platform::BoxType::Custom);
        line->setBorderType(platform::BoxBorderType::NoBorder);
        line->setFillColor(KQAppearanceManager::editorOverlayUIColor());
        row->addSubview(line);
    }
    const Rect frame = row->frame();
    // In a row 40 high the line sits at y 0 for after and y 38 for before. This suits a view whose
    // y axis points up, where 0 is the bottom edge.
    const double y = after ? 0 : frame.size.height - InsertLineHeight;
    line->setFrame(Rect(0, y, frame.size.width, InsertLineHeight));
}

// Highlight

void KQItemViewController::displayHighlightingMask(bool display)
{
    // One mask at most: a second one would stay behind and keep swallowing
    // the row's clicks.
    if (marks_ && marks_->highlightingMask) {
        marks_->highlightingMask->removeFromSuperview();
        marks_->highlightingMask.reset();
    }
    if (!display)
        return;
    auto row = backView();
    if (!row)
        return;
    auto mask = std::make_shared<GrayBackView>(row->bounds());
    mask->setAlphaValue(HighlightAlpha);
    marks().highlightingMask = mask;
    row->addSubview(mask);
}

void KQItemViewController::highlightItemWithNumberOfBlinks_delay(int blinks, float delay)
{
    // A chain still running would tick against the new count and could end
    // with the row left grey; the new highlight starts from a clean row.
    Marks& m = marks();
    // The slot also holds the timer of performLockBlinking, so a new highlight stops that chain
    // too.
    if (m.animationTimer)
        m.animationTimer->invalidate();
    if (m.blinkStateOn || m.highlightingMask) {
        m.blinkStateOn = false;
        displayHighlightingMask(false);
    }
    // One blink takes two ticks, on and off. Three blinks give six ticks, and the even number
    // makes the last one remove the mask.
    m.blinkCount = 2 * blinks;
    auto me = self();
    m.animationTimer = platform::Timer::scheduledTimer(
        double(delay), false, [me] { me->performBlinking(); }, me);
}

void KQItemViewController::performBlinking()
{
    if (!marks_ || marks_->blinkCount <= 0)
        return;
    Marks& m = *marks_;
    m.blinkStateOn = !m.blinkStateOn;
    displayHighlightingMask(m.blinkStateOn);
    auto me = self();
    // The timer does not repeat, so each tick schedules the next. The tick that brings the count
    // to 0 still schedules one more, which returns at the check above.
    m.animationTimer = platform::Timer::scheduledTimer(
        platform::singlePrecision(0.08), false, [me] { me->performBlinking(); }, me);
    --m.blinkCount;
}

void KQItemViewController::performLockBlinking()
{
    if (!marks_ || marks_->lockBlinkCount <= 0)
        return;
    Marks& m = *marks_;
    m.lockBlinkStateOn = !m.lockBlinkStateOn;
    // The button is blinked through its alpha and not its hidden flag. Starting from the off
    // state, a count of 4 gives invisible, visible, invisible, visible, so an even count ends
    // visible.
    if (auto hoist = hoistButton_.lock())
        hoist->setAlphaValue(m.lockBlinkStateOn ? 0.0 : 1.0);
    auto me = self();
    m.animationTimer = platform::Timer::scheduledTimer(
        platform::singlePrecision(0.2), false, [me] { me->performLockBlinking(); }, me);
    --m.lockBlinkCount;
}

// Buttons of the active and the hovered row

void KQItemViewController::showShowItemButton(bool show)
{
    auto row = backView();
    auto ed = editor();
    if (!show) {
        auto shown = showItemButton();
        // Removes the button only while it sits in this row's own back view.
        if (shown && row && shown->superview() == row)
            shown->removeFromSuperview();
        // Under a category filter the triangle and label stay hidden, the same rule
        // redrawDisclosureInterface follows.
        if (ed && ed->categoryFilterActive())
            return;
        if (subitemsAreHidden_) {
            if (disclosureTriangle_)
                disclosureTriangle_->setHidden(false);
            if (auto label = subitemsLabel())
                label->setHidden(false);
        }
        return;
    }
    if (disclosureTriangle_)
        disclosureTriangle_->setHidden(true);
    if (auto label = subitemsLabel_.lock())
        label->setHidden(true);
    // The branch above does not bring this button back; showHoistButton does, for instance on the
    // next hover.
    if (auto hoist = hoistButton_.lock())
        hoist->setHidden(true);
    if (auto shown = showItemButton())
        shown->removeFromSuperview();
    auto button = std::make_shared<platform::Button>();
    button->setTarget(self());
    button->setAction(QStringLiteral("pushShowItem:"));
    button->setBordered(false);
    button->setButtonType(platform::ButtonType::MomentaryChange);
    button->setTitle(QString());
    if (auto image = platform::Image::named(QStringLiteral("NSQuickLookTemplate")))
        button->setImage(*image);
    button->setImageScaling(platform::ImageScaling::ProportionallyDown);
    button->setImagePosition(platform::CellImagePosition::ImageOnly);
    button->setFrameSize(platform::Size{ShowItemButtonSide, ShowItemButtonSide});
    // The flexible margin below the button keeps it at the same distance from the top when the
    // row's height changes.
    button->setAutoresizingMask(platform::AutoresizingMask::MinYMargin);
    const double height = row ? row->frame().size.height : 0;
    // In a row 40 high the origin is y 17 and the 17-point button ends at 34, 6 below the top.
    // Rounding up keeps y whole: a height of 40.5 gives 18.
    button->setFrameOrigin(platform::Point{12, std::ceil(height - 23)});
    button->setAlphaValue(ShowItemButtonAlpha);
    marks().showItemButton = button;
    if (row && button->superview() != row)
        row->addSubview(button);
}

void KQItemViewController::showHoistButton(bool show)
{
    auto ed = editor();
    // A request to show is turned into hiding when the filter is active or hoisting is not
    // possible. A missing editor counts as no filter.
    const bool shown = show && !(ed && ed->categoryFilterActive()) && KQCapabilityManager::hoistingPossible();
    auto hoist = shown ? hoistButton() : hoistButton_.lock();
    if (!hoist)
        return;
    hoist->setHidden(!shown);
    // Alpha is set as well as the hidden flag, because lock blinking may have left it at 0.
    hoist->setAlphaValue(shown ? 1.0 : 0.0);
}

void KQItemViewController::drawItemGroupLinePartOfType_ForLayer(unsigned type, int level)
{
    auto row = backView();
    if (!row)
        return;
    row->setGroupLineTypeToDraw(type);
    row->setLayerToDrawGroupLineFor(level);
    // The row view only stores the type and level; this asks it to repaint with them.
    row->setNeedsDisplay(true);
}
