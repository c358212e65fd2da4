#pragma once

// Told when the user is done with the theme selector; the selector is still
// there to ask for the chosen theme (selectedThemeDict).
class KQThemeSelectorViewControllerDelegate {
public:
    virtual ~KQThemeSelectorViewControllerDelegate() = default;
    virtual void themeSelectorViewDidFinish() = 0;
};
