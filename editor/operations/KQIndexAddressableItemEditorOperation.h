#pragma once

#include "editor/operations/KQItemEditorOperation.h"

#include <QtGlobal>

// An item operation whose item is named either by the item or by its index
// in the outline list; becoming ready resolves the other half.
class KQIndexAddressableItemEditorOperation : public KQItemEditorOperation {
public:
    QString className() const override { return QStringLiteral("KQIndexAddressableItemEditorOperation"); }
    bool readyToExecuteOn(KQEditorViewController& editor) override { return synchronizeItemReferencesUsingEditor(editor); }
    // False (nothing resolved) for both halves given, for neither, for an
    // index outside the outline list and for an item that is not in it.
    bool synchronizeItemReferencesUsingEditor(KQEditorViewController& editor);

    qint64 itemIndex() const { return itemIndex_; }
    void setItemIndex(qint64 index) { itemIndex_ = index; }

private:
    qint64 itemIndex_ = -1;
};
