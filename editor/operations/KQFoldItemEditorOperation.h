#pragma once

#include "editor/operations/KQItemEditorOperation.h"

// Folds or unfolds one group: folding hides all its subitems, unfolding
// shows them again except those inside subgroups that stay folded. Its
// inverse is the opposite fold of the same item.
class KQFoldItemEditorOperation : public KQItemEditorOperation {
public:
    KQFoldItemEditorOperation();
    QString className() const override { return QStringLiteral("KQFoldItemEditorOperation"); }
    // False, changing nothing, for an item that is hidden itself, is not in
    // the outline or is already in the asked state.
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Fold Items"); }

    // Unfolds every folded super item of the item, outermost first, each as
    // an undoable fold of its own, so that the item becomes displayed.
    static void unfoldStructureWithSubitem(KQEditorViewController& editor, const ItemPtr& item);

    bool unfold() const { return unfold_; }
    void setUnfold(bool unfold) { unfold_ = unfold; }

private:
    bool unfold_ = false;
};
