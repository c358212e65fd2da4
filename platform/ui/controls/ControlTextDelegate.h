#pragma once

namespace platform {

class Control;

// What an editable text field tells its delegate; the sender is the field.
class ControlTextDelegate {
public:
    virtual ~ControlTextDelegate() = default;
    virtual void controlTextDidBeginEditing(Control* /*sender*/) {}
    virtual void controlTextDidChange(Control* /*sender*/) {}
    virtual void controlTextDidEndEditing(Control* /*sender*/) {}
};

}  // namespace platform
