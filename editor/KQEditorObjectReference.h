#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"

#include <memory>

// An object held inside a value, by reference: how the editor's reverse
// image and note commands carry the item and its image view in their
// argument dictionaries. Two references are equal when they name the same
// object. Such values are for the undo stack only and are never archived.
class KQEditorObjectReference final : public platform::ValueObject {
public:
    explicit KQEditorObjectReference(platform::ObjectPtr object) : object_(std::move(object)) {}

    template <typename T>
    static platform::Value value(const std::shared_ptr<T>& object)
    {
        return platform::Value(KQEditorObjectReference(std::static_pointer_cast<platform::Object>(object)));
    }
    // The object a value refers to, or null when the value is no reference.
    template <typename T>
    static std::shared_ptr<T> object(const platform::Value& value)
    {
        const auto* reference = value.as<KQEditorObjectReference>();
        return reference ? std::dynamic_pointer_cast<T>(reference->object_) : nullptr;
    }

    platform::ValueKind valueKind() const override { return platform::ValueKind::Other; }
    QString className() const override { return QStringLiteral("KQEditorObjectReference"); }
    bool isEqualTo(const platform::ValueObject& other) const override
    {
        const auto* reference = dynamic_cast<const KQEditorObjectReference*>(&other);
        return reference && reference->object_ == object_;
    }
    QString description() const override { return QStringLiteral("<reference>"); }
    std::shared_ptr<platform::ValueObject> clone() const override
    {
        return std::make_shared<KQEditorObjectReference>(object_);
    }

private:
    platform::ObjectPtr object_;
};
