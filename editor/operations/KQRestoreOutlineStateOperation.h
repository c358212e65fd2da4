#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <QHash>
#include <QtGlobal>
#include <vector>

// A snapshot of every item's fold state or level, and the operation that
// puts it back. Snapshots are compact: one bit per item for folding, one
// byte per item for levels (a level of 255 or more goes to a side table).
// A levels snapshot may instead hold only the levels of the items about to
// change, noted one by one, so that it costs what the change costs.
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
    // A folding snapshot gathered by the caller, one flag per outline item.
    void setFolding(std::vector<bool> folded);
    void fetchLevelsFromEditor(const KQEditorViewController& editor);
    // Starts a snapshot of the levels of chosen items of the editor's
    // outline as it is; noteLevelAt keeps the first level noted per index.
    void beginLevelsOfChangedItems(const KQEditorViewController& editor);
    void noteLevelAt(size_t index, int level);
    bool restoreOutlineInEditor(KQEditorViewController& editor);
    bool restoreFoldingAtIndex(size_t index, KQEditorViewController& editor);
    bool restoreLevelsAtIndex(size_t index, KQEditorViewController& editor);

    quint64 restoreMode() const { return restoreMode_; }
    void setRestoreMode(quint64 mode) { restoreMode_ = mode; }
    // The stored state of one item; the snapshot's count.
    bool foldedStateAt(size_t index) const { return folded_[index]; }
    int levelAt(size_t index) const;
    size_t snapshotCount() const;
    // How many levels a snapshot of changed items holds.
    size_t notedLevelsCount() const { return size_t(notedLevels_.size()); }

private:
    bool restoreNotedLevelsInEditor(KQEditorViewController& editor);
    static bool canRestoreFoldingInOneWalk(const KQEditorViewController& editor);
    void restoreFoldingInOneWalk(KQEditorViewController& editor);

    quint64 restoreMode_ = Folding;
    bool hasFolding_ = false;
    bool hasLevels_ = false;
    std::vector<bool> folded_;
    std::vector<quint8> levels_;
    QHash<quint32, int> largeLevels_;
    bool onlyChangedLevels_ = false;
    size_t outlineCount_ = 0;
    QHash<quint32, int> notedLevels_;
    Ptr inverseOp_;
};
