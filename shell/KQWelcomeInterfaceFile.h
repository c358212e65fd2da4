#pragma once

// The interface file "KQWelcomeViewController": a morning and an evening
// view, each with a picture and a greeting.
class KQWelcomeInterfaceFile {
public:
    static constexpr double Width = 420;
    static constexpr double Height = 260;

    static void registerWelcomeView();
    KQWelcomeInterfaceFile() = delete;
};
