#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <vector>

// A list of operations run as one, directly (not through the proxy), so
// only the sequence's own flags count. When a member fails the sequence
// stops there; it then answers true when earlier members changed the
// outline, and its inverse (also one asked for before it ran) holds only
// the inverses of the members that ran, so undo returns exactly to the
// state before it.
class KQSequenceEditorOperation : public KQEditorOperation {
public:
    QString className() const override { return QStringLiteral("KQSequenceEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    bool readyToExecuteOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return name_; }

    const std::vector<Ptr>& operationsSequence() const { return operationsSequence_; }
    void setOperationsSequence(const std::vector<Ptr>& operations) { operationsSequence_ = operations; }
    void addOperation(const Ptr& operation) { operationsSequence_.push_back(operation); }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    // How many members ran before the sequence stopped (all when none failed).
    size_t executedCount() const { return executed_; }

private:
    std::vector<Ptr> operationsSequence_;
    QString name_;
    size_t executed_ = 0;
    bool ran_ = false;
    // The inverse handed out before execution, trimmed when a member fails.
    std::weak_ptr<KQSequenceEditorOperation> handedOutInverse_;
};
