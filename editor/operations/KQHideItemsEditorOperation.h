#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class KQItemViewController;

// Hides the items of a range that meet a condition and makes the others
// present again, through the editor's explicitly hidden list. Folding,
// filters and hoisting all go through it. It is not undoable itself: the
// operation that runs it carries the undo.
class KQHideItemsEditorOperation : public KQEditorOperation {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using Condition = std::function<bool(const ItemPtr&)>;

    QString className() const override { return QStringLiteral("KQHideItemsEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    QString actionName() const override { return QStringLiteral("Hide/Show Items"); }

    // Hands a displayed item to the editor; one the editor refuses (it keeps
    // the last displayed item) waits for the second pass.
    void hideItem(const ItemPtr& item, KQEditorViewController& editor);
    void showItem(const ItemPtr& item, KQEditorViewController& editor);

    // Yes hides the item.
    void setHideItemCondition(Condition condition) { condition_ = std::move(condition); }
    bool terminateAfterFirstMatch() const { return terminateAfterFirstMatch_; }
    void setTerminateAfterFirstMatch(bool on) { terminateAfterFirstMatch_ = on; }
    // Without a first item the whole outline is evaluated and a last item
    // is ignored; both ends are included.
    const ItemPtr& firstItemToEvaluate() const { return first_; }
    void setFirstItemToEvaluate(const ItemPtr& item) { first_ = item; }
    const ItemPtr& lastItemToEvaluate() const { return last_; }
    void setLastItemToEvaluate(const ItemPtr& item) { last_ = item; }
    // The number of evaluated items the condition kept present.
    qint64 visibleItemsCountAfterHideOp() const { return visibleCount_; }

private:
    Condition condition_;
    bool terminateAfterFirstMatch_ = false;
    ItemPtr first_;
    ItemPtr last_;
    qint64 visibleCount_ = 0;
    std::vector<ItemPtr> itemsToRetryHiding_;
};
