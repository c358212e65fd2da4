#pragma once

#include "accessories/KQQuickStatsEditor.h"

#include <memory>

class KQEditorViewController;

// The outline editor as its quick statistics see it: its outline list and
// its document. The editor is held weakly; once it is gone the statistics
// count an empty outline.
class KQEditorQuickStatsAdapter : public KQQuickStatsEditor {
public:
    explicit KQEditorQuickStatsAdapter(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}

    std::vector<ItemPtr> outlineItems() const override;
    int getCount() const override;
    int getMaxLayerIndex() const override;
    std::shared_ptr<platform::Document> document() const override;
    bool autoEnableCheckedStat() const override;
    bool accessoryViewVisible(const AccessoryViewPtr& view) const override;
    void showAccessoryViewExclusivelyBottom_animated(const AccessoryViewPtr& view, bool animated) override;
    void removeAccessoryViewBottom_animated(const AccessoryViewPtr& view, bool animated) override;

private:
    std::weak_ptr<KQEditorViewController> editor_;
};
