/*
 * Passes changes of a container's geometry on to its layout manager. Setting an equal value
 * reports nothing, which spares a needless layout; without a manager the value is just stored.
 */
#include "platform/ui/text/TextContainer.h"

#include "platform/ui/text/LayoutManager.h"

namespace platform {

void TextContainer::setSize(Size size)
{
    if (size == size_)
        return;
    size_ = size;
    changed();
}

void TextContainer::setLineFragmentPadding(double padding)
{
    if (padding == lineFragmentPadding_)
        return;
    lineFragmentPadding_ = padding;
    changed();
}

void TextContainer::changed()
{
    if (auto manager = layoutManager())
        manager->textContainerChangedGeometry(this);
}

}  // namespace platform
