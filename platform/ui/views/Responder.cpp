/*
 * Default behaviour of the responder chain. An event goes from responder to responder until an
 * override handles it, and is dropped where the chain ends. Actions are looked up by selector in
 * the virtual actionTable(), first here and then along the chain.
 */
#include "platform/ui/views/Responder.h"

#include "platform/ui/views/Event.h"

namespace platform {

#define KQ_FORWARD_EVENT(name)                  \
    void Responder::name(const Event& event)    \
    {                                           \
        if (auto next = nextResponder())        \
            next->name(event);                  \
    }

// In each of these, next is an owning pointer, so the next responder stays alive during the call.
KQ_FORWARD_EVENT(mouseDown)
KQ_FORWARD_EVENT(mouseUp)
KQ_FORWARD_EVENT(mouseDragged)
KQ_FORWARD_EVENT(mouseMoved)
KQ_FORWARD_EVENT(mouseEntered)
KQ_FORWARD_EVENT(mouseExited)
KQ_FORWARD_EVENT(rightMouseDown)
KQ_FORWARD_EVENT(rightMouseUp)
KQ_FORWARD_EVENT(rightMouseDragged)
KQ_FORWARD_EVENT(otherMouseDown)
KQ_FORWARD_EVENT(otherMouseUp)
KQ_FORWARD_EVENT(scrollWheel)
KQ_FORWARD_EVENT(magnifyWithEvent)
KQ_FORWARD_EVENT(keyDown)
KQ_FORWARD_EVENT(keyUp)
KQ_FORWARD_EVENT(flagsChanged)

#undef KQ_FORWARD_EVENT

bool Responder::performAction(const QString& selector, const ObjectPtr& sender)
{
    const ActionTable::Handler* handler = actionTable().find(selector);
    if (!handler)
        return false;
    (*handler)(*this, sender);
    return true;
}

bool Responder::tryToPerform(const QString& selector, const ObjectPtr& sender)
{
    if (performAction(selector, sender))
        return true;
    auto next = nextResponder();
    // The call is virtual, so a responder further on may override how the search continues.
    return next && next->tryToPerform(selector, sender);
}

std::shared_ptr<UndoManager> Responder::undoManager() const
{
    auto next = nextResponder();
    return next ? next->undoManager() : nullptr;
}

const ActionTable& Responder::actionTable() const
{
    // One table shared by the responders that do not override this.
    static const ActionTable table;
    return table;
}

}  // namespace platform
