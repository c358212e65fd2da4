/*
 * Stores the item an operation works on; it is null until setItem, and the shared ownership keeps
 * the item alive while an operation names it.
 */
#pragma once

#include "editor/operations/KQEditorOperation.h"

class KQItemViewController;

// An operation on one item, held strongly.
class KQItemEditorOperation : public KQEditorOperation {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    QString className() const override { return QStringLiteral("KQItemEditorOperation"); }
    const ItemPtr& item() const { return item_; }
    void setItem(const ItemPtr& item) { item_ = item; }

private:
    ItemPtr item_;
};
