#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/text/TextView.h"

#include <memory>

class KQCategoriesViewController;

namespace platform {
class Popover;
class Timer;
}

// One category chip: a small text view with rounded corners in the
// category's colour. In button mode (the bar, the colour-selection panel) it
// takes neither focus nor clicks and shows the item count on a long hover;
// otherwise (the editing panel) it is a field for renaming its category.
class KQCategoriesSymbolTextView : public platform::TextView {
public:
    explicit KQCategoriesSymbolTextView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQCategoriesSymbolTextView"); }

    std::shared_ptr<KQCategoriesViewController> categoryController() const { return categoryController_.lock(); }
    void setCategoryController(const std::shared_ptr<KQCategoriesViewController>& controller)
    {
        categoryController_ = controller;
    }
    bool symbolInButtonMode() const { return symbolInButtonMode_; }
    void setSymbolInButtonMode(bool buttonMode) { symbolInButtonMode_ = buttonMode; }
    bool mouseHover() const { return mouseHover_; }
    std::shared_ptr<platform::Popover> infoPopover() const { return infoPopover_; }

    void setColor_textColor(const platform::Color& background, const platform::Color& text);
    // A 2-point border in the text colour, or none.
    void setDrawHighlight(bool highlight);

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    bool becomeFirstResponder() override;
    void keyDown(const platform::Event& event) override;
    void mouseDown(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void rightMouseDown(const platform::Event& event) override;
    void mouseEntered(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;
    void updateTrackingAreas() override;

    // The hover text for a number of items.
    static QString itemCountText(int count);

private:
    void hoverTimerFired();
    void showInfoPopover();

    std::weak_ptr<KQCategoriesViewController> categoryController_;
    bool symbolInButtonMode_ = false;
    bool mouseHover_ = false;
    // Set while the chip reports its activation: the controller then makes
    // the chip first responder once more, which must not report again.
    bool activating_ = false;
    std::shared_ptr<platform::Popover> infoPopover_;
};
