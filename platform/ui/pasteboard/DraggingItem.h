#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardWriting.h"

#include <memory>

namespace platform {

// One thing being dragged: what goes on the drag pasteboard (a pasteboard
// item, possibly with lazy types, or any pasteboard writer), and the frame
// and image it is shown with, in the source view's coordinates.
class DraggingItem : public Object {
public:
    explicit DraggingItem(PasteboardItemPtr item) : item_(std::move(item)) {}
    explicit DraggingItem(std::shared_ptr<PasteboardWriting> writer) : writer_(std::move(writer)) {}
    QString className() const override { return QStringLiteral("NSDraggingItem"); }

    PasteboardItemPtr pasteboardItem() const { return item_; }
    std::shared_ptr<PasteboardWriting> pasteboardWriter() const { return writer_; }

    Rect draggingFrame() const { return frame_; }
    void setDraggingFrame(Rect frame) { frame_ = frame; }
    const Image& contents() const { return contents_; }
    void setDraggingFrame_contents(Rect frame, const Image& contents)
    {
        frame_ = frame;
        contents_ = contents;
    }

private:
    PasteboardItemPtr item_;
    std::shared_ptr<PasteboardWriting> writer_;
    Rect frame_;
    Image contents_;
};

using DraggingItemPtr = std::shared_ptr<DraggingItem>;

}  // namespace platform
