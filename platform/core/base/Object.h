#pragma once

#include <QString>
#include <memory>

namespace platform {

// Base of every class with identity (views, windows, controllers, items,
// documents, timers). Held by std::shared_ptr; back references are weak.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The original class name where callers check it ("NSBox"); subclasses
    // answer their own.
    virtual QString className() const { return QStringLiteral("NSObject"); }
    virtual QString description() const;
    // Identity unless a class defines equality.
    virtual bool isEqual(const Object* other) const { return other == this; }

    template <typename T>
    std::shared_ptr<T> sharedAs()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <typename T>
    std::weak_ptr<T> weakAs()
    {
        return sharedAs<T>();
    }
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace platform
