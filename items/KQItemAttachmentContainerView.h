#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <vector>

// The stack below an item's text: its category label, then its note, then its
// images, 5 points apart. The container is as high as what it holds, and 0
// when empty, so the row grows and shrinks with it.
class KQItemAttachmentContainerView : public platform::View {
public:
    static constexpr unsigned long NotFound = platform::Range::NotFound;

    explicit KQItemAttachmentContainerView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQItemAttachmentContainerView"); }
    void awakeFromNib() override;

    // A category label goes first, a note right after it, anything else last.
    void addAttachment(const platform::ViewPtr& view);
    void removeAttachment(const platform::ViewPtr& view);
    // One place towards the end (down) or the start; nothing past either end.
    void moveAttachment(const platform::ViewPtr& view, bool down);
    unsigned long indexOfAttachment(const platform::ViewPtr& view) const;
    void relayoutAttachments();

    const std::vector<platform::ViewPtr>& attachments() const { return attachments_; }
    // Height = 0, active only while the container holds nothing.
    const platform::LayoutConstraintPtr& heightConstraint();
    const platform::LayoutConstraints& constraintsY() const { return constraintsY_; }

private:
    platform::LayoutConstraintPtr heightConstraint_;
    std::vector<platform::ViewPtr> attachments_;
    platform::LayoutConstraints constraintsY_;
};
