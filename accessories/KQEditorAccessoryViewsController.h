#pragma once

#include "platform/core/base/Object.h"

#include <memory>
#include <vector>

class KQAccessoriesEditor;
class KQEditorAccessoryView;
class KQEditorAccessoryViewsControllerDelegate;

// The two stacks of accessory views docked in an editor's view: the top one
// under the top edge, the bottom one over the footer. The outline's scroll
// view shrinks and grows so that no stack covers the outline. In each stack
// the first view is the one nearest the edge.
class KQEditorAccessoryViewsController : public platform::Object {
public:
    using ViewPtr = std::shared_ptr<KQEditorAccessoryView>;

    QString className() const override { return QStringLiteral("KQEditorAccessoryViewsController"); }

    std::shared_ptr<KQAccessoriesEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQAccessoriesEditor>& editor) { editor_ = editor; }
    std::shared_ptr<KQEditorAccessoryViewsControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KQEditorAccessoryViewsControllerDelegate>& delegate)
    {
        delegate_ = delegate;
    }

    const std::vector<ViewPtr>& editorAccessoryViewsTop() const { return top_; }
    const std::vector<ViewPtr>& editorAccessoryViewsBottom() const { return bottom_; }

    void addAccessoryViewTop(const ViewPtr& view);
    void removeAccessoryViewTop(const ViewPtr& view, bool animated = true);
    void removeAllAccessoryViewsTop();
    void showAccessoryViewExclusivelyTop(const ViewPtr& view);

    void addAccessoryViewBottom(const ViewPtr& view, bool animated);
    void removeAccessoryViewBottom(const ViewPtr& view, bool animated);
    void removeAllAccessoryViewsBottom();
    void showAccessoryViewExclusivelyBottom(const ViewPtr& view, bool animated);

    // NO for a view whose removal animation is still running.
    bool accessoryViewVisible(const ViewPtr& view) const;

    // The longevity sweeps, top stack first.
    void accessoryViewWillBeAdded();
    void removeAccessoryViewsWithUntilItemActivationLongevity();
    void removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity();

private:
    void removeAccessoryViewsWithLongevity(unsigned longevity);
    void restackTop();
    void restackBottom();

    std::vector<ViewPtr> top_;
    std::vector<ViewPtr> bottom_;
    std::weak_ptr<KQAccessoriesEditor> editor_;
    std::weak_ptr<KQEditorAccessoryViewsControllerDelegate> delegate_;
};
