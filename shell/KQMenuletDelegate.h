#pragma once

#include <QString>

// What the tray icon's view asks its owner: which image to show and what a
// click does.
class KQMenuletDelegate {
public:
    // Click codes of menuletClicked.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 3;
    static constexpr int OtherButton = 4;

    virtual ~KQMenuletDelegate() = default;
    virtual QString activeImageName() const = 0;
    virtual QString inactiveImageName() const = 0;
    virtual bool isActive() const = 0;
    virtual void menuletClicked(int clickCode) = 0;
};
