/*
 * Sets the layer's radius at each draw, and skips that while the field has no layer.
 */
#include "foundation/ui/KQRoundedCornerTextField.h"

#include "platform/ui/drawing/Layer.h"

void KQRoundedCornerTextField::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    if (auto backing = layer())
        backing->setCornerRadius(CornerRadius);
    TextField::drawRect(painter, dirtyRect);
}
