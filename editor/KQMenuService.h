#pragma once

// The application's menu controller as one editor sees it: made for the
// editor when it is prepared, told to bring the menu bar up to date for the
// editor's document.
class KQMenuService {
public:
    virtual ~KQMenuService() = default;
    virtual void updateMenuBarForDocument() = 0;
};
