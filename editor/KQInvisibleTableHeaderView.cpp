/*
 * Overrides whatever height the frame brings with Height, keeping only its width, and paints
 * nothing.
 */
#include "editor/KQInvisibleTableHeaderView.h"

KQInvisibleTableHeaderView::KQInvisibleTableHeaderView(platform::Rect frame) : platform::TableHeaderView(frame)
{
    setFrameSize(platform::Size{frame.size.width, Height});
}

void KQInvisibleTableHeaderView::drawRect(platform::Painter&, platform::Rect) {}
