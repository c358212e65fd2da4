#include "platform/ui/pasteboard/DragDestinationRegistry.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Registration {
    std::weak_ptr<Responder> responder;
    const Responder* key = nullptr;
    QStringList types;
};

std::vector<Registration>& registrations()
{
    static std::vector<Registration> list;
    // Forget responders that have gone.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Registration& r) { return r.responder.expired(); }),
               list.end());
    return list;
}

Registration* find(const Responder* responder)
{
    for (auto& r : registrations())
        if (r.key == responder)
            return &r;
    return nullptr;
}

DraggingDestination* accepting(const Responder* responder, const QStringList& types)
{
    const Registration* r = find(responder);
    if (!r)
        return nullptr;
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
    if (Registration* r = find(responder.get())) {
        for (const QString& t : types)
            if (!r->types.contains(t))
                r->types << t;
        return;
    }
    registrations().push_back(Registration{responder, responder.get(), types});
}

void DragDestinationRegistry::unregisterDraggedTypes(const Responder* responder)
{
    auto& list = registrations();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Registration& r) { return r.key == responder; }),
               list.end());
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
    return accepting(window.get(), types);
}

void DragDestinationRegistry::resetForTesting()
{
    registrations().clear();
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&DragDestinationRegistry::resetForTesting);
}  // namespace

}  // namespace platform
