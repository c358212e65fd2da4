/*
 * Puts a black strip with the current time above the editor's view and keeps the time up to date.
 * showClock shortens the editor's view, adds the strip and its label to the window's content view
 * and starts a repeating timer; hideClock takes all of that back. The timer calls updateTopClock,
 * which needs the label, so the label is made first.
 */
#include "accessories/KQTopClockController.h"

#include "accessories/KQAccessoriesEditor.h"
#include "accessories/KQTopClockBackView.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/workspace/DateFormatter.h"

using platform::Color;
using platform::Rect;
using namespace platform::AutoresizingMask;

namespace {

constexpr double kStripHeight = 20;
// The short time style shows no seconds, so a tick a second brings up a new minute about a second
// late at most.
constexpr double kTickInterval = 1.0;

// One formatter serves every clock of the process.
platform::DateFormatter& sharedTimeFormatter()
{
    // Only the styles are fixed here; updateTopClock sets the locale and time zone before each
    // use.
    static platform::DateFormatter formatter = [] {
        platform::DateFormatter made;
        made.setDateStyle(platform::DateFormatterStyle::NoStyle);
        made.setTimeStyle(platform::DateFormatterStyle::ShortStyle);
        return made;
    }();
    return formatter;
}

}  // namespace

KQTopClockController::KQTopClockController(const std::shared_ptr<KQAccessoriesEditor>& editor) : editor_(editor) {}

KQTopClockController::~KQTopClockController()
{
    stopTimer();
}

void KQTopClockController::showClock()
{
    const auto ed = editor_.lock();
    const auto editorView = ed ? ed->view() : nullptr;
    const auto window = ed ? ed->docWindow() : nullptr;
    const auto contentView = window ? window->contentView() : nullptr;
    // Leaves before anything is changed, so a failed call does not mark the clock as visible.
    if (!editorView || !contentView)
        return;

    // A content view and editor 900 high give an editor of 880 and a strip from 880 to 900. Each
    // call takes another 20 off, which is why showing must not be repeated without hiding.
    const Rect editorFrame = editorView->frame();
    editorView->setFrameSize({editorFrame.size.width, editorFrame.size.height - kStripHeight});

    blackClockBackView_ = std::make_shared<KQTopClockBackView>(
        Rect(0, contentView->frame().size.height - kStripHeight, editorFrame.size.width, kStripHeight));
    blackClockBackView_->setEditor(ed);
    blackClockBackView_->setBackgroundColor(Color::blackColor());
    blackClockBackView_->setAutoresizingMask(WidthSizable | MinYMargin);
    contentView->addSubview(blackClockBackView_);

    topClockLabel_ = std::make_shared<platform::TextView>(Rect(0, 0, window->frame().size.width, kStripHeight));
    topClockLabel_->setDrawsBackground(true);
    topClockLabel_->setBackgroundColor(Color::blackColor());
    topClockLabel_->setEditable(false);
    topClockLabel_->setSelectable(false);
    topClockLabel_->setAlignment(platform::TextAlignment::Right);
    topClockLabel_->setFont(platform::Font::systemFontOfSize(12));
    topClockLabel_->setTextColor(Color::systemGrayColor());
    topClockLabel_->setAutoresizingMask(WidthSizable | MinYMargin);
    blackClockBackView_->addSubview(topClockLabel_);

    // Fills in the time at once; the label would otherwise stay blank until the first tick.
    updateTopClock();
    // The timer's function holds the controller weakly, since a strong reference would form a
    // cycle through topClockTimer_ and keep the controller from being destroyed.
    std::weak_ptr<KQTopClockController> weakSelf = sharedAs<KQTopClockController>();
    topClockTimer_ = platform::Timer::scheduledTimer(kTickInterval, true, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->updateTopClock();
    });
    clockCurrentlyVisible_ = true;
}

void KQTopClockController::hideClock()
{
    if (blackClockBackView_) {
        blackClockBackView_->removeFromSuperview();
        blackClockBackView_.reset();
    }
    const auto ed = editor_.lock();
    const auto editorView = ed ? ed->view() : nullptr;
    const auto window = ed ? ed->docWindow() : nullptr;
    if (editorView && window) {
        // The height comes from the window, not from adding 20 back, and is set even if no strip
        // was up.
        editorView->setFrameSize({editorView->frame().size.width, window->frame().size.height});
        editorView->setFrameOrigin({0, 0});
    }
    stopTimer();
    if (topClockLabel_) {
        topClockLabel_->removeFromSuperview();
        topClockLabel_.reset();
    }
    clockCurrentlyVisible_ = false;
}

void KQTopClockController::updateTopClock()
{
    // The label exists only between showClock and hideClock; outside that there is nothing to
    // update.
    if (!topClockLabel_)
        return;
    platform::DateFormatter& formatter = sharedTimeFormatter();
    // Read again on each update, so a changed locale shows while the clock runs.
    formatter.setLocale(platform::DateFormatter::currentLocale());
    // The zone too can change while the clock runs (a user travelling).
    formatter.setTimeZone(platform::DateFormatter::defaultTimeZone());
    topClockLabel_->setString(formatter.stringFromDate(platform::Clock::current().now()));
}

void KQTopClockController::stopTimer()
{
    // A scheduled timer can outlive this pointer, so it must be invalidated before being dropped.
    // Calling this with no timer is harmless, as when the destructor follows hideClock.
    if (topClockTimer_)
        topClockTimer_->invalidate();
    topClockTimer_.reset();
}
