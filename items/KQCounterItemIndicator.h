#pragma once

#include "items/KQAlphaNumericItemIndicatorView.h"

// Shows the item's place among its siblings: 0 for the first, as a number or
// a letter depending on the enumeration style.
class KQCounterItemIndicator : public KQAlphaNumericItemIndicatorView {
public:
    explicit KQCounterItemIndicator(platform::Rect frame = platform::Rect())
        : KQAlphaNumericItemIndicatorView(frame)
    {
    }
    static std::shared_ptr<KQCounterItemIndicator> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQCounterItemIndicator"); }

    // Recounts the earlier siblings and shows the count; level and text
    // state are left as they are.
    void updateForItem(const std::shared_ptr<KQIndicatorItem>& item,
                       const std::shared_ptr<KQIndicatorEditor>& inEditor) override;
    // 1: "%i", 2: "%i.", 3: "A." to "Z." then "%i.", other styles: "N/A".
    void setStringForCountInGroup(unsigned long count);

    unsigned long countInGroup() const { return countInGroup_; }
    unsigned long enumerationStyle() const { return enumerationStyle_; }
    void setEnumerationStyle(unsigned long style) { enumerationStyle_ = style; }

    // The label text for a count in a style.
    static QString stringForCount(unsigned long count, unsigned long style);

private:
    unsigned long countInGroup_ = 0;
    unsigned long enumerationStyle_ = 2;
};
