#pragma once

#include <QString>
#include <memory>

namespace platform {

class TouchBar;
class TouchBarItem;

// Makes the items a Touch Bar lists by identifier; null for one it does not know.
class TouchBarDelegate {
public:
    virtual ~TouchBarDelegate() = default;
    virtual std::shared_ptr<TouchBarItem> touchBar_makeItemForIdentifier(TouchBar* /*touchBar*/,
                                                                          const QString& /*identifier*/)
    {
        return nullptr;
    }
};

}  // namespace platform
