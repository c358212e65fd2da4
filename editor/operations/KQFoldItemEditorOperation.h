#pragma once

#include "editor/operations/KQItemEditorOperation.h"

#include <vector>

// Folds or unfolds one group: folding hides all its subitems, unfolding
// shows them again except those inside subgroups that stay folded. Its
// inverse is the opposite fold of the same item; undoing an unfold hides
// again exactly the subitems that were hidden before it.
class KQFoldItemEditorOperation : public KQItemEditorOperation {
public:
    KQFoldItemEditorOperation();
    QString className() const override { return QStringLiteral("KQFoldItemEditorOperation"); }
    // False, changing nothing, for an item that is hidden itself or is not
    // in the outline.
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Fold Items"); }

    // Unfolds every folded super item of the item, outermost first, each as
    // an undoable fold of its own, so that the item becomes displayed.
    static void unfoldStructureWithSubitem(KQEditorViewController& editor, const ItemPtr& item);

    bool unfold() const { return unfold_; }
    void setUnfold(bool unfold) { unfold_ = unfold; }
    // When set, the exact hidden state of each subitem (none hidden when the
    // count is not the subitems' count).
    const std::vector<bool>& manualSubitemsHiddenStates() const { return manual_; }
    void setManualSubitemsHiddenStates(const std::vector<bool>& states)
    {
        manual_ = states;
        hasManual_ = true;
    }

private:
    using ItemList = std::vector<ItemPtr>;
    // Keeps the subitems' hidden states for the inverse, only for an
    // undoable unfold and only when not every subitem is hidden.
    void prepareUndoIfNecessary(const ItemList& list, size_t first, size_t count);

    bool unfold_ = false;
    bool hasManual_ = false;
    std::vector<bool> manual_;
    bool hasUndoManual_ = false;
    std::vector<bool> undoManual_;
};
