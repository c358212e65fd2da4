#pragma once

#include "editor/operations/KQEditorOperation.h"

#include <QtGlobal>

class KQItemViewController;

// Creates a new empty item and inserts it through an insert operation,
// continuing an enumeration of the items before it. Undone by a delete of
// the index the new item got.
class KQAddItemEditorOperation : public KQEditorOperation {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    KQAddItemEditorOperation();
    QString className() const override { return QStringLiteral("KQAddItemEditorOperation"); }
    // False, with nothing added, when the insert could not be made.
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Add Item"); }

    bool makeActive() const { return makeActive_; }
    void setMakeActive(bool on) { makeActive_ = on; }
    bool animated() const { return animated_; }
    void setAnimated(bool on) { animated_ = on; }
    quint64 mode() const { return mode_; }
    void setMode(quint64 mode) { mode_ = mode; }
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }
    qint64 level() const { return level_; }
    void setLevel(qint64 level) { level_ = level; }
    const ItemPtr& relativeItem() const { return relativeItem_; }
    void setRelativeItem(const ItemPtr& item) { relativeItem_ = item; }
    const ItemPtr& addedItem() const { return addedItem_; }

private:
    bool makeActive_ = false;
    bool animated_ = false;
    quint64 mode_ = 0;
    quint64 index_ = 0;
    qint64 level_ = -1;
    ItemPtr relativeItem_;
    ItemPtr addedItem_;
};
