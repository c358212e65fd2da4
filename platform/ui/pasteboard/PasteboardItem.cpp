/*
 * Stores an item's content as an ordered list of typed entries and converts it on reading. Setters
 * replace or append an entry, setDataProvider marks entries as pending, and the three readers go
 * through resolve, which calls the provider on the first read of a pending type. The provider
 * answers by calling the setters on this same item.
 */
#include "platform/ui/pasteboard/PasteboardItem.h"

#include "platform/core/runtime/PropertyList.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"

namespace platform {

QStringList PasteboardItem::types() const
{
    QStringList list;
    // Declared types count even before their data is set.
    for (const Entry& e : entries_)
        list << e.type;
    return list;
}

PasteboardItem::Entry* PasteboardItem::entry(const QString& type)
{
    for (Entry& e : entries_)
        if (e.type == type)
            return &e;
    return nullptr;
}

const PasteboardItem::Entry* PasteboardItem::entry(const QString& type) const
{
    return const_cast<PasteboardItem*>(this)->entry(type);
}

bool PasteboardItem::set(const QString& type, Value value)
{
    if (type.isEmpty())
        return false;
    // Replacing in place keeps the type's position in the list. Clearing pending means data set
    // directly takes the place of a promise, and the provider is not asked for it.
    if (Entry* e = entry(type)) {
        e->value = std::move(value);
        e->pending = false;
    } else {
        entries_.push_back(Entry{type, std::move(value), false});
    }
    return true;
}

bool PasteboardItem::setData(const QByteArray& data, const QString& type)
{
    return set(type, Value(data));
}

bool PasteboardItem::setString(const QString& string, const QString& type)
{
    return set(type, Value(string));
}

bool PasteboardItem::setPropertyList(const Value& propertyList, const QString& type)
{
    return !propertyList.isNull() && set(type, propertyList);
}

bool PasteboardItem::setDataProvider(const std::shared_ptr<PasteboardItemDataProvider>& provider,
                                     const QStringList& types)
{
    if (!provider || types.isEmpty())
        return false;
    provider_ = provider;
    for (const QString& type : types) {
        if (type.isEmpty())
            continue;
        // Promising a type that already has a value discards that value, and the next read asks
        // the provider instead.
        if (Entry* e = entry(type)) {
            e->value = Value();
            e->pending = true;
        } else {
            entries_.push_back(Entry{type, Value(), true});
        }
    }
    return true;
}

const Value* PasteboardItem::resolve(const QString& type)
{
    Entry* e = entry(type);
    if (!e)
        return nullptr;
    // The flag is cleared before the call, so a provider that reads the same type back while
    // answering finds nothing instead of calling itself without end.
    if (e->pending) {
        e->pending = false;  // asked once, whatever the answer
        if (provider_) {
            ++providerRequests_;
            // This local reference keeps the provider alive through the call even if the callback
            // replaces provider_. The pasteboard it receives is null when the item is not on one.
            auto keep = provider_;
            keep->pasteboard_item_provideDataForType(pasteboard_.lock().get(), this, type);
        }
        e = entry(type);  // the provider may have added entries
    }
    // The pointer leads into entries_, so it holds only until the next write to the item; the
    // readers copy the value out at once.
    return e && !e->value.isNull() ? &e->value : nullptr;
}

std::optional<QByteArray> PasteboardItem::dataForType(const QString& type)
{
    const Value* v = resolve(type);
    if (!v)
        return std::nullopt;
    if (v->isData())
        return v->data();
    if (v->isString())
        return v->string().toUtf8();
    return PropertyList::toXml(*v);
}

std::optional<QString> PasteboardItem::stringForType(const QString& type)
{
    const Value* v = resolve(type);
    if (!v)
        return std::nullopt;
    if (v->isString())
        return v->string();
    if (v->isData())
        return QString::fromUtf8(v->data());
    // Any other kind of value has no string form here, although dataForType would give it as XML.
    return std::nullopt;
}

Value PasteboardItem::propertyListForType(const QString& type)
{
    const Value* v = resolve(type);
    if (!v)
        return Value();
    if (v->isData()) {
        // Bytes that hold a property list read as one; other bytes as data.
        if (auto parsed = PropertyList::fromXml(v->data()))
            return *parsed;
    }
    return *v;
}

QString PasteboardItem::availableTypeFromArray(const QStringList& types) const
{
    const QStringList have = this->types();
    for (const QString& t : types)
        if (have.contains(t))
            return t;
    return QString();
}

}  // namespace platform
