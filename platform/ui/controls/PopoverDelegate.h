/*
 * Gives a delegate calls around showing and closing, with defaults that do nothing and allow the
 * close, so it overrides only what it needs.
 */
#pragma once

namespace platform {

class Popover;

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual bool popoverShouldClose(Popover* /*popover*/) { return true; }
    virtual void popoverWillShow(Popover* /*popover*/) {}
    virtual void popoverDidShow(Popover* /*popover*/) {}
    virtual void popoverWillClose(Popover* /*popover*/) {}
    virtual void popoverDidClose(Popover* /*popover*/) {}
};

}  // namespace platform
