#pragma once

#include "editor/KQEditorOperationsPerformer.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class KQEditorViewController;
class KQEditorOperation;

// Runs every operation of one editor: readiness, the inverse filed with the
// document window's undo manager, execution, the follow-ups and, for an
// operation that may have broken the level structure, an undoable repair.
// Undo and redo run inverses through here too.
//
// An operation whose execution answers false changed nothing: the proxy
// then answers false as well and files no inverse, follow-up or repair. An
// inverse built before execution is therefore filed only once the
// operation has run.
class KQEditorOperationsProxy : public KQEditorOperationsPerformer,
                                public std::enable_shared_from_this<KQEditorOperationsProxy> {
public:
    static std::shared_ptr<KQEditorOperationsProxy> make(const std::shared_ptr<KQEditorViewController>& editor);

    bool performEditorOperation(const std::shared_ptr<KQEditorOperation>& operation) override;

    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQEditorViewController>& editor) { editor_ = editor; }
    qint64 operationsStackHeight() const { return operationsStackHeight_; }
    bool logEditorOperations() const { return logEditorOperations_; }
    void setLogEditorOperations(bool on) { logEditorOperations_ = on; }
    // Where a change names the positions it touched, the repair after it
    // walks only around them; switched off, every repair walks the whole
    // outline, which is what a local walk must come to.
    bool repairsAroundChanges() const { return repairsAroundChanges_; }
    void setRepairsAroundChanges(bool on) { repairsAroundChanges_ = on; }

private:
    void limitRepair(KQEditorViewController& editor, KQEditorOperation& operation);
    struct PendingUndo;
    bool executeAndRegisterUndoForOperation(KQEditorViewController& editor, KQEditorOperation& operation);
    void editorModeAfteritemsForOperation(KQEditorViewController& editor, KQEditorOperation& operation);
    void validateOutlineAfterOperation(KQEditorViewController& editor, KQEditorOperation& operation);
    PendingUndo prepareUndoForEditorOperation(KQEditorViewController& editor, KQEditorOperation& operation);
    void registerUndo(const PendingUndo& pending);

    bool logEditorOperations_ = false;
    bool repairsAroundChanges_ = true;
    qint64 operationsStackHeight_ = 0;
    // Whether a repair has walked the whole outline since it was loaded:
    // until then nothing says that the outline is in line away from a
    // change, so a repair may not keep to the change's neighbourhood.
    bool wholeOutlineRepaired_ = false;
    std::weak_ptr<KQEditorViewController> editor_;
};
