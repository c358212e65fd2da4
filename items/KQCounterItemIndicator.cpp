/*
 * Numbers an outline item by walking its sibling list up to the item, then turns the count into
 * the label text for the current style.
 */
#include "items/KQCounterItemIndicator.h"

#include "platform/core/base/Format.h"

std::shared_ptr<KQCounterItemIndicator> KQCounterItemIndicator::make(platform::Rect frame)
{
    return makeIndicator<KQCounterItemIndicator>(frame);
}

void KQCounterItemIndicator::updateForItem(const std::shared_ptr<KQIndicatorItem>& item,
                                           const std::shared_ptr<KQIndicatorEditor>& inEditor)
{
    // Zeroed first, so a null item or editor shows the label for 0.
    countInGroup_ = 0;
    if (item && inEditor) {
        const auto superItem = inEditor->getSuperItemOfSubitem(item);
        const auto list = superItem ? inEditor->subitemsOfItem(superItem) : inEditor->outlineItems();
        const int level = item->getLayerIndex();
        for (const auto& other : list) {
            if (other == item)
                break;
            // Siblings on layers 1, 2, 1 ahead of an item on layer 1 give 2.
            if (other && other->getLayerIndex() == level)
                ++countInGroup_;
        }
    }
    setStringForCountInGroup(countInGroup_);
}

// A newly set style shows once this runs again; countInGroup_ is not touched.
void KQCounterItemIndicator::setStringForCountInGroup(unsigned long count)
{
    setText(stringForCount(count, enumerationStyle_));
}

QString KQCounterItemIndicator::stringForCount(unsigned long count, unsigned long style)
{
    switch (style) {
    case 1:
        return platform::format(QStringLiteral("%i"), count);
    case 2:
        return platform::format(QStringLiteral("%i."), count);
    case 3:
        // Count 25 gives "Z." and 26 gives "26.".
        if (count < 26)
            return platform::format(QStringLiteral("%c."), char('A' + count));
        return platform::format(QStringLiteral("%i."), count);
    default:
        return QStringLiteral("N/A");
    }
}
