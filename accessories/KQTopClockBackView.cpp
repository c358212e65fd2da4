/*
 * Clips the strip's content and passes a mouse press to the editor's clock; without an editor or a
 * clock the press does nothing.
 */
#include "accessories/KQTopClockBackView.h"

#include "accessories/KQAccessoriesEditor.h"
#include "accessories/KQTopClockController.h"

KQTopClockBackView::KQTopClockBackView(platform::Rect frame) : NSView_BackgroundColor(frame)
{
    setClipsToBounds(true);
}

void KQTopClockBackView::mouseDown(const platform::Event& /*event*/)
{
    if (const auto ed = editor()) {
        if (const auto clock = ed->topClockController())
            clock->clickedTopClock();
    }
}
