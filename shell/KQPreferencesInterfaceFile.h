#pragma once

// The interface file "KQPreferencesWindowController": the preferences
// window with its toolbar, six tabs of controls, colour wells and theme
// previews, every outlet connected to the owning controller.
class KQPreferencesInterfaceFile {
public:
    static void registerPreferencesWindow();
    KQPreferencesInterfaceFile() = delete;
};
