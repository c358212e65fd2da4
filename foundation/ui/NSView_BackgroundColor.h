#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <mutex>
#include <optional>

// A view that fills what it draws with one of two colours; with the colour
// in use unset it draws nothing. Base of the themed backgrounds, rows and
// bars. The colours may be read and written from any thread.
class NSView_BackgroundColor : public platform::View {
public:
    explicit NSView_BackgroundColor(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("NSView_BackgroundColor"); }

    std::optional<platform::Color> backgroundColor() const;
    void setBackgroundColor(const std::optional<platform::Color>& color);
    std::optional<platform::Color> backgroundColorSecondary() const;
    void setBackgroundColorSecondary(const std::optional<platform::Color>& color);
    bool useSecondaryColor() const;
    void setUseSecondaryColor(bool use);

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    mutable std::mutex mutex_;
    std::optional<platform::Color> backgroundColor_;
    std::optional<platform::Color> backgroundColorSecondary_;
    bool useSecondaryColor_ = false;
};
