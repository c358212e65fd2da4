/*
 * Runs the members in order and counts the successes; the inverse is built from that count, or
 * from the whole list before a run. A weak link lets a run that stops short trim an inverse
 * already handed out.
 */
#include "editor/operations/KQSequenceEditorOperation.h"

#include <algorithm>

bool KQSequenceEditorOperation::executeOn(KQEditorViewController& editor)
{
    ran_ = true;
    executed_ = 0;
    for (const Ptr& operation : operationsSequence_) {
        if (!operation || !operation->executeOn(editor))
            break;
        ++executed_;
    }
    if (executed_ == operationsSequence_.size())
        return true;
    // The inverse lists the members' inverses last to first: those of the
    // members that never ran are its first entries.
    if (auto inverse = handedOutInverse_.lock()) {
        auto& members = inverse->operationsSequence_;
        const size_t skipped = std::min(members.size(), operationsSequence_.size() - executed_);
        members.erase(members.begin(), members.begin() + long(skipped));
    }
    return executed_ > 0;
}

bool KQSequenceEditorOperation::readyToExecuteOn(KQEditorViewController& editor)
{
    // An empty sequence counts as ready; a null member makes it not ready.
    return std::all_of(operationsSequence_.begin(), operationsSequence_.end(),
                       [&](const Ptr& operation) { return operation && operation->readyToExecuteOn(editor); });
}

KQEditorOperation::Ptr KQSequenceEditorOperation::inverseOperation()
{
    auto inverse = std::make_shared<KQSequenceEditorOperation>();
    // With five members and the third failing, executed_ is 2, so the loop visits member 1, then
    // member 0.
    const size_t count = ran_ ? executed_ : operationsSequence_.size();
    for (size_t i = count; i-- > 0;)
        if (auto member = operationsSequence_[i]->inverseOperation())
            inverse->operationsSequence_.push_back(member);
    inverse->name_ = name_;
    inverse->setUndoable(undoable());
    inverse->setRegisterUndoAfterExecutionNotBefore(registerUndoAfterExecutionNotBefore());
    // An inverse asked for after the run already follows executed_, so it needs no trimming.
    if (!ran_)
        handedOutInverse_ = inverse;
    return inverse;
}
