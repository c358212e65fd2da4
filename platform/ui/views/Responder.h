#pragma once

#include "platform/core/base/Object.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/ValidatedUserInterfaceItem.h"

#include <QString>
#include <memory>

namespace platform {

class Event;
class MenuItem;
class UndoManager;

// Base of everything in the responder chain. Event methods pass the event on
// to the next responder unless a subclass handles it; actions are found by
// selector name in the class's action table.
class Responder : public Object {
public:
    QString className() const override { return QStringLiteral("NSResponder"); }

    virtual std::shared_ptr<Responder> nextResponder() const { return nextResponder_.lock(); }
    virtual void setNextResponder(const std::shared_ptr<Responder>& responder) { nextResponder_ = responder; }

    // First-responder protocol.
    virtual bool acceptsFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    // Events; the defaults hand them to the next responder.
    virtual void mouseDown(const Event& event);
    virtual void mouseUp(const Event& event);
    virtual void mouseDragged(const Event& event);
    virtual void mouseMoved(const Event& event);
    virtual void mouseEntered(const Event& event);
    virtual void mouseExited(const Event& event);
    virtual void rightMouseDown(const Event& event);
    virtual void rightMouseUp(const Event& event);
    virtual void rightMouseDragged(const Event& event);
    virtual void otherMouseDown(const Event& event);
    virtual void otherMouseUp(const Event& event);
    virtual void scrollWheel(const Event& event);
    virtual void magnifyWithEvent(const Event& event);
    virtual void keyDown(const Event& event);
    virtual void keyUp(const Event& event);
    virtual void flagsChanged(const Event& event);

    // Actions by selector name.
    bool respondsToAction(const QString& selector) const { return actionTable().contains(selector); }
    // Runs the action when this responder's table has it; answers whether it did.
    bool performAction(const QString& selector, const ObjectPtr& sender);
    // performAction here or further along the chain.
    virtual bool tryToPerform(const QString& selector, const ObjectPtr& sender);

    // Sent once an interface file that created this object (or has it as
    // owner) has connected all its outlets.
    virtual void awakeFromNib() {}

    // Validation hooks asked before a menu item or control enables itself.
    virtual bool validateMenuItem(MenuItem* /*item*/) { return true; }
    virtual bool validateUserInterfaceItem(const ValidatedUserInterfaceItem* /*item*/) { return true; }

    // The undo manager of the chain: the next responder's by default.
    virtual std::shared_ptr<UndoManager> undoManager() const;

    // This class's actions (with the inherited ones); subclasses override.
    virtual const ActionTable& actionTable() const;

private:
    std::weak_ptr<Responder> nextResponder_;
};

using ResponderPtr = std::shared_ptr<Responder>;

}  // namespace platform
