#pragma once

class KQEditorAccessoryViewsController;

// Told when a removal leaves a stack empty.
class KQEditorAccessoryViewsControllerDelegate {
public:
    virtual ~KQEditorAccessoryViewsControllerDelegate() = default;
    virtual void accessoryViewControllerDidRemoveLastTopView(KQEditorAccessoryViewsController& controller) = 0;
    virtual void accessoryViewControllerDidRemoveLastBottomView(KQEditorAccessoryViewsController& controller) = 0;
};
