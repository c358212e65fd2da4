/*
 * Keeps a list of key combinations with their handlers, in step with a desktop binder that can be
 * set, replaced or removed later. Registering stores an entry and asks the binder, if there is
 * one, to grant it; a refusal only leaves the entry marked as not bound. A press looks the
 * combination up in the same list, bound or not, and passes its handler to the main run loop.
 */
#include "platform/ui/workspace/HotKeyRegistry.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/RunLoop.h"

#include <algorithm>

namespace platform {

HotKeyRegistry& HotKeyRegistry::shared()
{
    static HotKeyRegistry* registry = new HotKeyRegistry();
    return *registry;
}

HotKeyRegistry::HotKeyRef HotKeyRegistry::registerEventHotKey(unsigned keyCode, unsigned modifiers,
                                                              EventHotKeyID id, Handler handler)
{
    if (!handler || find(keyCode, modifiers))
        return 0;
    // References count up from 1, so 0 stays free to mean failure.
    Registration r{nextRef_++, keyCode, modifiers, id, std::move(handler), false};
    if (binder_)
        r.bound = binder_->bindHotKey(keyCode, modifiers);
    registrations_.push_back(std::move(r));
    return registrations_.back().ref;
}

bool HotKeyRegistry::unregisterEventHotKey(HotKeyRef ref)
{
    const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                                 [ref](const Registration& r) { return r.ref == ref; });
    if (it == registrations_.end())
        return false;
    // Only a granted combination is given back, and before the erase, which destroys the entry
    // read here.
    if (binder_ && it->bound)
        binder_->unbindHotKey(it->keyCode, it->modifiers);
    registrations_.erase(it);
    return true;
}

bool HotKeyRegistry::isRegistered(unsigned keyCode, unsigned modifiers) const
{
    return find(keyCode, modifiers) != nullptr;
}

bool HotKeyRegistry::isBound(HotKeyRef ref) const
{
    for (const Registration& r : registrations_) {
        if (r.ref == ref)
            return r.bound;
    }
    return false;
}

void HotKeyRegistry::setBinder(std::shared_ptr<HotKeyBinder> binder)
{
    // The old binder gives up its grants before the new one asks for the same combinations. A null
    // binder leaves the entries registered but unbound.
    if (binder_) {
        for (Registration& r : registrations_) {
            if (r.bound)
                binder_->unbindHotKey(r.keyCode, r.modifiers);
            r.bound = false;
        }
    }
    binder_ = std::move(binder);
    if (binder_) {
        for (Registration& r : registrations_)
            r.bound = binder_->bindHotKey(r.keyCode, r.modifiers);
    }
}

bool HotKeyRegistry::press(unsigned keyCode, unsigned modifiers)
{
    const Registration* r = find(keyCode, modifiers);
    if (!r)
        return false;
    // The handler is copied: it may unregister its own hot key while running.
    Handler handler = r->handler;
    const EventHotKeyID id = r->id;
    RunLoop::main().deliverInput([handler, id] { handler(id); });
    return true;
}

void HotKeyRegistry::resetForTesting()
{
    registrations_.clear();
    binder_.reset();
    nextRef_ = 1;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { HotKeyRegistry::shared().resetForTesting(); });
}  // namespace

const HotKeyRegistry::Registration* HotKeyRegistry::find(unsigned keyCode, unsigned modifiers) const
{
    for (const Registration& r : registrations_) {
        // Both must be equal: a key registered with modifiers 0x900 is not found by a press with
        // 0x100.
        if (r.keyCode == keyCode && r.modifiers == modifiers)
            return &r;
    }
    return nullptr;
}

}  // namespace platform
