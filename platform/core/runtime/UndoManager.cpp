#include "platform/core/runtime/UndoManager.h"

#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"

#include <optional>
#include <vector>

namespace platform {

const QString UndoManager::DidCloseUndoGroupNotification = QStringLiteral("NSUndoManagerDidCloseUndoGroupNotification");
const QString UndoManager::WillUndoChangeNotification = QStringLiteral("NSUndoManagerWillUndoChangeNotification");
const QString UndoManager::DidUndoChangeNotification = QStringLiteral("NSUndoManagerDidUndoChangeNotification");
const QString UndoManager::WillRedoChangeNotification = QStringLiteral("NSUndoManagerWillRedoChangeNotification");
const QString UndoManager::DidRedoChangeNotification = QStringLiteral("NSUndoManagerDidRedoChangeNotification");

namespace {

struct Group;

// One registration, or a nested group that ended with entries.
struct Entry {
    UndoManager::EntryId id = 0;
    const void* target = nullptr;
    std::function<void()> action;
    std::unique_ptr<Group> child;
};

struct Group {
    std::optional<QString> name;  // set by setActionName
    std::vector<Entry> entries;
    QString title() const { return name.value_or(QString()); }
};

using GroupPtr = std::unique_ptr<Group>;

// Runs a group's entries last to first; nested groups the same way.
void runReversed(Group& group)
{
    // Entries are moved out first: an action may clear the manager's stacks.
    std::vector<Entry> entries = std::move(group.entries);
    group.entries.clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->child)
            runReversed(*it->child);
        else if (it->action)
            it->action();
    }
}

// Removes the target's entries; answers whether the group is empty afterwards.
bool removeTarget(Group& group, const void* target)
{
    auto& entries = group.entries;
    for (auto it = entries.begin(); it != entries.end();) {
        const bool drop = it->child ? removeTarget(*it->child, target) : it->target == target;
        it = drop ? entries.erase(it) : it + 1;
    }
    return entries.empty();
}

}  // namespace

struct UndoManager::State {
    enum class Phase { Idle, Undoing, Redoing };

    UndoManager* owner = nullptr;
    std::vector<GroupPtr> undoStack;
    std::vector<GroupPtr> redoStack;
    // open[0] is the group being recorded: the event group, or the group
    // collecting registrations during undo or redo. Explicit groups nest above it.
    std::vector<GroupPtr> open;
    Phase phase = Phase::Idle;
    int disabled = 0;
    EntryId nextId = 1;
    EntryId lastId = 0;
    RunLoop::ObserverId observer = 0;

    // Nothing is posted once the manager is gone (an undo action may close
    // the document that owns it): observers must never see a dead object.
    void post(const QString& name)
    {
        if (owner)
            NotificationCenter::defaultCenter().postNotification(name, owner);
    }

    // The top group was opened by beginUndoGrouping outside any event, so it
    // is closed by its endUndoGrouping rather than by an event's end.
    bool topIsExplicit = false;

    // Files the top group on the undo stack (dropped when empty).
    void closeTopGroup()
    {
        GroupPtr group = std::move(open.front());
        open.clear();
        topIsExplicit = false;
        if (group->entries.empty())
            return;
        undoStack.push_back(std::move(group));
        post(DidCloseUndoGroupNotification);
    }

    // Ends the event group when nothing explicit is still open in it.
    void closeEventGroup()
    {
        if (phase != Phase::Idle || open.size() != 1 || topIsExplicit)
            return;
        closeTopGroup();
    }

    bool openGroupHasEntries() const { return phase == Phase::Idle && open.size() == 1 && !open[0]->entries.empty(); }

    // Undo and redo: runs the top group of `from`, filing what is registered
    // meanwhile as one group on `to`. Answers whether a group ran.
    bool replay(std::vector<GroupPtr>& from, std::vector<GroupPtr>& to, Phase as, const QString& willName)
    {
        if (phase != Phase::Idle) {
            log(QStringLiteral("Undo or redo requested while one is already running; ignored"));
            return false;
        }
        if (open.size() > 1) {
            log(QStringLiteral("Undo or redo requested while an undo group is still open; ignored"));
            return false;
        }
        if (open.size() == 1)
            closeTopGroup();
        if (from.empty())
            return false;
        post(willName);
        GroupPtr group = std::move(from.back());
        from.pop_back();
        phase = as;
        lastId = 0;
        open.clear();
        open.push_back(std::make_unique<Group>());
        struct Restore {
            State& s;
            Group& undone;
            std::vector<GroupPtr>& to;
            ~Restore()
            {
                GroupPtr collected = s.open.empty() ? nullptr : std::move(s.open.front());
                s.open.clear();
                s.phase = Phase::Idle;
                s.lastId = 0;
                if (collected && !collected->entries.empty()) {
                    if (!collected->name)
                        collected->name = undone.title();
                    to.push_back(std::move(collected));
                }
            }
        } restore{*this, *group, to};
        runReversed(*group);
        return true;
    }
};

UndoManager::UndoManager() : d_(std::make_shared<State>())
{
    d_->owner = this;
    std::weak_ptr<State> weak = d_;
    d_->observer = RunLoop::main().addEventEndObserver([weak] {
        if (auto state = weak.lock())
            state->closeEventGroup();
    });
}

UndoManager::~UndoManager()
{
    d_->owner = nullptr;
    RunLoop::main().removeEventEndObserver(d_->observer);
}

UndoManager::EntryId UndoManager::registerEntry(const void* targetAddress, std::function<void()> action)
{
    State& s = *d_;
    if (s.disabled > 0)
        return 0;
    std::vector<GroupPtr> discarded;
    if (s.phase == State::Phase::Idle) {
        if (s.open.empty())
            s.open.push_back(std::make_unique<Group>());
        discarded.swap(s.redoStack);
    }
    const EntryId id = s.nextId++;
    s.open.back()->entries.push_back(Entry{id, targetAddress, std::move(action), nullptr});
    s.lastId = id;
    return id;
}

void UndoManager::removeEntriesWithAddress(const void* targetAddress)
{
    if (!targetAddress)
        return;
    State& s = *d_;
    for (auto* stack : {&s.undoStack, &s.redoStack}) {
        for (auto it = stack->begin(); it != stack->end();)
            it = removeTarget(**it, targetAddress) ? stack->erase(it) : it + 1;
    }
    for (auto& group : s.open)
        removeTarget(*group, targetAddress);
    s.lastId = 0;
}

void UndoManager::setActionName(const QString& name)
{
    if (!d_->open.empty())
        d_->open.front()->name = name;
}

QString UndoManager::currentActionName() const
{
    return d_->open.empty() ? QString() : d_->open.front()->title();
}

QString UndoManager::undoActionName() const
{
    if (d_->openGroupHasEntries())
        return d_->open.front()->title();
    return d_->undoStack.empty() ? QString() : d_->undoStack.back()->title();
}

QString UndoManager::redoActionName() const
{
    return d_->redoStack.empty() ? QString() : d_->redoStack.back()->title();
}

namespace {
QString menuTitle(const QString& verb, const QString& name)
{
    const QString localizedVerb = localized(verb);
    return name.isEmpty() ? localizedVerb : localizedVerb + QLatin1Char(' ') + name;
}
}  // namespace

QString UndoManager::undoMenuItemTitle() const
{
    return menuTitle(QStringLiteral("Undo"), undoActionName());
}

QString UndoManager::redoMenuItemTitle() const
{
    return menuTitle(QStringLiteral("Redo"), redoActionName());
}

bool UndoManager::canUndo() const
{
    return d_->openGroupHasEntries() || !d_->undoStack.empty();
}

bool UndoManager::canRedo() const
{
    return !d_->redoStack.empty();
}

void UndoManager::undo()
{
    std::shared_ptr<State> keep = d_;
    if (keep->replay(keep->undoStack, keep->redoStack, State::Phase::Undoing, WillUndoChangeNotification))
        keep->post(DidUndoChangeNotification);
}

void UndoManager::redo()
{
    std::shared_ptr<State> keep = d_;
    if (keep->replay(keep->redoStack, keep->undoStack, State::Phase::Redoing, WillRedoChangeNotification))
        keep->post(DidRedoChangeNotification);
}

bool UndoManager::isUndoing() const
{
    return d_->phase == State::Phase::Undoing;
}

bool UndoManager::isRedoing() const
{
    return d_->phase == State::Phase::Redoing;
}

void UndoManager::beginUndoGrouping()
{
    State& s = *d_;
    if (s.open.empty()) {
        // Inside an event the explicit group nests in the event's group, so
        // the whole event stays one step. Outside any event (start-up code, a
        // test marking its own steps) there is no event to group by and the
        // explicit group is the step.
        const bool inEvent = s.phase != State::Phase::Idle || RunLoop::main().isDispatchingEvent();
        s.open.push_back(std::make_unique<Group>());
        if (!inEvent) {
            s.topIsExplicit = true;
            return;
        }
    }
    s.open.push_back(std::make_unique<Group>());
}

void UndoManager::endUndoGrouping()
{
    State& s = *d_;
    if (s.open.size() == 1 && s.topIsExplicit) {
        s.closeTopGroup();
        return;
    }
    if (s.open.size() < 2) {
        log(QStringLiteral("endUndoGrouping called with no matching beginUndoGrouping"));
        return;
    }
    GroupPtr group = std::move(s.open.back());
    s.open.pop_back();
    if (!group->entries.empty())
        s.open.back()->entries.push_back(Entry{0, nullptr, nullptr, std::move(group)});
}

int UndoManager::groupingLevel() const
{
    return int(d_->open.size());
}

void UndoManager::disableUndoRegistration()
{
    ++d_->disabled;
}

void UndoManager::enableUndoRegistration()
{
    if (d_->disabled > 0)
        --d_->disabled;
}

bool UndoManager::isUndoRegistrationEnabled() const
{
    return d_->disabled == 0;
}

void UndoManager::removeAllActions()
{
    State& s = *d_;
    std::vector<GroupPtr> undo, redo;
    undo.swap(s.undoStack);
    redo.swap(s.redoStack);
    // Open groups stay open (their begin/end calls still pair up) but start
    // over: a name set before the history was cleared must not title, or be
    // kept as the current name for, what is registered afterwards.
    for (auto& group : s.open) {
        group->entries.clear();
        group->name.reset();
    }
    s.lastId = 0;
}

bool UndoManager::isLastUndoEntry(EntryId id) const
{
    return id != 0 && id == d_->lastId && d_->phase == State::Phase::Idle;
}

void UndoManager::endEventGroup()
{
    d_->closeEventGroup();
}

}  // namespace platform
