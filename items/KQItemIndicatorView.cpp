/*
 * Keeps the state a level mark is drawn from and its accessibility label. An item's changes come
 * in through updateForItem, which passes the level on through the virtual setLevel so that
 * subclasses can react, while storeLevel keeps the label in step.
 */
#include "items/KQItemIndicatorView.h"

#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"

#include <algorithm>

KQItemIndicatorView::KQItemIndicatorView(platform::Rect frame) : View(frame)
{
    // level_ is 0 already; this call is for the first accessibility label.
    storeLevel(0);
}

std::shared_ptr<KQItemIndicatorView> KQItemIndicatorView::make(platform::Rect frame)
{
    return makeIndicator<KQItemIndicatorView>(frame);
}

void KQItemIndicatorView::setUp()
{
    hiddenFromLevel_ = 10000;
    accentColor_ = platform::Color::blackColor();
}

void KQItemIndicatorView::updateForItem(const std::shared_ptr<KQIndicatorItem>& item,
                                        const std::shared_ptr<KQIndicatorEditor>&)
{
    if (!item)
        return;
    // A layer of -1 is raised to 0 first, since the cast to unsigned would turn it into a huge
    // level.
    setLevel(static_cast<unsigned long>(std::max(0, item->getLayerIndex())));
    const bool hasText = !item->getItemString().isEmpty();
    if (hasText != itemHasText_) {
        itemHasText_ = hasText;
        setNeedsDisplay(true);
    }
}

void KQItemIndicatorView::setLevel(unsigned long level)
{
    storeLevel(level);
}

void KQItemIndicatorView::storeLevel(unsigned long level)
{
    level_ = level;
    // The label is read whenever assistive software asks, so it follows the level.
    setAccessibilityLabel(platform::format(QStringLiteral("%@ %i"),
                                           platform::localized("Indicator: Level"), level));
}

platform::Color KQItemIndicatorView::currentAccentColor() const
{
    return accentColor_.value_or(platform::Color::blackColor());
}

bool KQItemIndicatorView::accentIsBlack() const
{
    // False while no accent is set, although currentAccentColor answers black then.
    return accentColor_ && *accentColor_ == platform::Color::blackColor();
}
