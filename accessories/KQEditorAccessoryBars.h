#pragma once

#include "accessories/KQEditorAccessoryViewsControllerDelegate.h"
#include "editor/KQAccessoryBarsService.h"
#include "platform/core/base/Object.h"

#include <memory>

class KQAccessoriesEditor;
class KQEditorAccessoryViewsController;
class KQEditorViewController;

// An outline editor's accessory bars as the editor holds them: the bars'
// controller, docking into the editor through its adapter, with this object
// as the controller's delegate (the category bar comes back when the last
// bottom view leaves).
class KQEditorAccessoryBars : public platform::Object,
                              public KQAccessoryBarsService,
                              public KQEditorAccessoryViewsControllerDelegate {
public:
    static std::shared_ptr<KQEditorAccessoryBars> make(const std::shared_ptr<KQEditorViewController>& editor);
    QString className() const override { return QStringLiteral("KQEditorAccessoryBars"); }

    std::shared_ptr<KQEditorAccessoryViewsController> controller() const { return controller_; }
    // The bars' controller of an editor made with these bars.
    static std::shared_ptr<KQEditorAccessoryViewsController> controllerOf(const KQEditorViewController& editor);

    ViewPtr makeAccessoryView(platform::Rect frame, unsigned longevity) override;
    void addAccessoryViewTop(const ViewPtr& view) override;
    void removeAccessoryViewTop(const ViewPtr& view, bool animated) override;
    void showAccessoryViewExclusivelyTop(const ViewPtr& view) override;
    void addAccessoryViewBottom(const ViewPtr& view, bool animated) override;
    void removeAccessoryViewBottom(const ViewPtr& view, bool animated) override;
    void showAccessoryViewExclusivelyBottom(const ViewPtr& view, bool animated) override;
    bool accessoryViewVisible(const ViewPtr& view) const override;
    void removeAccessoryViewsWithUntilItemActivationLongevity() override;
    void removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity() override;

    void accessoryViewControllerDidRemoveLastTopView(KQEditorAccessoryViewsController& controller) override;
    void accessoryViewControllerDidRemoveLastBottomView(KQEditorAccessoryViewsController& controller) override;

private:
    std::weak_ptr<KQEditorViewController> editor_;
    std::shared_ptr<KQAccessoriesEditor> adapter_;
    std::shared_ptr<KQEditorAccessoryViewsController> controller_;
};
