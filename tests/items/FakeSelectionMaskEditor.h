#pragma once

#include "items/KQSelectionMaskEditor.h"

#include <QStringList>

// The overlay's editor: answers the selected items it is given and records
// what the overlay tells it.
class FakeSelectionMaskEditor : public KQSelectionMaskEditor {
public:
    std::vector<ItemPtr> selected;
    QStringList calls;

    std::vector<ItemPtr> itemsToWorkOn() const override { return selected; }
    void removeMultipleSelection() override { calls << QStringLiteral("removeMultipleSelection"); }
    void didBeginDraggingItemAnyType() override { calls << QStringLiteral("didBeginDraggingItemAnyType"); }
};
