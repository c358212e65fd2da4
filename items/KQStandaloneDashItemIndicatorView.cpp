/*
 * Draws an item's mark in a shape chosen by its outline level: dashes for the first two levels,
 * then a dot, a ring and a small square. Setters store a value through the base class and ask for
 * a redraw. Drawing then picks the colour, fades or drops the mark according to hiddenFromLevel()
 * and the item's text, and passes it to the shape for the level.
 */
#include "items/KQStandaloneDashItemIndicatorView.h"

namespace {

void fillWith(platform::Painter& painter, const std::optional<platform::Color>& color, const platform::BezierPath& path)
{
    // Without a colour the path is still filled, in whatever colour the painter already has.
    if (color)
        painter.setColor(*color);
    painter.fill(path);
}

}  // namespace

std::shared_ptr<KQStandaloneDashItemIndicatorView> KQStandaloneDashItemIndicatorView::make(platform::Rect frame)
{
    return makeIndicator<KQStandaloneDashItemIndicatorView>(frame);
}

void KQStandaloneDashItemIndicatorView::setLevel(unsigned long level)
{
    storeLevel(level);
    setNeedsDisplay(true);
}

void KQStandaloneDashItemIndicatorView::setTheme(KQThemeKind theme)
{
    storeTheme(theme);
    setNeedsDisplay(true);
}

void KQStandaloneDashItemIndicatorView::setAccentColor(const platform::Color& color)
{
    storeAccentColor(color);
    setNeedsDisplay(true);
}

platform::Color KQStandaloneDashItemIndicatorView::markColor() const
{
    // An accent colour counts only if it is set, isn't black and hasn't been turned off for this
    // item. Otherwise the mark is black in the light theme and white in any other.
    if (accentColor() && !accentIsBlack() && !dontUseAccentColor())
        return *accentColor();
    return currentTheme() != KQThemeKindLight ? platform::Color::whiteColor() : platform::Color::blackColor();
}

void KQStandaloneDashItemIndicatorView::drawRect(platform::Painter& painter, platform::Rect)
{
    drawIndicatorForLevel(painter, level(), markColor());
}

void KQStandaloneDashItemIndicatorView::drawIndicatorForLevel(platform::Painter& painter, unsigned long level,
                                                              const platform::Color& color)
{
    std::optional<platform::Color> used = color;
    // Zero or less applies the hiding to every level, and testing that first keeps a negative
    // number out of the unsigned cast. With a value of 2, levels 0 and 1 draw normally, while
    // level 2 and deeper draw nothing if the item has text and a faint mark if it is empty.
    if (hiddenFromLevel() <= 0 || level >= static_cast<unsigned long>(hiddenFromLevel())) {
        if (itemHasText())
            return;
        const auto srgb = color.colorUsingColorSpace(platform::Color::Space::SRGB);
        // Fades to a quarter of the colour's own opacity, so 0.8 becomes 0.2. A colour that can't
        // be converted to sRGB becomes nullopt, and the shape then uses the painter's current
        // colour.
        used = srgb ? std::optional(srgb->colorWithAlphaComponent(srgb->alphaComponent() * 0.25)) : std::nullopt;
    }
    switch (level) {
    case 0:
        drawL0WithColor(painter, used);
        break;
    case 1:
        drawL1WithColor(painter, used);
        break;
    case 2:
        drawL2WithColor(painter, used);
        break;
    case 3:
        drawL3WithColor(painter, used);
        break;
    // Level 4 and everything deeper share one shape.
    default:
        drawL4WithColor(painter, used);
        break;
    }
}

void KQStandaloneDashItemIndicatorView::drawL0WithColor(platform::Painter& painter,
                                                        const std::optional<platform::Color>& color)
{
    fillWith(painter, color, platform::BezierPath::rect(platform::Rect(6, 9, 7, 2)));
}

void KQStandaloneDashItemIndicatorView::drawL1WithColor(platform::Painter& painter,
                                                        const std::optional<platform::Color>& color)
{
    // Two units shorter than the level 0 dash, with the same centre and thickness.
    fillWith(painter, color, platform::BezierPath::rect(platform::Rect(7, 9, 5, 2)));
}

void KQStandaloneDashItemIndicatorView::drawL2WithColor(platform::Painter& painter,
                                                        const std::optional<platform::Color>& color)
{
    fillWith(painter, color, platform::BezierPath::oval(platform::Rect(7, 7, 6, 6)));
}

void KQStandaloneDashItemIndicatorView::drawL3WithColor(platform::Painter& painter,
                                                        const std::optional<platform::Color>& color)
{
    if (color)
        painter.setColor(*color);
    // The stroke is centred on the path, so a 5-unit oval with a line of 1 reaches from 7 to 13,
    // the same outer size as the level 2 dot.
    platform::BezierPath ring = platform::BezierPath::oval(platform::Rect(7.5, 7.5, 5, 5));
    ring.setLineWidth(1);
    painter.stroke(ring);
}

void KQStandaloneDashItemIndicatorView::drawL4WithColor(platform::Painter& painter,
                                                        const std::optional<platform::Color>& color)
{
    fillWith(painter, color, platform::BezierPath::rect(platform::Rect(9, 8, 3, 3)));
}
