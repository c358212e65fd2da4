#pragma once

#include "editor/operations/KQItemEditorOperation.h"

#include <QtGlobal>
#include <vector>

// Puts an existing item (new, pasted or coming back from a deletion) into
// the outline list, at an index or relative to another item. Runs of
// inserts marked first and last share one transaction and one statistics
// batch. An insert that fails inserts nothing, activates nothing and
// reports nothing, but still opens or closes its run's bracket, and its
// inverse does the same for the undone run.
//
// Given several items, one insert puts them all in together: the first
// where and at the level a lone item would go, the others after it in
// their order, at the levels they have. The outline shifts once for them,
// and undoing deletes them as one run. That form is always a run of its own
// (first and last).
class KQInsertItemEditorOperation : public KQItemEditorOperation {
public:
    enum Mode : quint64 {
        InsertManually = 0,
        InsertRelativeAfter = 1,
        InsertRelativeBefore = 2,
        InsertRelativeSubitem = 3,
        InsertRelativeAfterSubitems = 4,
    };

    KQInsertItemEditorOperation();
    QString className() const override { return QStringLiteral("KQInsertItemEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    // A lone insert without an item is not ready; a member of a run is, so
    // that it can keep the run's bracket balanced.
    bool readyToExecuteOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Insert Items"); }

    bool insertManually();
    bool insertRelativeAfter();
    bool insertRelativeBefore();
    bool insertRelativeSubitem();
    bool insertRelativeAfterSubitems();

    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }
    bool makeActive() const { return makeActive_; }
    void setMakeActive(bool on) { makeActive_ = on; }
    bool firstToInsert() const { return firstToInsert_; }
    void setFirstToInsert(bool on) { firstToInsert_ = on; }
    bool lastToInsert() const { return lastToInsert_; }
    void setLastToInsert(bool on) { lastToInsert_ = on; }
    quint64 mode() const { return mode_; }
    void setMode(quint64 mode) { mode_ = mode; }
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }
    qint64 level() const { return level_; }
    void setLevel(qint64 level) { level_ = level; }
    const std::vector<ItemPtr>& items() const { return items_; }
    void setItems(const std::vector<ItemPtr>& items);
    const ItemPtr& relativeItem() const { return relativeItem_; }
    void setRelativeItem(const ItemPtr& item) { relativeItem_ = item; }

private:
    std::weak_ptr<KQEditorViewController> editor_;
    bool makeActive_ = false;
    bool firstToInsert_ = true;
    bool lastToInsert_ = true;
    quint64 mode_ = InsertManually;
    quint64 index_ = 0;
    qint64 level_ = -1;
    ItemPtr relativeItem_;
    // The items going in: the one item, or those of the several-items form.
    std::vector<ItemPtr> members() const;
    // More than one only in the several-items form.
    std::vector<ItemPtr> items_;
    bool inserted_ = false;
    bool bracketOnly_ = false;
};
