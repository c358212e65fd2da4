#pragma once

#include "platform/ui/workspace/HotKeyBinder.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Modifier bits of the hot-key registration, with the original values
// (Command-Option is 0x900).
namespace HotKeyModifier {
constexpr unsigned CmdKey = 0x100;
constexpr unsigned ShiftKey = 0x200;
constexpr unsigned OptionKey = 0x800;
constexpr unsigned ControlKey = 0x1000;
}  // namespace HotKeyModifier

// The identifier a registration carries back to its handler: a four-letter
// signature and a number, as in {'htk1', 1}.
struct EventHotKeyID {
    quint32 signature = 0;
    quint32 id = 0;
    friend bool operator==(const EventHotKeyID&, const EventHotKeyID&) = default;
};

// Global hot keys: a key code and modifiers mapped to a handler, whatever
// window (or none) is active. A press runs the handler as one top-level
// input event on the main run loop. Registrations hold even when the
// desktop refuses the binding; then only the rest of the application works.
class HotKeyRegistry {
public:
    using Handler = std::function<void(EventHotKeyID)>;
    using HotKeyRef = quint64;

    static HotKeyRegistry& shared();

    // Answers the registration's reference, or 0 when the combination is
    // already registered (or there is no handler).
    HotKeyRef registerEventHotKey(unsigned keyCode, unsigned modifiers, EventHotKeyID id, Handler handler);
    bool unregisterEventHotKey(HotKeyRef ref);
    bool isRegistered(unsigned keyCode, unsigned modifiers) const;
    // Whether the desktop granted the combination (false with no binder).
    bool isBound(HotKeyRef ref) const;

    // Binds every registration now and later ones as they come.
    void setBinder(std::shared_ptr<HotKeyBinder> binder);

    // The desktop reports a press; false when nothing is registered for it.
    bool press(unsigned keyCode, unsigned modifiers);

    void resetForTesting();

private:
    struct Registration {
        HotKeyRef ref = 0;
        unsigned keyCode = 0;
        unsigned modifiers = 0;
        EventHotKeyID id;
        Handler handler;
        bool bound = false;
    };
    HotKeyRegistry() = default;
    const Registration* find(unsigned keyCode, unsigned modifiers) const;

    std::vector<Registration> registrations_;
    std::shared_ptr<HotKeyBinder> binder_;
    HotKeyRef nextRef_ = 1;
};

}  // namespace platform
