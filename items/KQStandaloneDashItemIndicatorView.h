#pragma once

#include "items/KQItemIndicatorView.h"
#include "platform/ui/drawing/Painter.h"

#include <optional>

// The indicator that draws its mark as vector shapes: a long dash, a short
// dash, a dot, a ring and a small square for levels 0, 1, 2, 3 and deeper.
// From the hiding level on, an empty item gets a faint mark and an item with
// text none.
class KQStandaloneDashItemIndicatorView : public KQItemIndicatorView {
public:
    explicit KQStandaloneDashItemIndicatorView(platform::Rect frame = platform::Rect()) : KQItemIndicatorView(frame) {}
    static std::shared_ptr<KQStandaloneDashItemIndicatorView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQStandaloneDashItemIndicatorView"); }

    void setLevel(unsigned long level) override;
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override;

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    // The accent unless it is black or not to be used; else black on the
    // light theme and white on the dark one.
    platform::Color markColor() const;

    // Without a colour the painter's current colour is used.
    void drawIndicatorForLevel(platform::Painter& painter, unsigned long level, const platform::Color& color);
    static void drawL0WithColor(platform::Painter& painter, const std::optional<platform::Color>& color);
    static void drawL1WithColor(platform::Painter& painter, const std::optional<platform::Color>& color);
    static void drawL2WithColor(platform::Painter& painter, const std::optional<platform::Color>& color);
    static void drawL3WithColor(platform::Painter& painter, const std::optional<platform::Color>& color);
    static void drawL4WithColor(platform::Painter& painter, const std::optional<platform::Color>& color);
};
