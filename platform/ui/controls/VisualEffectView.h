/*
 * Declares a view that fills itself with one colour derived from its material, and the enums that
 * describe it. Drawing reads the material and the mask image, so their setters ask for a redraw.
 * Blending mode, state and emphasis are kept for callers to read back and do not alter the fill.
 */
#pragma once

#include "platform/core/graphics/Image.h"
#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <optional>

namespace platform {

// The numbers are AppKit's raw values for these materials, gaps included (7 is followed by 10), so
// a new entry must not renumber the others.
enum class VisualEffectMaterial { Titlebar = 3, Selection = 4, Menu = 5, Popover = 6, Sidebar = 7,
                                  HeaderView = 10, Sheet = 11, WindowBackground = 12, HUDWindow = 13,
                                  FullScreenUI = 15, ToolTip = 17, ContentBackground = 18,
                                  UnderWindowBackground = 21, UnderPageBackground = 22 };
enum class VisualEffectBlendingMode { BehindWindow = 0, WithinWindow = 1 };
enum class VisualEffectState { FollowsWindowActiveState = 0, Active = 1, Inactive = 2 };

// Linux has no blur of what lies behind a window: this draws a plain
// translucent fill, through the mask image's alpha when there is one.
class VisualEffectView : public View {
public:
    // At 0.85 the fill contributes 85 percent of the colour and what lies beneath it 15 percent.
    static constexpr double FillAlpha = 0.85;
    explicit VisualEffectView(Rect frame = Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("NSVisualEffectView"); }

    VisualEffectMaterial material() const { return material_; }
    void setMaterial(VisualEffectMaterial material) { material_ = material; setNeedsDisplay(true); }
    VisualEffectBlendingMode blendingMode() const { return blendingMode_; }
    void setBlendingMode(VisualEffectBlendingMode mode) { blendingMode_ = mode; }
    VisualEffectState state() const { return state_; }
    void setState(VisualEffectState state) { state_ = state; }
    bool isEmphasized() const { return emphasized_; }
    void setEmphasized(bool emphasized) { emphasized_ = emphasized; }
    const std::optional<Image>& maskImage() const { return maskImage_; }
    void setMaskImage(const std::optional<Image>& image) { maskImage_ = image; setNeedsDisplay(true); }

    // The colour the fill uses for the material.
    Color fillColor() const;
    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    VisualEffectMaterial material_ = VisualEffectMaterial::WindowBackground;
    VisualEffectBlendingMode blendingMode_ = VisualEffectBlendingMode::BehindWindow;
    VisualEffectState state_ = VisualEffectState::FollowsWindowActiveState;
    bool emphasized_ = false;
    // Empty means the fill covers the whole bounds.
    std::optional<Image> maskImage_;
};

}  // namespace platform
