#pragma once

#include "platform/ui/tables/TableHeaderView.h"

// The editor table's header: one point high and drawing nothing, so the
// table starts with its title row.
class KQInvisibleTableHeaderView : public platform::TableHeaderView {
public:
    static constexpr double Height = 1.0;

    // Keeps the width it is given; the height is always one point.
    explicit KQInvisibleTableHeaderView(platform::Rect frame = platform::Rect(0, 0, 0, DefaultHeight));
    QString className() const override { return QStringLiteral("KQInvisibleTableHeaderView"); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
};
