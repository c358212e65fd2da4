/*
 * Notifies item paging, if present, before scrolling, and marks the scroll as not yet ended.
 */
#include "editor/KQDocumentClipView.h"

#include "editor/KQItemPagingController.h"

bool KQDocumentClipView::scrollRectToVisible(platform::Rect rect)
{
    if (auto owner = editor())
        if (auto paging = owner->pagingController())
            paging->updateForScrollPosition_scrollingEnded(rect.origin.y, false);
    return platform::ClipView::scrollRectToVisible(rect);
}
