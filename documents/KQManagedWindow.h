#pragma once

#include "foundation/KQTheming.h"

#include <memory>

class KQDocument;

namespace platform {
class View;
}

// What a document asks of its window beyond a plain window: a place for its
// title-bar buttons, translucency, the theme it follows (its kind decides
// whether the buttons' images are inverted), and a reference back to the
// document. The shell's document window answers it.
class KQManagedWindow : public KQTheming {
public:
    virtual ~KQManagedWindow() = default;

    // Puts the view so that its right edge lies the distance (in points)
    // from the right end of the title-bar area; a dimmed view follows the
    // title bar's lowered alpha.
    virtual void addToTitleBar_atPositionFromRight_dim(const std::shared_ptr<platform::View>& view, double distance,
                                                       bool dim) = 0;
    virtual void removeFromTitleBar(const std::shared_ptr<platform::View>& view) = 0;
    virtual void enableTransparency(bool enable) = 0;
    virtual bool isTransparent() const = 0;
    virtual void setDocument(const std::shared_ptr<KQDocument>& document) = 0;
};
