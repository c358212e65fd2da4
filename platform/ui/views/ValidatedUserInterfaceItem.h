#pragma once

#include <QString>

namespace platform {

// What validation asks a menu item or control for.
class ValidatedUserInterfaceItem {
public:
    virtual ~ValidatedUserInterfaceItem() = default;
    virtual QString action() const = 0;
    virtual long tag() const = 0;
};

}  // namespace platform
