#pragma once

// The interface file "KQWhatsNewWindowController": five bubbles with what
// is new, a closing text and a button that closes the window.
class KQWhatsNewInterfaceFile {
public:
    static constexpr double Width = 600;
    static constexpr double Height = 440;

    static void registerWhatsNewWindow();
    KQWhatsNewInterfaceFile() = delete;
};
