/*
 * Keeps a table from responder to the dragged types it accepts, and finds the destination for a
 * point in a window. The table is keyed by raw address and holds weak pointers, so it does not
 * keep responders alive. Lookups go through find(), which drops an entry whose responder has gone
 * before it can be used.
 */
#include "platform/ui/pasteboard/DragDestinationRegistry.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <unordered_map>

namespace platform {

namespace {

struct Registration {
    std::weak_ptr<Responder> responder;
    QStringList types;
};

// By responder; an entry whose responder has gone is forgotten when its
// address is next looked up, and all such entries once the table has
// doubled since the last sweep, so every call stays cheap however many
// text views an outline has.
struct Registrations {
    std::unordered_map<const Responder*, Registration> byResponder;
    size_t sizeAfterLastSweep = 0;
};

Registrations& registrations()
{
    static Registrations table;
    return table;
}

Registration* find(const Responder* responder)
{
    auto& table = registrations().byResponder;
    auto it = table.find(responder);
    if (it == table.end())
        return nullptr;
    // A new responder may get the address of one that has gone; without this check it would
    // inherit the old one's types.
    if (it->second.responder.expired()) {
        table.erase(it);
        return nullptr;
    }
    return &it->second;
}

DraggingDestination* accepting(const Responder* responder, const QStringList& types)
{
    const Registration* r = find(responder);
    if (!r)
        return nullptr;
    // One type in common is enough. A registered responder that is not a DraggingDestination gives
    // null from the cast, so destinationAt moves on to its superview.
    for (const QString& t : types)
        if (r->types.contains(t))
            return dynamic_cast<DraggingDestination*>(const_cast<Responder*>(responder));
    return nullptr;
}

}  // namespace

void DragDestinationRegistry::registerForDraggedTypes(const std::shared_ptr<Responder>& responder,
                                                      const QStringList& types)
{
    if (!responder)
        return;
    // Registering again adds the missing types and keeps the earlier ones: "a", then "a" and "b",
    // leaves "a" and "b".
    if (Registration* r = find(responder.get())) {
        for (const QString& t : types)
            if (!r->types.contains(t))
                r->types << t;
        return;
    }
    Registrations& table = registrations();
    // The first sweep comes at 16 entries; if 10 survive it, the next waits for 2 * 10 + 16 = 36.
    if (table.byResponder.size() >= 2 * table.sizeAfterLastSweep + 16) {
        std::erase_if(table.byResponder, [](const auto& entry) { return entry.second.responder.expired(); });
        table.sizeAfterLastSweep = table.byResponder.size();
    }
    table.byResponder[responder.get()] = Registration{responder, types};
}

void DragDestinationRegistry::unregisterDraggedTypes(const Responder* responder)
{
    // Drops all the responder's types at once; an address that is not in the table changes
    // nothing.
    registrations().byResponder.erase(responder);
}

QStringList DragDestinationRegistry::registeredDraggedTypes(const Responder* responder)
{
    const Registration* r = find(responder);
    return r ? r->types : QStringList();
}

DraggingDestination* DragDestinationRegistry::destinationAt(const std::shared_ptr<Window>& window, double x, double y,
                                                            const QStringList& types)
{
    if (!window)
        return nullptr;
    ViewPtr frame = window->frameView();
    ViewPtr hit = frame ? frame->hitTest(Point{x, y}) : nullptr;
    for (View* v = hit.get(); v; v = v->superview().get())
        if (DraggingDestination* d = accepting(v, types))
            return d;
    // Also reached when there is no frame view or the point hits no view, so a registered window
    // can still take the drag.
    return accepting(window.get(), types);
}

void DragDestinationRegistry::resetForTesting()
{
    // A fresh table also sets sizeAfterLastSweep back to 0, so the next sweep is again due at 16
    // entries.
    registrations() = Registrations();
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&DragDestinationRegistry::resetForTesting);
}  // namespace

}  // namespace platform
