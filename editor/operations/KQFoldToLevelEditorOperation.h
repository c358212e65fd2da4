#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <QtGlobal>
#include <memory>
#include <vector>

class KQRestoreOutlineStateOperation;

// Folds the whole outline down to a level, or unfolds everything. Undone
// by a one-bit-per-item snapshot of every fold flag, taken only when the
// operation is undoable.
class KQFoldToLevelEditorOperation : public KQEditorOperation {
public:
    KQFoldToLevelEditorOperation();
    QString className() const override { return QStringLiteral("KQFoldToLevelEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Fold to Level"); }

    // With folded, each item's fold flag as found is put there as the
    // walk passes it.
    void foldToLayerInEditor(KQEditorViewController& editor, std::vector<bool>* folded = nullptr);
    void unfoldEverythingInEditor(KQEditorViewController& editor, std::vector<bool>* folded = nullptr);

    bool unfoldEverything() const { return unfoldEverything_; }
    void setUnfoldEverything(bool on) { unfoldEverything_ = on; }
    quint64 level() const { return level_; }
    void setLevel(quint64 level) { level_ = level; }

private:
    void foldInOneWalk(KQEditorViewController& editor, qint64 limit, bool unfoldAll, std::vector<bool>* folded);

    std::shared_ptr<KQRestoreOutlineStateOperation> restoreFoldingOp_;
    bool unfoldEverything_ = false;
    quint64 level_ = 0;
};
