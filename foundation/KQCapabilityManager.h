#pragma once

// Which optional features this build carries. Every answer is fixed when the
// application is built: no preference, stored value or command changes it.
class KQCapabilityManager {
public:
    static constexpr bool displayWelcome() { return false; }
    static constexpr bool themesPossible() { return true; }
    static constexpr bool templatesPossible() { return true; }
    static constexpr bool autoEnumerateNewItems() { return true; }
    static constexpr bool hoistingPossible() { return true; }
    static constexpr bool inlineHashtagsAutoReplace() { return false; }
    static constexpr bool displayStatsDetails() { return false; }
    static constexpr bool moreCategoriesPossible() { return true; }
    static constexpr bool imagesPossible() { return true; }
    static constexpr bool spacerItemsPossible() { return false; }
    static constexpr bool contentLinksPossible() { return false; }
    static constexpr bool displayConnectionsView() { return false; }
    static constexpr bool convertKQ1FilesOnOpen() { return true; }
    static constexpr bool replaceCharactersOnInput() { return false; }
    static constexpr bool hapticFeedbackDragAndDrop() { return false; }

    KQCapabilityManager() = delete;
};
