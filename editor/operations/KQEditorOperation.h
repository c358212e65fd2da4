#pragma once

#include <QString>
#include <memory>

class KQEditorViewController;

// One structural change of an outline: it carries its parameters, performs
// itself on an editor, names itself for the undo menu and builds the
// operation that undoes it. Only the operations proxy runs it; every flag
// starts off.
class KQEditorOperation : public std::enable_shared_from_this<KQEditorOperation> {
public:
    using Ptr = std::shared_ptr<KQEditorOperation>;

    virtual ~KQEditorOperation() = default;
    virtual QString className() const { return QStringLiteral("KQEditorOperation"); }

    // Performs the change; false when nothing was changed.
    virtual bool executeOn(KQEditorViewController& editor);
    virtual bool readyToExecuteOn(KQEditorViewController& editor);
    // Built from the operation's state at the moment it is asked for.
    virtual Ptr inverseOperation();
    virtual QString actionName() const;

    bool undoable() const { return undoable_; }
    void setUndoable(bool on) { undoable_ = on; }
    bool registerUndoAfterExecutionNotBefore() const { return registerUndoAfter_; }
    void setRegisterUndoAfterExecutionNotBefore(bool on) { registerUndoAfter_ = on; }
    bool disablesCategoryFilter() const { return disablesCategoryFilter_; }
    void setDisablesCategoryFilter(bool on) { disablesCategoryFilter_ = on; }
    bool removesMutlipleSelection() const { return removesMultipleSelection_; }
    void setRemovesMutlipleSelection(bool on) { removesMultipleSelection_ = on; }
    bool skipExecution() const { return skipExecution_; }
    void setSkipExecution(bool on) { skipExecution_ = on; }
    bool resultsReady() const { return resultsReady_; }
    void setResultsReady(bool on) { resultsReady_ = on; }
    bool deactivatesFilter() const { return deactivatesFilter_; }
    void setDeactivatesFilter(bool on) { deactivatesFilter_ = on; }
    bool mightInvalidateOutline() const { return mightInvalidateOutline_; }
    void setMightInvalidateOutline(bool on) { mightInvalidateOutline_ = on; }
    // The outline positions, first to last, that the change may have left
    // out of line, where the change knows them; -1 where it doesn't. Levels
    // change without the lists hearing of it, so only the change can tell.
    qint64 firstPositionToRepair() const { return firstPositionToRepair_; }
    qint64 lastPositionToRepair() const { return lastPositionToRepair_; }
    void setPositionsToRepair(qint64 first, qint64 last)
    {
        firstPositionToRepair_ = first;
        lastPositionToRepair_ = last;
    }

private:
    bool undoable_ = false;
    bool registerUndoAfter_ = false;
    bool disablesCategoryFilter_ = false;
    bool removesMultipleSelection_ = false;
    bool skipExecution_ = false;
    bool resultsReady_ = false;
    bool deactivatesFilter_ = false;
    bool mightInvalidateOutline_ = false;
    qint64 firstPositionToRepair_ = -1;
    qint64 lastPositionToRepair_ = -1;
};

using KQEditorOperationPtr = KQEditorOperation::Ptr;
