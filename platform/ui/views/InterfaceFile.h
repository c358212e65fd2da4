#pragma once

#include "platform/core/base/Object.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Interface files by name. There are no files on disk: each name has a
// builder function that creates the objects (views with their frames,
// windows, helpers), connects the owner's outlets (leaving null those a
// caller allows to be missing) and returns. Loading then sends awakeFromNib
// to every object the builder created, in creation order, and last to the
// owner, so every outlet is connected before any awakeFromNib runs.
class InterfaceFile {
public:
    using Builder = std::function<void(InterfaceFile& file)>;

    // Register at run time, never from a static initialiser: the test main
    // forgets every builder before each test.
    static void registerBuilder(const QString& name, Builder builder);
    static void unregisterBuilder(const QString& name);
    static bool hasBuilder(const QString& name);
    // False, with a log line, when no builder has the name.
    static bool loadNamed(const QString& name, const ObjectPtr& owner,
                          std::vector<ObjectPtr>* topLevelObjects = nullptr);

    // For builders.
    QString name() const { return name_; }
    ObjectPtr owner() const { return owner_; }
    template <class T>
    std::shared_ptr<T> ownerAs() const
    {
        return std::dynamic_pointer_cast<T>(owner_);
    }
    // Creates an object that belongs to the file (it receives awakeFromNib).
    template <class T, class... Args>
    std::shared_ptr<T> make(Args&&... args)
    {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        add(object);
        return object;
    }
    // Records an object made otherwise. Responders get awakeFromNib; other
    // objects get the given function, if any.
    void add(const ObjectPtr& object, std::function<void()> awake = nullptr);

private:
    InterfaceFile(const QString& name, const ObjectPtr& owner) : name_(name), owner_(owner) {}
    struct Entry {
        ObjectPtr object;
        std::function<void()> awake;
    };
    QString name_;
    ObjectPtr owner_;
    std::vector<Entry> objects_;
};

}  // namespace platform
