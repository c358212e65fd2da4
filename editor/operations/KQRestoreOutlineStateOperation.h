#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <QHash>
#include <QtGlobal>
#include <vector>

// A snapshot of every item's fold state or level, and the operation that
// puts it back. Snapshots are compact: one bit per item for folding, one
// byte per item for levels (a level of 255 or more goes to a side table).
// A snapshot whose count no longer matches the outline restores nothing.
class KQRestoreOutlineStateOperation : public KQEditorOperation {
public:
    enum RestoreMode : quint64 { Folding = 0, Levels = 1 };

    KQRestoreOutlineStateOperation();
    QString className() const override { return QStringLiteral("KQRestoreOutlineStateOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override { return inverseOp_; }
    QString actionName() const override;

    void fetchFoldingFromEditor(const KQEditorViewController& editor);
    void fetchLevelsFromEditor(const KQEditorViewController& editor);
    bool restoreOutlineInEditor(KQEditorViewController& editor);
    bool restoreFoldingAtIndex(size_t index, KQEditorViewController& editor);
    bool restoreLevelsAtIndex(size_t index, KQEditorViewController& editor);

    quint64 restoreMode() const { return restoreMode_; }
    void setRestoreMode(quint64 mode) { restoreMode_ = mode; }
    // The stored state of one item; the snapshot's count.
    bool foldedStateAt(size_t index) const { return folded_[index]; }
    int levelAt(size_t index) const;
    size_t snapshotCount() const;

private:
    quint64 restoreMode_ = Folding;
    bool hasFolding_ = false;
    bool hasLevels_ = false;
    std::vector<bool> folded_;
    std::vector<quint8> levels_;
    QHash<quint32, int> largeLevels_;
    Ptr inverseOp_;
};
