#pragma once

namespace platform {

// Process-wide state (registries, shared panels, counters) that one test must
// not hand on to the next. Each owner registers, from its own source file, a
// hook that brings its state back to what a fresh process has; the shared test
// main runs them all before every test. Hooks run in no particular order, so
// none may rely on another. The application never runs them.
class TestReset {
public:
    using Hook = void (*)();
    // Answers true, so an owner can register while initialising a constant.
    static bool add(Hook hook);
    static void runAll();

    TestReset() = delete;
};

}  // namespace platform
