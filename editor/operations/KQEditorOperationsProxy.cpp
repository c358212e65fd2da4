/*
 * Takes an operation from its readiness check to its follow-ups: a repair is first widened or kept
 * local, then the operation executes and its inverse is filed, and after a change the selection
 * and filter are reset as its flags ask and a repair may follow. Operations may perform others
 * while executing, and the repair comes back through performEditorOperation, so that method is
 * re-entrant; operationsStackHeight_ counts the executions in progress. The undo manager's
 * callback enters there too, so an undoable inverse files its own inverse, which gives redo.
 */
#include "editor/operations/KQEditorOperationsProxy.h"

#include "editor/KQEditorViewController.h"
#include "editor/operations/KQEditorOperation.h"
#include "editor/operations/KQLoadEditorOperation.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Window.h"

struct KQEditorOperationsProxy::PendingUndo {
    std::shared_ptr<platform::UndoManager> undoManager;
    std::shared_ptr<KQEditorOperation> inverse;
    QString title;
    // Tells a prepared undo from the empty one left when the inverse is built after execution or
    // not at all.
    bool wanted = false;
};

std::shared_ptr<KQEditorOperationsProxy> KQEditorOperationsProxy::make(
    const std::shared_ptr<KQEditorViewController>& editor)
{
    auto proxy = std::make_shared<KQEditorOperationsProxy>();
    proxy->setEditor(editor);
    return proxy;
}

bool KQEditorOperationsProxy::performEditorOperation(const std::shared_ptr<KQEditorOperation>& operation)
{
    // The editor is held weakly, so an inverse run after the editor is gone does nothing.
    auto editor = editor_.lock();
    if (!editor || !operation)
        return false;
    // Asked before any inverse is built, since readiness may resolve what the operation refers to,
    // as a deletion does with its item.
    if (!operation->readyToExecuteOn(*editor)) {
        if (logEditorOperations_)
            platform::logf(QStringLiteral("Operation %@ was not ready to execute"), operation->actionName());
        return false;
    }
    if (logEditorOperations_) {
        // Nested operations are indented by 8 spaces a level, 16 at height 2. The repair after an
        // outermost operation starts with the height back at 0, so it is logged as an operation of
        // its own.
        if (operationsStackHeight_ == 0)
            platform::logf(QStringLiteral("Performing op.: %@"), operation->actionName());
        else
            platform::log(QString(int(operationsStackHeight_) * 8, QLatin1Char(' ')) + operation->actionName());
    }
    limitRepair(*editor, *operation);
    const bool changed = executeAndRegisterUndoForOperation(*editor, *operation);
    if (changed) {
        editorModeAfteritemsForOperation(*editor, *operation);
        validateOutlineAfterOperation(*editor, *operation);
    }
    if (logEditorOperations_ && operationsStackHeight_ == 0) {
        platform::log(QStringLiteral("done."));
        platform::log(QString());
    }
    return changed;
}

void KQEditorOperationsProxy::limitRepair(KQEditorViewController& editor, KQEditorOperation& operation)
{
    // A load brings an outline that no repair has walked yet, so the next repair must cover it
    // whole.
    if (dynamic_cast<KQLoadEditorOperation*>(&operation)) {
        wholeOutlineRepaired_ = false;
        return;
    }
    if (!dynamic_cast<KQRepairOutlineEditorOperation*>(&operation))
        return;
    // Hoisting and the category filter hide items away from any change, so
    // only a walk over the whole outline sees what a repair has to see.
    const bool local = repairsAroundChanges_ && operation.firstPositionToRepair() >= 0 && wholeOutlineRepaired_ &&
                       !editor.hoistedItem() && !editor.categoryFilterActive();
    // -1 asks for the whole walk. The first item added after a load, say at index 4, hands on
    // positions 4 and 5, but they are dropped here; a later change may keep its pair.
    if (!local) {
        operation.setPositionsToRepair(-1, -1);
        wholeOutlineRepaired_ = true;
    }
}

bool KQEditorOperationsProxy::executeAndRegisterUndoForOperation(KQEditorViewController& editor,
                                                                KQEditorOperation& operation)
{
    ++operationsStackHeight_;
    PendingUndo before;
    // An inverse that needs the old state is built here, but filed only once the operation has
    // changed something.
    if (operation.undoable() && !operation.registerUndoAfterExecutionNotBefore())
        before = prepareUndoForEditorOperation(editor, operation);
    // A skipped execution counts as a change, so its undo and follow-ups still happen.
    bool changed = true;
    if (!operation.skipExecution()) {
        changed = operation.executeOn(editor);
        operation.setResultsReady(true);
    }
    // Nested operations have filed their inverses by now, and undo runs backwards, so the outer
    // inverse runs first. Undoing a deletion of the only item thus puts that item back before the
    // empty one added for it is deleted.
    if (changed) {
        if (before.wanted)
            registerUndo(before);
        else if (operation.undoable() && operation.registerUndoAfterExecutionNotBefore())
            registerUndo(prepareUndoForEditorOperation(editor, operation));
    }
    --operationsStackHeight_;
    return changed;
}

void KQEditorOperationsProxy::editorModeAfteritemsForOperation(KQEditorViewController& editor,
                                                              KQEditorOperation& operation)
{
    if (operation.removesMutlipleSelection())
        editor.removeMultipleSelection();
    if (operation.disablesCategoryFilter())
        editor.disableCategoryFilter();
}

void KQEditorOperationsProxy::validateOutlineAfterOperation(KQEditorViewController&, KQEditorOperation& operation)
{
    if (!operation.mightInvalidateOutline())
        return;
    auto repair = std::make_shared<KQRepairOutlineEditorOperation>();
    repair->setUndoable(true);
    // Passes on what the change knows; limitRepair decides whether the repair may rely on it.
    repair->setPositionsToRepair(operation.firstPositionToRepair(), operation.lastPositionToRepair());
    performEditorOperation(repair);
}

KQEditorOperationsProxy::PendingUndo KQEditorOperationsProxy::prepareUndoForEditorOperation(
    KQEditorViewController& editor, KQEditorOperation& operation)
{
    PendingUndo pending;
    if (!operation.undoable()) {
        platform::log(QStringLiteral("Error: Requested registration of undo for non-undoable operation"));
        return pending;
    }
    // Set even without a window; registerUndo then finds no undo manager and files nothing.
    pending.wanted = true;
    if (auto window = editor.docWindow())
        pending.undoManager = window->undoManager();
    // A repair that follows another operation in the same group leaves the
    // group titled by that operation.
    const QString current = pending.undoManager ? pending.undoManager->currentActionName() : QString();
    if (dynamic_cast<KQRepairOutlineEditorOperation*>(&operation) && !current.isEmpty())
        pending.title = current;
    else
        pending.title = operation.actionName();
    pending.inverse = operation.inverseOperation();
    return pending;
}

void KQEditorOperationsProxy::registerUndo(const PendingUndo& pending)
{
    if (!pending.undoManager)
        return;
    pending.undoManager->registerUndo(shared_from_this(), pending.inverse,
                                      [](KQEditorOperationsProxy& proxy, std::shared_ptr<KQEditorOperation>& inverse) {
                                          // Each inverse runs once; a nil one (a snapshot never taken)
                                          // does nothing.
                                          if (auto operation = std::exchange(inverse, nullptr))
                                              proxy.performEditorOperation(operation);
                                      });
    // An outer operation files after its nested ones, so its title replaces theirs.
    pending.undoManager->setActionName(pending.title);
}
