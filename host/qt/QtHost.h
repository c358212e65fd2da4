#pragma once

#include <functional>

namespace platform {
class Window;
}

namespace host {

class HostWindow;

// Starting and stopping the desktop host. start() needs a QApplication; it
// publishes the screens, installs the real clock with the nested-run driver
// and the pump that serves the run loop from Qt's event loop, mirrors every
// platform window that shows as a desktop window, and installs the bridges.
class QtHost {
public:
    struct Options {
        // Tests of painting and input may keep the virtual clock.
        bool realClock = true;
    };

    static void start();
    static void start(const Options& options);
    static void stop();
    static bool isStarted();

    // Qt's event loop until the application terminates; its exit code.
    static int exec();
    // Spins Qt's event loop until the condition holds or the time (ms)
    // runs out; answers the condition. Failures thrown by platform code in
    // the loop come out here.
    static bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs);

    static HostWindow* hostWindowFor(const platform::Window* window);
    static HostWindow* hostWindowForNumber(long windowNumber);
};

}  // namespace host
