#pragma once

#include <memory>

class KQApplicationDelegate;
class KQMenuHelperController;

namespace platform {
class Menu;
}

// The application's main menu, built from one table. Code finds the entries
// it changes by tag only: the top-level items 3 (window), 5 (categories),
// 6 (checkboxes) and 10 (view) hold the tagged entries the menu controller
// keeps in step; 30 and 31 are development entries the helper removes.
// Entries without a target go along the responder chain to the document.
class KQMainMenu {
public:
    static std::shared_ptr<platform::Menu> make(const std::shared_ptr<KQMenuHelperController>& helper,
                                                const std::shared_ptr<KQApplicationDelegate>& delegate);
    // The recent documents' submenu, rebuilt before it shows.
    static void updateOpenRecentMenu(const std::shared_ptr<platform::Menu>& menu);
};
