#pragma once

#include "platform/core/base/Object.h"

namespace platform {

class Application;

enum class TerminateReply { Cancel = 0, Now = 1, Later = 2 };

// The launch sequence and the application's life, as its delegate hears it.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching(Application* /*app*/) {}
    virtual void applicationDidFinishLaunching(Application* /*app*/) {}
    // Asked at launch when nothing is being opened, and on reopen while no
    // window is visible.
    virtual bool applicationShouldOpenUntitledFile(Application* /*app*/) { return true; }
    // Answer true when the delegate opened the untitled file itself.
    virtual bool applicationOpenUntitledFile(Application* /*app*/) { return false; }
    virtual bool applicationShouldHandleReopen_hasVisibleWindows(Application* /*app*/, bool /*hasVisibleWindows*/)
    {
        return true;
    }
    // Asked each time the dock menu is shown; null for none.
    virtual ObjectPtr applicationDockMenu(Application* /*app*/) { return nullptr; }
    virtual void applicationWillBecomeActive(Application* /*app*/) {}
    virtual void applicationDidBecomeActive(Application* /*app*/) {}
    virtual void applicationWillResignActive(Application* /*app*/) {}
    virtual void applicationDidResignActive(Application* /*app*/) {}
    virtual TerminateReply applicationShouldTerminate(Application* /*app*/) { return TerminateReply::Now; }
    virtual void applicationWillTerminate(Application* /*app*/) {}
};

}  // namespace platform
