#pragma once

// The interface file "KQProductWindowController": the product window and
// its step views (title, outline style, the getting-started steps, the
// marker notice, the keyboard-shortcuts list and the what's-new view), every
// outlet connected to the owning controller.
class KQProductWindowInterfaceFile {
public:
    static constexpr double Width = 640;
    static constexpr double Height = 420;

    static void registerProductWindow();
    KQProductWindowInterfaceFile() = delete;
};
