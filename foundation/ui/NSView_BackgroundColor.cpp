/*
 * Fills the area being redrawn with one of two optional colours, picked by a flag. The setters
 * only store values under a shared mutex and request no redraw, so callers must mark the view for
 * display themselves.
 */
#include "foundation/ui/NSView_BackgroundColor.h"

#include "platform/ui/drawing/Painter.h"

using platform::Color;

NSView_BackgroundColor::NSView_BackgroundColor(platform::Rect frame) : View(frame)
{
    setClipsToBounds(true);
}

std::optional<Color> NSView_BackgroundColor::backgroundColor() const
{
    std::lock_guard lock(mutex_);
    return backgroundColor_;
}

void NSView_BackgroundColor::setBackgroundColor(const std::optional<Color>& color)
{
    std::lock_guard lock(mutex_);
    backgroundColor_ = color;
}

std::optional<Color> NSView_BackgroundColor::backgroundColorSecondary() const
{
    std::lock_guard lock(mutex_);
    return backgroundColorSecondary_;
}

void NSView_BackgroundColor::setBackgroundColorSecondary(const std::optional<Color>& color)
{
    std::lock_guard lock(mutex_);
    backgroundColorSecondary_ = color;
}

bool NSView_BackgroundColor::useSecondaryColor() const
{
    std::lock_guard lock(mutex_);
    return useSecondaryColor_;
}

void NSView_BackgroundColor::setUseSecondaryColor(bool use)
{
    std::lock_guard lock(mutex_);
    useSecondaryColor_ = use;
}

void NSView_BackgroundColor::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    std::optional<Color> color;
    {
        // The flag and the colour are read under one lock so they belong together. The copy lets
        // the lock go before painting, and the getters are not used here because the mutex is not
        // recursive.
        std::lock_guard lock(mutex_);
        color = useSecondaryColor_ ? backgroundColorSecondary_ : backgroundColor_;
    }
    if (!color)
        return;
    painter.setFillColor(*color);
    painter.fillRect(dirtyRect);
}
