#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <optional>

// One printed item: a block of the page that holds the item's print views
// and paints its category shape behind them. Not flipped: y = 0 is the
// block's bottom edge.
class KQPrintingItemView : public platform::View {
public:
    explicit KQPrintingItemView(platform::Rect frame = platform::Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("KQPrintingItemView"); }

    // No colour: no shape.
    const std::optional<platform::Color>& categoryColor() const { return categoryColor_; }
    void setCategoryColor(const std::optional<platform::Color>& color);
    platform::Rect categoryShapeRect() const { return categoryShapeRect_; }
    void setCategoryShapeRect(platform::Rect rect);

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    std::optional<platform::Color> categoryColor_;
    platform::Rect categoryShapeRect_;
};
