#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/views/Responder.h"
#include "platform/ui/views/ValidatedUserInterfaceItem.h"

#include <QString>
#include <memory>

namespace platform {

class Toolbar;

// One item of a toolbar: identifier, label, image and a target/action pair
// (a null target means the responder chain). A user's click (the host's,
// or performClick) selects the item when its toolbar lets it be selected,
// then sends the action once with the item as sender.
class ToolbarItem : public Object, public ValidatedUserInterfaceItem {
public:
    explicit ToolbarItem(const QString& itemIdentifier) : itemIdentifier_(itemIdentifier) {}
    QString className() const override { return QStringLiteral("NSToolbarItem"); }

    QString itemIdentifier() const { return itemIdentifier_; }
    QString label() const { return label_; }
    void setLabel(const QString& label) { label_ = label; }
    const Image& image() const { return image_; }
    void setImage(const Image& image) { image_ = image; }
    std::shared_ptr<Responder> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Responder>& target) { target_ = target; }
    QString action() const override { return action_; }
    void setAction(const QString& action) { action_ = action; }
    long tag() const override { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::shared_ptr<Toolbar> toolbar() const { return toolbar_.lock(); }

    // Whether the action found a receiver.
    bool performClick();

private:
    friend class Toolbar;
    QString itemIdentifier_;
    QString label_;
    Image image_;
    std::weak_ptr<Responder> target_;
    QString action_;
    long tag_ = 0;
    bool enabled_ = true;
    std::weak_ptr<Toolbar> toolbar_;
};

using ToolbarItemPtr = std::shared_ptr<ToolbarItem>;

}  // namespace platform
