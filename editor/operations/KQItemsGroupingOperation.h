#pragma once

#include "editor/operations/KQMultiItemEditorOperation.h"

#include <memory>

class KQSequenceEditorOperation;

// Puts the items under a new empty parent: adds it before the first item,
// at that item's level, then indents every item by one. A refused indent
// stops there; the inverse then undoes exactly what was done.
class KQItemsGroupingOperation : public KQMultiItemEditorOperation {
public:
    KQItemsGroupingOperation();
    QString className() const override { return QStringLiteral("KQItemsGroupingOperation"); }
    bool readyToExecuteOn(KQEditorViewController& editor) override;
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Group items"); }

    const std::shared_ptr<KQSequenceEditorOperation>& sequenceOp() const { return sequenceOp_; }

private:
    std::shared_ptr<KQSequenceEditorOperation> sequenceOp_;
};
