#pragma once

namespace platform {

// The shared font panel. Showing it asks the interaction broker; a font in
// the answer is the user's choice, handed to the font manager.
class FontPanel {
public:
    static FontPanel& sharedFontPanel();
    void makeKeyAndOrderFront();
    bool isVisible() const { return visible_; }
    void close() { visible_ = false; }

private:
    FontPanel() = default;
    bool visible_ = false;
};

}  // namespace platform
