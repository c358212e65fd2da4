#pragma once

#include "editor/operations/KQItemEditorOperation.h"

#include <QtGlobal>
#include <memory>

// Moves one item to an index of the outline list, or before or after
// another item as the user sees the outline: hidden items and whole groups
// are passed over. Runs of moves marked first and last share one
// outline-order transaction; between them each member numbers the item it
// moved, and the next finds its own item searching from its stored index.
class KQMoveItemEditorOperation : public KQItemEditorOperation {
public:
    // The outline positions a run of moves has disturbed so far, first to
    // last, shared by its members so that the last one can hand the whole
    // stretch to the repair that follows it.
    struct Run {
        qint64 first = -1;
        qint64 last = -1;
    };

    KQMoveItemEditorOperation();
    QString className() const override { return QStringLiteral("KQMoveItemEditorOperation"); }
    bool readyToExecuteOn(KQEditorViewController& editor) override;
    bool executeOn(KQEditorViewController& editor) override;
    // Asked before execution, after readiness: an index move back to where
    // the item is now.
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Move Items"); }

    bool moveItemBasedOnDestinationIndexInEditor(KQEditorViewController& editor);
    bool moveItemRelativeInEditor(KQEditorViewController& editor);
    void updateItemIndicesChangedInEditor(KQEditorViewController& editor);

    bool moveRelativeBefore() const { return moveRelativeBefore_; }
    void setMoveRelativeBefore(bool on) { moveRelativeBefore_ = on; }
    bool skipHiddenItemsInRelativeMode() const { return skipHiddenItemsInRelativeMode_; }
    void setSkipHiddenItemsInRelativeMode(bool on) { skipHiddenItemsInRelativeMode_ = on; }
    bool animated() const { return animated_; }
    void setAnimated(bool on) { animated_ = on; }
    bool firstToMove() const { return firstToMove_; }
    void setFirstToMove(bool on) { firstToMove_ = on; }
    bool lastToMove() const { return lastToMove_; }
    void setLastToMove(bool on) { lastToMove_ = on; }
    qint64 manuallySetOriginIndex() const { return manuallySetOriginIndex_; }
    void setManuallySetOriginIndex(qint64 index) { manuallySetOriginIndex_ = index; }
    qint64 destinationIndex() const { return destinationIndex_; }
    void setDestinationIndex(qint64 index) { destinationIndex_ = index; }
    const ItemPtr& relativeItem() const { return relativeItem_; }
    void setRelativeItem(const ItemPtr& item) { relativeItem_ = item; }
    const std::shared_ptr<Run>& run() const { return run_; }
    void setRun(const std::shared_ptr<Run>& run) { run_ = run; }

private:
    ItemPtr adjustedTarget(KQEditorViewController& editor) const;
    void moveTo(KQEditorViewController& editor, long from, long to);
    void namePositionsToRepair();

    bool moveRelativeBefore_ = false;
    bool skipHiddenItemsInRelativeMode_ = true;
    bool animated_ = false;
    bool firstToMove_ = true;
    bool lastToMove_ = true;
    qint64 manuallySetOriginIndex_ = -1;
    qint64 destinationIndex_ = -1;
    ItemPtr relativeItem_;
    // Where readiness found the item, for the inverse; -1 until asked.
    long foundPosition_ = -1;
    // Where the item stood before it moved.
    long originPosition_ = -1;
    // The stretch this move itself disturbed, -1 while it moved nothing.
    qint64 movedFirst_ = -1;
    qint64 movedLast_ = -1;
    std::shared_ptr<Run> run_;
};
