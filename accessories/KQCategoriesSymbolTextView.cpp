/*
 * Draws a category chip and turns mouse and focus events into either a hover popover or an
 * editable name. The mode flag is read as each event arrives. In button mode a click stops here,
 * and entering the chip starts a timer that opens the popover if the pointer is still inside.
 * Otherwise a click reaches the text view and then asks the window for focus, which the controller
 * hears of before the base class does.
 */
#include "accessories/KQCategoriesSymbolTextView.h"

#include "accessories/KQCategoriesEditor.h"
#include "accessories/KQCategoriesViewController.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/TrackingArea.h"
#include "platform/ui/views/ViewController.h"
#include "platform/ui/views/Window.h"

using platform::Color;
using platform::TextField;

namespace {

constexpr unsigned short kReturnKeyCode = 36;
constexpr double kHoverDelay = 1.0;

// Builds a plain, uneditable label. The autoresizing mask is turned off because its implied
// constraints would conflict with the ones the popover adds.
std::shared_ptr<TextField> popoverLabel(const QString& text, const platform::Font& font)
{
    auto label = std::make_shared<TextField>();
    label->setStringValue(text);
    label->setEditable(false);
    label->setBordered(false);
    label->setBezeled(false);
    label->setFont(font);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

}  // namespace

KQCategoriesSymbolTextView::KQCategoriesSymbolTextView(platform::Rect frame) : platform::TextView(frame)
{
    setWantsLayer(true);
    layer()->setCornerRadius(3.0);
}

void KQCategoriesSymbolTextView::setColor_textColor(const Color& background, const Color& text)
{
    setBackgroundColor(background);
    setTextColor(text);
    // The layer paints the background so that its rounded corners show.
    if (layer())
        layer()->setBackgroundColor(background);
    // The text view's own background would fill the square corners, so it is off while a layer is
    // used. The colour is still stored above, because drawRect and the popover read it back.
    setDrawsBackground(!wantsLayer());
    setNeedsDisplay(true);
}

// The border takes the text colour at the time of the call. setColor_textColor leaves the border
// alone, so a chip recoloured while highlighted needs another call.
void KQCategoriesSymbolTextView::setDrawHighlight(bool highlight)
{
    if (!layer())
        return;
    if (highlight) {
        layer()->setBorderWidth(2.0);
        layer()->setBorderColor(textColor());
    } else {
        layer()->setBorderWidth(0.0);
    }
}

void KQCategoriesSymbolTextView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    if (!wantsLayer()) {
        painter.setFillColor(backgroundColor());
        painter.fillRect(dirtyRect);
    }
    platform::TextView::drawRect(painter, dirtyRect);
}

bool KQCategoriesSymbolTextView::becomeFirstResponder()
{
    if (symbolInButtonMode_)
        return false;
    if (activating_)
        return true;
    // The controller is told before the base class takes focus. The flag lets a nested request
    // succeed at once without reaching the base class, so the two calls do not recurse; the outer
    // call then completes the change.
    activating_ = true;
    if (const auto controller = categoryController())
        controller->categoriesSymbolActivated(*this);
    activating_ = false;
    return platform::TextView::becomeFirstResponder();
}

void KQCategoriesSymbolTextView::keyDown(const platform::Event& event)
{
    // Return is dropped so that typing it cannot put a line break into a category name.
    if (event.keyCode() == kReturnKeyCode)
        return;
    platform::TextView::keyDown(event);
}

void KQCategoriesSymbolTextView::mouseDown(const platform::Event& event)
{
    if (symbolInButtonMode_)
        return;
    // The base class handles the click first, then focus is requested through the editor's window.
    // Without a controller, editor or window that request is left out.
    platform::TextView::mouseDown(event);
    const auto controller = categoryController();
    const auto editor = controller ? controller->editor() : nullptr;
    if (const auto window = editor ? editor->docWindow() : nullptr)
        window->makeFirstResponder(sharedAs<KQCategoriesSymbolTextView>());
}

void KQCategoriesSymbolTextView::mouseUp(const platform::Event&) {}

void KQCategoriesSymbolTextView::rightMouseDown(const platform::Event& event)
{
    if (!symbolInButtonMode_)
        platform::TextView::rightMouseDown(event);
}

void KQCategoriesSymbolTextView::updateTrackingAreas()
{
    // The list is copied because removing an area may change the one being walked. Old areas go
    // first, or repeated calls would pile them up and each would report the pointer.
    for (const auto& area : std::vector(trackingAreas()))
        removeTrackingArea(area);
    addTrackingArea(std::make_shared<platform::TrackingArea>(
        bounds(),
        platform::TrackingAreaOptions::MouseEnteredAndExited | platform::TrackingAreaOptions::ActiveInActiveApp |
            platform::TrackingAreaOptions::InVisibleRect,
        sharedAs<KQCategoriesSymbolTextView>()));
}

void KQCategoriesSymbolTextView::mouseEntered(const platform::Event&)
{
    mouseHover_ = true;
    if (!symbolInButtonMode_)
        return;
    // Leaving early does not cancel the timer; its firing checks instead.
    const std::weak_ptr<KQCategoriesSymbolTextView> weakSelf = sharedAs<KQCategoriesSymbolTextView>();
    // The weak pointer keeps a pending timer from prolonging the life of a removed chip.
    platform::Timer::scheduledTimer(kHoverDelay, false, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->hoverTimerFired();
    });
}

void KQCategoriesSymbolTextView::mouseExited(const platform::Event&)
{
    mouseHover_ = false;
    if (infoPopover_)
        infoPopover_->close();
    // Dropping the popover makes the next hover build a new one, with a fresh item count and the
    // current name and colours.
    infoPopover_.reset();
}

void KQCategoriesSymbolTextView::hoverTimerFired()
{
    // During the delay the pointer may have left, the mode may have changed or the chip may have
    // been removed. The popover is placed by the chip's frame, which needs a superview to refer
    // to.
    if (!mouseHover_ || !symbolInButtonMode_ || !superview())
        return;
    showInfoPopover();
}

QString KQCategoriesSymbolTextView::itemCountText(int count)
{
    if (count == 1)
        return platform::localized(QStringLiteral("1 item in category"));
    if (count == 0)
        return platform::localized(QStringLiteral("No items in category"));
    // One and zero have texts of their own, so this covers the rest: 7 gives "7 items in category"
    // when untranslated.
    return platform::format(platform::localized(QStringLiteral("%i items in category")), count);
}

void KQCategoriesSymbolTextView::showInfoPopover()
{
    if (!infoPopover_) {
        const auto controller = categoryController();
        const int count = controller ? controller->numberOfItemsWithCategory(controller->getIdOfCategory(string())) : 0;

        auto nameLabel = popoverLabel(string(), platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 16));
        nameLabel->setWantsLayer(true);
        nameLabel->layer()->setCornerRadius(5);
        nameLabel->layer()->setMasksToBounds(true);
        nameLabel->setAlignment(platform::TextAlignment::Center);
        nameLabel->setDrawsBackground(true);
        nameLabel->setBackgroundColor(backgroundColor());
        nameLabel->setTextColor(textColor());

        auto infoLabel = popoverLabel(itemCountText(count), platform::Font::systemFontOfSize(14));
        infoLabel->setDrawsBackground(false);
        infoLabel->setAlignment(platform::TextAlignment::Left);
        infoLabel->setTextColor(Color::labelColor());

        auto filterLabel = popoverLabel(platform::localized(QStringLiteral("Click to toggle filter")),
                                        platform::Font::systemFontOfSize(14));
        filterLabel->setDrawsBackground(false);
        filterLabel->setAlignment(platform::TextAlignment::Left);
        filterLabel->setTextColor(Color::secondaryLabelColor());

        auto content = std::make_shared<platform::View>();
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        for (const auto& label : {nameLabel, infoLabel, filterLabel})
            content->addSubview(label);
        const platform::ViewsDictionary views{{QStringLiteral("namelabel"), nameLabel},
                                              {QStringLiteral("infolabel"), infoLabel},
                                              {QStringLiteral("filterlabel"), filterLabel}};
        // Each label is pinned 8 points from both sides, so all three share one width of at least
        // 50 points. From top to bottom the gaps are 8, 8, 4 and 8.
        for (const char* format : {"H:|-8-[namelabel(>=50)]-8-|", "H:|-8-[infolabel(>=50)]-8-|",
                                   "H:|-8-[filterlabel(>=50)]-8-|",
                                   "V:|-8-[namelabel]-8-[infolabel]-4-[filterlabel]-8-|"})
            platform::LayoutConstraint::activateConstraints(
                platform::LayoutConstraint::constraintsWithVisualFormat(QString::fromLatin1(format), 0, {}, views));

        auto contentController = std::make_shared<platform::ViewController>();
        contentController->setView(content);
        infoPopover_ = std::make_shared<platform::Popover>();
        infoPopover_->setBehavior(platform::PopoverBehavior::Semitransient);
        infoPopover_->setAnimates(false);
        infoPopover_->setContentViewController(contentController);
    }
    infoPopover_->showRelativeToRect_ofView_preferredEdge(frame(), superview(), platform::RectEdge::MaxY);
}
