#pragma once

#include "platform/ui/tables/ScrollView.h"

// A scroll view whose scrollers are always overlay ones: the system's
// scroller preference never turns them into legacy scrollers.
class KQDisappearingScrollerScrollView : public platform::ScrollView {
public:
    explicit KQDisappearingScrollerScrollView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQDisappearingScrollerScrollView"); }

    void awakeFromNib() override;
    // The style asked for is ignored.
    void setScrollerStyle(platform::ScrollerStyle style) override;
};
