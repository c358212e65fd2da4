#pragma once

#include "editor/operations/KQIndexAddressableItemEditorOperation.h"

#include <vector>

// Removes one item, never leaving the outline empty: deleting the only item
// first adds an empty one after it. Runs of deletes marked first and last
// share one transaction and one statistics batch; a member that cannot be
// resolved changes nothing but still opens or closes its run's bracket, and
// its inverse does the same for the undone run.
class KQDeleteItemEditorOperation : public KQIndexAddressableItemEditorOperation {
public:
    KQDeleteItemEditorOperation();
    // The batch form: one undoable delete per item, in order, marked first
    // and last, with the repair after the last only. Run them one after
    // another in one event, and they form one undo step.
    static std::vector<std::shared_ptr<KQDeleteItemEditorOperation>> runForItems(const std::vector<ItemPtr>& items,
                                                                                 bool activateItem);
    QString className() const override { return QStringLiteral("KQDeleteItemEditorOperation"); }
    bool readyToExecuteOn(KQEditorViewController& editor) override;
    bool executeOn(KQEditorViewController& editor) override;
    Ptr inverseOperation() override;
    QString actionName() const override { return QStringLiteral("Delete Items"); }

    bool activateItem() const { return activateItem_; }
    void setActivateItem(bool on) { activateItem_ = on; }
    bool firstToDelete() const { return firstToDelete_; }
    void setFirstToDelete(bool on) { firstToDelete_ = on; }
    bool lastToDelete() const { return lastToDelete_; }
    void setLastToDelete(bool on) { lastToDelete_ = on; }

private:
    void openBracket(KQEditorViewController& editor) const;
    void closeBracket(KQEditorViewController& editor) const;

    bool activateItem_ = false;
    bool firstToDelete_ = true;
    bool lastToDelete_ = true;
    bool resolved_ = false;
    bool deleted_ = false;
    bool bracketOnly_ = false;
};
