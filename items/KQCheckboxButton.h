#pragma once

#include "foundation/KQTheming.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/drawing/ShapeLayer.h"

#include <memory>
#include <optional>

// An item's checkbox: a thin rounded box, and a check mark that strokes
// itself in when the item becomes checked. Light grey unless the theme has an
// accent colour.
class KQCheckboxButton : public platform::Button, public KQTheming {
public:
    explicit KQCheckboxButton(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQCheckboxButton"); }
    bool isFlipped() const override { return true; }

    // Repeating the shown state does nothing; checking animates the mark in,
    // unchecking removes it at once.
    void setChecked(bool checked);
    void drawCheckAnimated(bool animated);
    void removeCheck();
    bool currentlyChecked() const { return currentlyChecked_; }
    const std::shared_ptr<platform::ShapeLayer>& checkShapeLayer() const { return checkShapeLayer_; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    // Light grey without an accent (black or none), else the accent.
    platform::Color strokeColor() const;

    // KQTheming. A new accent recolours a shown mark without animating it.
    void setTheme(KQThemeKind theme) override { currentTheme_ = theme; }
    void setAccentColor(const platform::Color& color) override;
    KQThemeKind currentTheme() const override { return currentTheme_; }
    platform::Color currentAccentColor() const override;

    static constexpr double CheckAnimationDuration = 0.4;

private:
    KQThemeKind currentTheme_ = KQThemeKindLight;
    std::optional<platform::Color> currentAccent_;
    std::shared_ptr<platform::ShapeLayer> checkShapeLayer_;
    bool currentlyChecked_ = false;
};
