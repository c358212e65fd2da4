#pragma once

namespace platform {

// The desktop's side of the global hot keys: the host asks the desktop
// (portal, key grab) for each combination and calls HotKeyRegistry::press
// when one fires. Answers whether the desktop granted it.
class HotKeyBinder {
public:
    virtual ~HotKeyBinder() = default;
    virtual bool bindHotKey(unsigned keyCode, unsigned modifiers) = 0;
    virtual void unbindHotKey(unsigned keyCode, unsigned modifiers) = 0;
};

}  // namespace platform
