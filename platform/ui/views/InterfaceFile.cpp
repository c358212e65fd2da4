/*
 * Keeps a process-wide table of builders by name and runs one to load an interface. loadNamed lets
 * the builder fill a temporary InterfaceFile through make() and add(), then wakes the recorded
 * objects in order, then the owner, and last hands the objects to the caller.
 */
#include "platform/ui/views/InterfaceFile.h"

#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/ui/views/Responder.h"

#include <QHash>

namespace platform {

namespace {

QHash<QString, InterfaceFile::Builder>& builders()
{
    static QHash<QString, InterfaceFile::Builder> table;
    return table;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { builders().clear(); });

void sendAwake(const ObjectPtr& object)
{
    if (auto r = std::dynamic_pointer_cast<Responder>(object))
        r->awakeFromNib();
}

}  // namespace

void InterfaceFile::registerBuilder(const QString& name, Builder builder)
{
    builders().insert(name, std::move(builder));
}

void InterfaceFile::unregisterBuilder(const QString& name)
{
    builders().remove(name);
}

bool InterfaceFile::hasBuilder(const QString& name)
{
    return builders().contains(name);
}

bool InterfaceFile::loadNamed(const QString& name, const ObjectPtr& owner, std::vector<ObjectPtr>* topLevelObjects)
{
    auto it = builders().constFind(name);
    if (it == builders().constEnd()) {
        log(QStringLiteral("Could not load the interface file \"") + name + QStringLiteral("\""));
        return false;
    }
    const Builder builder = it.value();  // a builder may register others
    InterfaceFile file(name, owner);
    builder(file);
    for (const Entry& e : file.objects_) {
        // A given function replaces awakeFromNib, even for a Responder; without one, objects that
        // are not Responders are passed over.
        if (e.awake)
            e.awake();
        else
            sendAwake(e.object);
    }
    if (owner)
        sendAwake(owner);
    // Objects are appended, so whatever the caller's vector already held stays in front.
    if (topLevelObjects)
        for (const Entry& e : file.objects_)
            topLevelObjects->push_back(e.object);
    return true;
}

void InterfaceFile::add(const ObjectPtr& object, std::function<void()> awake)
{
    // Null objects are dropped here, so the loading loop never meets one.
    if (object)
        objects_.push_back(Entry{object, std::move(awake)});
}

}  // namespace platform
