#pragma once

class KQEditorAccessoryView;

// Told just before its accessory view leaves a stack.
class KQEditorAccessoryViewDelegate {
public:
    virtual ~KQEditorAccessoryViewDelegate() = default;
    virtual void accessoryViewWillBeRemovedFromDisplay(KQEditorAccessoryView& view) = 0;
};
