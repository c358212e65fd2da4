#pragma once

#include "items/KQImageItemIndicatorView.h"

#include <optional>
#include <vector>

// The image indicator with the five built-in dash images ("0_print" to
// "4_print"). Inverted and tinted copies are made once per process (tinted
// ones once per accent colour) and shared by every dash indicator.
class KQDashItemIndicatorView : public KQImageItemIndicatorView {
public:
    explicit KQDashItemIndicatorView(platform::Rect frame = platform::Rect()) : KQImageItemIndicatorView(frame) {}
    static std::shared_ptr<KQDashItemIndicatorView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQDashItemIndicatorView"); }

    // The image indicator's set-up, inversion for the dark theme, and the
    // shared images (built by the first dash indicator).
    void setUp() override;
    void applyAccentColor() override;
    // Also labels the image view "Level" and the level.
    void setLevel(unsigned long level) override;

    // The process-wide caches, for inspection.
    struct Caches {
        std::vector<platform::Image> images;
        std::vector<platform::Image> invertedImages;
        std::vector<platform::Image> tintedImages;
        std::optional<platform::Color> tintColor;
    };
    static const Caches& caches();
};
