/*
 * Answers the quick statistics from the live editor, keeping no figures of its own. Item queries
 * go to the editor directly, while the calls that show, hide or test a bottom view go through the
 * controller that KQEditorAccessoryBars finds for that editor. Every call locks the editor anew,
 * so two successive queries may see different outlines.
 */
#include "accessories/KQEditorQuickStatsAdapter.h"

#include "accessories/KQEditorAccessoryBars.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/ui/documents/Document.h"

#include <algorithm>

std::vector<KQQuickStatsEditor::ItemPtr> KQEditorQuickStatsAdapter::outlineItems() const
{
    const auto editor = editor_.lock();
    // Returned by value: the caller gets its own list, which later insertions or removals in the
    // editor do not alter, though the items themselves are shared.
    return editor ? editor->outlineList() : std::vector<ItemPtr>();
}

int KQEditorQuickStatsAdapter::getCount() const
{
    const auto editor = editor_.lock();
    return editor ? editor->getItemCount() : 0;
}

int KQEditorQuickStatsAdapter::getMaxLayerIndex() const
{
    // Starting from 0 makes an empty outline and a missing editor answer the same. Layers 0, 2 and
    // 1 give 2.
    int deepest = 0;
    if (const auto editor = editor_.lock())
        for (const auto& item : editor->outlineList())
            deepest = std::max(deepest, item->getLayerIndex());
    return deepest;
}

std::shared_ptr<platform::Document> KQEditorQuickStatsAdapter::document() const
{
    const auto editor = editor_.lock();
    return editor ? std::dynamic_pointer_cast<platform::Document>(editor->document()) : nullptr;
}

bool KQEditorQuickStatsAdapter::autoEnableCheckedStat() const
{
    const auto editor = editor_.lock();
    return editor && editor->autoEnableCheckedStat();
}

bool KQEditorQuickStatsAdapter::accessoryViewVisible(const AccessoryViewPtr& view) const
{
    const auto editor = editor_.lock();
    const auto bars = editor ? KQEditorAccessoryBars::controllerOf(*editor) : nullptr;
    // Without a controller the view counts as not visible.
    return bars && bars->accessoryViewVisible(view);
}

void KQEditorQuickStatsAdapter::showAccessoryViewExclusivelyBottom_animated(const AccessoryViewPtr& view, bool animated)
{
    const auto editor = editor_.lock();
    if (const auto bars = editor ? KQEditorAccessoryBars::controllerOf(*editor) : nullptr)
        bars->showAccessoryViewExclusivelyBottom(view, animated);
}

void KQEditorQuickStatsAdapter::removeAccessoryViewBottom_animated(const AccessoryViewPtr& view, bool animated)
{
    const auto editor = editor_.lock();
    if (const auto bars = editor ? KQEditorAccessoryBars::controllerOf(*editor) : nullptr)
        bars->removeAccessoryViewBottom(view, animated);
}
