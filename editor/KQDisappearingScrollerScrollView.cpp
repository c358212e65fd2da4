/*
 * Forces the overlay style at construction, after nib loading and on each later style change.
 */
#include "editor/KQDisappearingScrollerScrollView.h"

KQDisappearingScrollerScrollView::KQDisappearingScrollerScrollView(platform::Rect frame) : platform::ScrollView(frame)
{
    platform::ScrollView::setScrollerStyle(platform::ScrollerStyle::Overlay);
}

void KQDisappearingScrollerScrollView::awakeFromNib()
{
    platform::ScrollView::setScrollerStyle(platform::ScrollerStyle::Overlay);
}

void KQDisappearingScrollerScrollView::setScrollerStyle(platform::ScrollerStyle)
{
    // The base class is named explicitly; an unqualified call would recurse into this override.
    platform::ScrollView::setScrollerStyle(platform::ScrollerStyle::Overlay);
}
