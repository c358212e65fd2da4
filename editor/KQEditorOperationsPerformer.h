#pragma once

#include <memory>

class KQEditorOperation;

// Where the editor hands every structural change: the operations proxy.
// The editor forwards performEditorOperation to it and answers its result.
class KQEditorOperationsPerformer {
public:
    virtual ~KQEditorOperationsPerformer() = default;
    // False when the operation was not ready and nothing happened.
    virtual bool performEditorOperation(const std::shared_ptr<KQEditorOperation>& operation) = 0;
};
