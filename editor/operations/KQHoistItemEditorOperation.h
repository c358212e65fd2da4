#pragma once

#include "editor/operations/KQItemEditorOperation.h"

class KQRestoreOutlineStateOperation;

// Shows one item group alone, or ends that: everything outside the group is
// filtered away, the item's hoist button says how to leave, and the outline
// title is dimmed. Undo of hoisting lives with the editor's commands; the
// operation itself runs without undo unless a caller asks for it.
class KQHoistItemEditorOperation : public KQItemEditorOperation {
public:
    KQHoistItemEditorOperation();
    QString className() const override { return QStringLiteral("KQHoistItemEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override;

    void hoistItemInEditor(KQEditorViewController& editor);
    void unhoistEditor(KQEditorViewController& editor);

    // Whether the item's group may be hoisted: it has subitems, is not
    // hoisted already, and a first item only when something follows its
    // group.
    static bool hoistingItemAllowed_inEditor(const ItemPtr& item, const KQEditorViewController& editor);
    // A consistency test of the editor's hoisting state.
    static bool checkHoistingValidInEditor(const KQEditorViewController& editor);

    bool unhoist() const { return unhoist_; }
    void setUnhoist(bool unhoist) { unhoist_ = unhoist; }
    bool unfoldHoistedGroup() const { return unfoldHoistedGroup_; }
    void setUnfoldHoistedGroup(bool unfold) { unfoldHoistedGroup_ = unfold; }
    const ItemPtr& previousHoistedItem() const { return previousHoistedItem_; }
    void setPreviousHoistedItem(const ItemPtr& item) { previousHoistedItem_ = item; }
    // The folding of the whole outline before a hoist unfolded its group.
    const std::shared_ptr<KQRestoreOutlineStateOperation>& restoreFoldingOp() const { return restoreFoldingOp_; }

private:
    bool unhoist_ = false;
    bool unfoldHoistedGroup_ = false;
    ItemPtr previousHoistedItem_;
    std::shared_ptr<KQRestoreOutlineStateOperation> restoreFoldingOp_;
};
