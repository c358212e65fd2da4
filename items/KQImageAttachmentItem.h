#pragma once

#include "platform/core/base/Value.h"

#include <memory>
#include <optional>

class KQInlineImageView;

// What an inline image view asks of the item that owns its image. Every
// change goes through the item (and from there through the editor, so it can
// be undone); the view never edits the item's image lists itself.
class KQImageAttachmentItem {
public:
    virtual ~KQImageAttachmentItem() = default;

    // {"data": the stored bytes, "type": the type string}; nothing when the
    // view is not one of the item's.
    virtual std::optional<platform::Dictionary> getImageAndTypeInImageView(
        const std::shared_ptr<KQInlineImageView>& view) const = 0;
    virtual bool canMoveImageWithView(const std::shared_ptr<KQInlineImageView>& view, bool down) const = 0;

    // Requests the item passes on as undoable edits.
    virtual void removeAttachedImageWithView(const std::shared_ptr<KQInlineImageView>& view) = 0;
    virtual void requestMoveImageWithView(const std::shared_ptr<KQInlineImageView>& view, bool down) = 0;
    // A corner drag ended at this scale.
    virtual void imageScalingDidChange(const std::shared_ptr<KQInlineImageView>& view, float scale) = 0;
};
