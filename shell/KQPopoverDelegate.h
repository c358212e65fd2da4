#pragma once

class KQPopoverController;

// The owner of the quick-access popover, told when one of its buttons acts.
class KQPopoverDelegate {
public:
    virtual ~KQPopoverDelegate() = default;
    virtual void popover_didClickButtonForAction(KQPopoverController* popover, unsigned action) = 0;
};
