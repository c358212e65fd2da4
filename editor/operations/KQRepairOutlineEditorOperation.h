#pragma once

#include "editor/operations/KQEditorOperation.h"

class KQItemViewController;
class KQRestoreOutlineStateOperation;

// "Autocorrect Outline": removes level jumps by moving items up, then
// unfolds folded groups around displayed items that ended up inside them.
// When undoable it notes the level of every item it moves, just before the
// move; those levels are its inverse.
class KQRepairOutlineEditorOperation : public KQEditorOperation {
public:
    KQRepairOutlineEditorOperation();
    QString className() const override { return QStringLiteral("KQRepairOutlineEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Autocorrect Outline"); }

    void repairIndentationInEditor(KQEditorViewController& editor);
    void repairFoldingInEditor(KQEditorViewController& editor);
    // One level up, the item alone: the walk moves the items that follow it.
    void backshiftItem(const std::shared_ptr<KQItemViewController>& item, KQEditorViewController& editor);

private:
    void noteLevelBeforeShift(size_t index, int level);
    // The positions the change before named, clamped to the outline; false
    // when it named none and the whole outline is walked.
    bool stretchToRepair(const KQEditorViewController& editor, size_t& first, size_t& last) const;

    std::shared_ptr<KQRestoreOutlineStateOperation> inverseOp_;
    // The last position the level walk moved, or 0.
    size_t movedTo_ = 0;
};
