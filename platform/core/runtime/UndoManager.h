#pragma once

#include "platform/core/base/Object.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// The undo manager (NSUndoManager), grouping by event.
//
// - An entry holds its target weakly (a gone target makes it do nothing) and
//   its argument strongly (inverse operations keep what they need alive).
// - The first registration of a top-level event opens a group that the end of
//   that event closes; runs nested inside the event do not close it.
//   beginUndoGrouping/endUndoGrouping nest inside it; outside any event an
//   explicit outermost group is a step of its own. Registrations outside any
//   event and group collect until the run loop's next pass ends (endEvent).
// - undo() closes an open event group, then runs the top group's entries in
//   reverse; registrations made meanwhile form one redo group, named by the
//   last setActionName during the undo, else after the undone group. redo()
//   mirrors it. A registration outside undo/redo clears the redo stack. A
//   group that ends empty is dropped.
// - currentActionName() is the name of the group being recorded ("" when none
//   is open or it has no name yet); undoActionName()/redoActionName() name the
//   tops of the two stacks.
class UndoManager : public Object {
public:
    // Identifies a registration, for typing coalescing (isLastUndoEntry).
    using EntryId = quint64;

    // Posted on the default centre with the undo manager as object.
    static const QString DidCloseUndoGroupNotification;  // a non-empty group was recorded
    static const QString WillUndoChangeNotification;
    static const QString DidUndoChangeNotification;
    static const QString WillRedoChangeNotification;
    static const QString DidRedoChangeNotification;

    UndoManager();
    ~UndoManager() override;
    QString className() const override { return QStringLiteral("NSUndoManager"); }

    // action(T&) runs on undo while the target lives. A null target registers nothing.
    template <typename T, typename F>
    EntryId registerUndo(const std::shared_ptr<T>& target, F action)
    {
        if (!target)
            return 0;
        return registerEntry(addressOf(target.get()),
                             [weak = std::weak_ptr<T>(target), action = std::move(action)]() mutable {
                                 if (auto strong = weak.lock())
                                     action(*strong);
                             });
    }
    // action(T&, A&): the argument (move-only kinds too) is held strongly
    // until the entry is undone, redone or discarded.
    template <typename T, typename A, typename F>
    EntryId registerUndo(const std::shared_ptr<T>& target, A argument, F action)
    {
        if (!target)
            return 0;
        return registerEntry(addressOf(target.get()),
                             [weak = std::weak_ptr<T>(target), argument = std::make_shared<A>(std::move(argument)),
                              action = std::move(action)]() mutable {
                                 if (auto strong = weak.lock())
                                     action(*strong, *argument);
                             });
    }

    void setActionName(const QString& name);
    QString currentActionName() const;
    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo" / "Undo <name>", "Redo" / "Redo <name>".
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    bool isUndoing() const;
    bool isRedoing() const;

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const;

    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    void removeAllActions();
    template <typename T>
    void removeAllActionsWithTarget(const T* target)
    {
        removeEntriesWithAddress(addressOf(target));
    }

    // Typing coalescing: true while the entry is still the last one recorded
    // (nothing registered, undone or redone since), so the text view may
    // extend the record that entry holds instead of registering a new one.
    bool isLastUndoEntry(EntryId id) const;

    // Closes the event group; the run loop calls it at the end of each
    // top-level event and pass.
    void endEventGroup();

private:
    template <typename T>
    static const void* addressOf(const T* p)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return p ? dynamic_cast<const void*>(p) : nullptr;
        else
            return static_cast<const void*>(p);
    }
    EntryId registerEntry(const void* targetAddress, std::function<void()> action);
    void removeEntriesWithAddress(const void* targetAddress);

    struct State;
    std::shared_ptr<State> d_;
};

}  // namespace platform
