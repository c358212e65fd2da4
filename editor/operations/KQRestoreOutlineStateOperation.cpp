#include "editor/operations/KQRestoreOutlineStateOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQQuickStatsService.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "items/KQItemViewController.h"

#include <algorithm>

namespace {
constexpr int LargeLevel = 255;
}

KQRestoreOutlineStateOperation::KQRestoreOutlineStateOperation()
{
    setRegisterUndoAfterExecutionNotBefore(true);
}

QString KQRestoreOutlineStateOperation::actionName() const
{
    return QStringLiteral("Restore %1").arg(restoreMode_ == Folding ? QStringLiteral("Folding") : QStringLiteral("Levels"));
}

void KQRestoreOutlineStateOperation::fetchFoldingFromEditor(const KQEditorViewController& editor)
{
    const auto& list = editor.outlineList();
    folded_.assign(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i)
        folded_[i] = list[i]->subitemsAreHidden();
    hasFolding_ = true;
}

void KQRestoreOutlineStateOperation::setFolding(std::vector<bool> folded)
{
    folded_ = std::move(folded);
    hasFolding_ = true;
}

void KQRestoreOutlineStateOperation::fetchLevelsFromEditor(const KQEditorViewController& editor)
{
    const auto& list = editor.outlineList();
    onlyChangedLevels_ = false;
    notedLevels_.clear();
    levels_.resize(list.size());
    largeLevels_.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const int level = list[i]->layer();
        if (level >= 0 && level < LargeLevel) {
            levels_[i] = quint8(level);
        } else {
            levels_[i] = quint8(LargeLevel);
            largeLevels_.insert(quint32(i), level);
        }
    }
    hasLevels_ = true;
}

void KQRestoreOutlineStateOperation::beginLevelsOfChangedItems(const KQEditorViewController& editor)
{
    onlyChangedLevels_ = true;
    outlineCount_ = editor.outlineList().size();
    notedLevels_.clear();
    levels_.clear();
    largeLevels_.clear();
    hasLevels_ = true;
}

void KQRestoreOutlineStateOperation::noteLevelAt(size_t index, int level)
{
    if (onlyChangedLevels_ && !notedLevels_.contains(quint32(index)))
        notedLevels_.insert(quint32(index), level);
}

int KQRestoreOutlineStateOperation::levelAt(size_t index) const
{
    if (onlyChangedLevels_) {
        const auto noted = notedLevels_.constFind(quint32(index));
        if (noted != notedLevels_.cend())
            return noted.value();
        // An item the change left alone has no level noted.
        return -1;
    }
    const int level = levels_[index];
    return level == LargeLevel ? largeLevels_.value(quint32(index)) : level;
}

size_t KQRestoreOutlineStateOperation::snapshotCount() const
{
    if (restoreMode_ == Folding)
        return folded_.size();
    return onlyChangedLevels_ ? outlineCount_ : levels_.size();
}

bool KQRestoreOutlineStateOperation::executeOn(KQEditorViewController& editor)
{
    const bool hasSnapshot = restoreMode_ == Folding ? hasFolding_ : hasLevels_;
    if (!hasSnapshot || snapshotCount() != editor.outlineList().size())
        return false;
    if (undoable()) {
        auto inverse = std::make_shared<KQRestoreOutlineStateOperation>();
        inverse->setUndoable(true);
        inverse->setRestoreMode(restoreMode_);
        if (restoreMode_ == Folding) {
            inverse->fetchFoldingFromEditor(editor);
        } else if (onlyChangedLevels_) {
            // The way back touches the same items.
            inverse->beginLevelsOfChangedItems(editor);
            const auto& list = editor.outlineList();
            for (auto noted = notedLevels_.cbegin(); noted != notedLevels_.cend(); ++noted)
                inverse->noteLevelAt(noted.key(), list[noted.key()]->layer());
        } else {
            inverse->fetchLevelsFromEditor(editor);
        }
        inverseOp_ = inverse;
    }
    if (restoreMode_ == Levels && onlyChangedLevels_)
        return restoreNotedLevelsInEditor(editor);
    return restoreOutlineInEditor(editor);
}

bool KQRestoreOutlineStateOperation::restoreNotedLevelsInEditor(KQEditorViewController& editor)
{
    // Levels alone change nothing shown or hidden: no transaction is needed.
    const auto stats = editor.quickStatsController();
    if (stats)
        stats->beginBatchUpdate();
    // In outline order, the way the whole snapshot restores, so the
    // statistics hear of the items in the same order.
    std::vector<quint32> indices(notedLevels_.keyBegin(), notedLevels_.keyEnd());
    std::sort(indices.begin(), indices.end());
    for (quint32 index : indices)
        restoreLevelsAtIndex(index, editor);
    if (stats)
        stats->endBatchUpdate();
    return true;
}

bool KQRestoreOutlineStateOperation::restoreOutlineInEditor(KQEditorViewController& editor)
{
    const auto stats = editor.quickStatsController();
    if (stats)
        stats->beginBatchUpdate();
    bool restored = true;
    // Every fold below hides and shows inside this one transaction, so the
    // whole outline is compared once, not once per changed group.
    editor.beginEditingOutlineOrder();
    if (restoreMode_ == Folding && canRestoreFoldingInOneWalk(editor)) {
        restoreFoldingInOneWalk(editor);
    } else {
        for (size_t i = 0; restored && i < editor.outlineList().size(); ++i)
            restored = restoreMode_ == Folding ? restoreFoldingAtIndex(i, editor) : restoreLevelsAtIndex(i, editor);
    }
    editor.endEditingOutlineOrder();
    if (stats)
        stats->endBatchUpdate();
    return restored;
}

bool KQRestoreOutlineStateOperation::canRestoreFoldingInOneWalk(const KQEditorViewController& editor)
{
    // Each fold of the item by item restore turns the category filter off
    // once it has run, which shows items in the middle of the walk; and
    // without operations nothing is folded at all. Both keep the walk
    // item by item.
    return editor.operationsProxy() && !editor.categoryFilterActive();
}

void KQRestoreOutlineStateOperation::restoreFoldingInOneWalk(KQEditorViewController& editor)
{
    // The same outcome as folding and unfolding each changed group in
    // outline order (restoreFoldingAtIndex), found in one walk: in a long
    // outline every visit of an item is a trip to memory, and a fold of its
    // own for each group would visit a nested item once per group around it.
    //
    // A group folded or unfolded in that order covers its subitems; an
    // item ends up as the innermost such group around it leaves it. A fold
    // hides every subitem; an unfold shows a subitem unless it lies inside a
    // subgroup folded when the unfold ran — flags of items after a group are
    // still the found ones then. A group that is itself hidden by then only
    // takes its flag.
    struct ChangedGroup {
        int level;
        bool fold;
        // While unfolding: the level of the outermost folded subgroup whose
        // subitems are being walked, or -1.
        int keepHiddenBelow;
    };
    const auto& list = editor.outlineList();
    const size_t count = list.size();
    std::vector<ChangedGroup> around;
    std::vector<size_t> toShow;
    std::vector<size_t> toHide;
    std::vector<size_t> toRedraw;
    for (size_t i = 0; i < count; ++i) {
        const auto& item = list[i];
        const int level = item->layer();
        while (!around.empty() && around.back().level >= level)
            around.pop_back();
        const bool foldedNow = item->subitemsAreHidden();
        bool hidden = item->itemIsHidden();
        if (!around.empty()) {
            // Only the innermost group decides. An outer unfold would have
            // noted the folded subgroups inside an inner changed group too,
            // but past the inner group's subitems the level falls back to
            // the inner group's and that note ends there anyway.
            ChangedGroup& group = around.back();
            const bool hiddenByGroup =
                group.fold || (group.keepHiddenBelow >= 0 && level > group.keepHiddenBelow);
            if (!hiddenByGroup)
                group.keepHiddenBelow = foldedNow ? level : -1;
            if (hiddenByGroup != hidden)
                (hiddenByGroup ? toHide : toShow).push_back(i);
            hidden = hiddenByGroup;
        }
        const bool wanted = folded_[i];
        if (foldedNow == wanted)
            continue;
        item->setSubitemsAreHidden(wanted);
        if (hidden)
            continue;
        around.push_back({level, wanted, -1});
        toRedraw.push_back(i);
    }
    // Every changed group stays shown, so no hide below can be refused for
    // leaving nothing shown.
    for (size_t i : toShow)
        editor.makeItemPresent(list[i]);
    for (size_t i : toHide)
        editor.hideItem(list[i]);
    for (size_t i : toRedraw)
        list[i]->redrawItem();
    if (!toRedraw.empty())
        editor.removeMultipleSelection();
}

bool KQRestoreOutlineStateOperation::restoreFoldingAtIndex(size_t index, KQEditorViewController& editor)
{
    const auto& item = editor.outlineList()[index];
    if (item->subitemsAreHidden() == folded_[index])
        return true;
    // A subgroup inside a group folded just before is hidden itself; only
    // its flag is put back, the way folding it would if it were shown.
    if (item->itemIsHidden()) {
        item->setSubitemsAreHidden(folded_[index]);
        return true;
    }
    auto fold = std::make_shared<KQFoldItemEditorOperation>();
    fold->setItem(item);
    fold->setUnfold(!folded_[index]);
    return editor.performEditorOperation(fold);
}

bool KQRestoreOutlineStateOperation::restoreLevelsAtIndex(size_t index, KQEditorViewController& editor)
{
    const auto& item = editor.outlineList()[index];
    const int level = levelAt(index);
    if (item->layer() == level)
        return true;
    // Level by level the shifts would end at the same level; the item is
    // set there at once, without carrying a folded group along, because
    // every subitem has its own stored level.
    item->setLayerIndexAndRedrawForLayer_animated(level, false);
    if (auto stats = editor.quickStatsController())
        stats->updateLayersWithChangeHint({item});
    return true;
}
