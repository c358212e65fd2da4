#pragma once

#include "platform/core/base/Geometry.h"

#include <memory>

namespace platform {
class View;
}

// The two stacks of accessory views docked at the top and bottom edges of
// an editor, as the editor and its commands drive them. The views are the
// bars' own kind, made by makeAccessoryView; any other view is ignored.
class KQAccessoryBarsService {
public:
    using ViewPtr = std::shared_ptr<platform::View>;

    // When a view leaves its stack by itself.
    static constexpr unsigned UntilRemoved = 0;
    static constexpr unsigned UntilItemActivation = 1;
    static constexpr unsigned UntilOtherAccessoryViewAppears = 2;

    virtual ~KQAccessoryBarsService() = default;

    // An empty accessory view of the given frame and longevity, not docked.
    virtual ViewPtr makeAccessoryView(platform::Rect frame, unsigned longevity) = 0;

    virtual void addAccessoryViewTop(const ViewPtr& view) = 0;
    virtual void removeAccessoryViewTop(const ViewPtr& view, bool animated) = 0;
    virtual void showAccessoryViewExclusivelyTop(const ViewPtr& view) = 0;
    virtual void addAccessoryViewBottom(const ViewPtr& view, bool animated) = 0;
    virtual void removeAccessoryViewBottom(const ViewPtr& view, bool animated) = 0;
    virtual void showAccessoryViewExclusivelyBottom(const ViewPtr& view, bool animated) = 0;
    // False too for a view whose removal animation still runs.
    virtual bool accessoryViewVisible(const ViewPtr& view) const = 0;

    // The longevity sweeps: when an item becomes active, and before another
    // accessory view is shown.
    virtual void removeAccessoryViewsWithUntilItemActivationLongevity() = 0;
    virtual void removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity() = 0;
};
