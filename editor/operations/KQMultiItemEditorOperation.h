/*
 * Gives operations derived from it a list of shared item pointers; setItems copies the list, so
 * later changes to the caller's own vector do not reach it.
 */
#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <vector>

class KQItemViewController;

// An operation on a list of items, held strongly.
class KQMultiItemEditorOperation : public KQEditorOperation {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using Items = std::vector<ItemPtr>;

    QString className() const override { return QStringLiteral("KQMultiItemEditorOperation"); }
    const Items& items() const { return items_; }
    void setItems(const Items& items) { items_ = items; }

private:
    Items items_;
};
