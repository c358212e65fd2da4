#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Pasteboard;
class PasteboardItemDataProvider;

// One item on a pasteboard: an ordered map from type to data, a string or
// a property list. Types promised to a data provider are listed at once but
// filled only when read; the first read asks the provider and the answer is
// kept, so the provider is asked at most once per type.
class PasteboardItem : public Object {
public:
    QString className() const override { return QStringLiteral("NSPasteboardItem"); }

    QStringList types() const;
    bool setData(const QByteArray& data, const QString& type);
    bool setString(const QString& string, const QString& type);
    bool setPropertyList(const Value& propertyList, const QString& type);
    bool setDataProvider(const std::shared_ptr<PasteboardItemDataProvider>& provider, const QStringList& types);

    // Strings read as UTF-8 bytes and property lists as XML; nothing when
    // the type is absent (or its provider supplied nothing).
    std::optional<QByteArray> dataForType(const QString& type);
    std::optional<QString> stringForType(const QString& type);
    Value propertyListForType(const QString& type);
    // The first of the types this item has, or "".
    QString availableTypeFromArray(const QStringList& types) const;

    // How often a provider was asked (tests of laziness).
    int providerRequestCount() const { return providerRequests_; }
    std::shared_ptr<PasteboardItemDataProvider> dataProvider() const { return provider_; }

private:
    friend class Pasteboard;
    struct Entry {
        QString type;
        Value value;
        bool pending = false;  // promised to the provider, not yet asked
    };
    Entry* entry(const QString& type);
    const Entry* entry(const QString& type) const;
    bool set(const QString& type, Value value);
    const Value* resolve(const QString& type);

    std::vector<Entry> entries_;
    std::shared_ptr<PasteboardItemDataProvider> provider_;
    std::weak_ptr<Pasteboard> pasteboard_;
    int providerRequests_ = 0;
};

using PasteboardItemPtr = std::shared_ptr<PasteboardItem>;

}  // namespace platform
