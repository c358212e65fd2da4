/*
 * Keeps named pasteboards in one shared registry and implements writing to and reading from their
 * item lists. Setters and single-type readers work on the first item, while writeObjects and
 * writeItems append and readObjectsForClasses_options walks the whole list. Promised data is left
 * to each item, which asks its provider on a read; dropItems tells providers when their items go.
 * An owner passed to declareTypes_owner is wrapped as such a provider, so both kinds of promise
 * take the same path.
 */
#include "platform/ui/pasteboard/Pasteboard.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/base/Uuid.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"
#include "platform/ui/pasteboard/PasteboardOwner.h"

#include <QHash>
#include <set>

namespace platform {

const QString Pasteboard::NameGeneral = QStringLiteral("Apple CFPasteboard general");
const QString Pasteboard::NameDrag = QStringLiteral("Apple CFPasteboard drag");
const QString Pasteboard::NameFind = QStringLiteral("Apple CFPasteboard find");
const QString Pasteboard::NameFont = QStringLiteral("Apple CFPasteboard font");

namespace {

// The registry holds strong references, so a named pasteboard and its items outlive the callers
// that asked for it, until a reset clears the table.
QHash<QString, PasteboardPtr>& registry()
{
    static QHash<QString, PasteboardPtr> pasteboards;
    return pasteboards;
}

// Every named pasteboard is made again, empty, when next asked for.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { registry().clear(); });

// Turns an owner into the data provider of the item declareTypes makes.
class OwnerProvider : public PasteboardItemDataProvider {
public:
    explicit OwnerProvider(std::shared_ptr<PasteboardOwner> owner) : owner_(std::move(owner)) {}
    // The item is ignored because an owner answers through the pasteboard, whose setters write to
    // the first item, the one addTypes_owner attached this provider to.
    void pasteboard_item_provideDataForType(Pasteboard* pasteboard, PasteboardItem*, const QString& type) override
    {
        if (owner_)
            owner_->pasteboard_provideDataForType(pasteboard, type);
    }
    void pasteboardFinishedWithDataProvider(Pasteboard* pasteboard) override
    {
        if (owner_)
            owner_->pasteboardChangedOwner(pasteboard);
    }

private:
    std::shared_ptr<PasteboardOwner> owner_;
};

}  // namespace

PasteboardPtr Pasteboard::generalPasteboard()
{
    return pasteboardWithName(NameGeneral);
}

PasteboardPtr Pasteboard::pasteboardWithName(const QString& name)
{
    // operator[] inserts a null pointer for an unknown name, and the reference lets the new
    // pasteboard be stored without a second lookup.
    PasteboardPtr& slot = registry()[name];
    if (!slot)
        slot = std::make_shared<Pasteboard>(name);
    return slot;
}

PasteboardPtr Pasteboard::pasteboardWithUniqueName()
{
    return pasteboardWithName(QStringLiteral("Pasteboard ") + Uuid::generate());
}

void Pasteboard::resetAllForTesting()
{
    registry().clear();
}

Pasteboard::Pasteboard(const QString& name) : name_(name) {}

void Pasteboard::dropItems()
{
    // Each provider hears once that its promises are void.
    std::set<PasteboardItemDataProvider*> told;
    // The list is swapped out before any provider is called, so a provider that writes from its
    // callback adds to the new, empty list and does not disturb this loop. The old items stay
    // alive until the loop is done.
    std::vector<PasteboardItemPtr> old;
    old.swap(items_);
    for (const auto& item : old)
        if (auto provider = item->dataProvider(); provider && told.insert(provider.get()).second)
            provider->pasteboardFinishedWithDataProvider(this);
}

long Pasteboard::clearContents()
{
    dropItems();
    return ++changeCount_;
}

long Pasteboard::declareTypes_owner(const QStringList& types, const std::shared_ptr<PasteboardOwner>& owner)
{
    // Dropping the items first makes addTypes_owner create a fresh one, so no earlier type
    // survives. The count is raised once, here: from 4 the call returns 5, since addTypes_owner
    // only reports it.
    dropItems();
    ++changeCount_;
    return addTypes_owner(types, owner);
}

long Pasteboard::addTypes_owner(const QStringList& types, const std::shared_ptr<PasteboardOwner>& owner)
{
    PasteboardItemPtr item = firstItem(true);
    if (owner) {
        item->setDataProvider(std::make_shared<OwnerProvider>(owner), types);
    } else {
        // Declared without an owner: the types appear once data is set.
        for (const QString& type : types)
            if (!item->entry(type))
                item->entries_.push_back(PasteboardItem::Entry{type, Value(), false});
    }
    return changeCount_;
}

PasteboardItemPtr Pasteboard::firstItem(bool create)
{
    if (items_.empty() && create)
        adopt(std::make_shared<PasteboardItem>());
    // Without create, an empty pasteboard gives null, which the readers turn into nullopt or a
    // null Value.
    return items_.empty() ? nullptr : items_.front();
}

void Pasteboard::adopt(const PasteboardItemPtr& item)
{
    // The link back is weak because the pasteboard owns the item, and a strong one would form a
    // cycle. writeItems checks it, and the item hands it to its provider.
    item->pasteboard_ = weakAs<Pasteboard>();
    items_.push_back(item);
}

bool Pasteboard::setData_forType(const QByteArray& data, const QString& type)
{
    return firstItem(true)->setData(data, type);
}

bool Pasteboard::setString_forType(const QString& string, const QString& type)
{
    return firstItem(true)->setString(string, type);
}

bool Pasteboard::setPropertyList_forType(const Value& propertyList, const QString& type)
{
    return firstItem(true)->setPropertyList(propertyList, type);
}

bool Pasteboard::writeObjects(const std::vector<std::shared_ptr<PasteboardWriting>>& objects)
{
    // Finished items are collected aside, so if the second of two objects is refused, the first
    // one's item is simply discarded. The batch then goes through writeItems in one call and
    // raises the change count once.
    std::vector<PasteboardItemPtr> made;
    for (const auto& object : objects) {
        if (!object)
            return false;
        auto item = std::make_shared<PasteboardItem>();
        for (const QString& type : object->writableTypesForPasteboard(this)) {
            const Value value = object->pasteboardPropertyListForType(type);
            // A type with a null value is left out, so readers never see it listed; an object
            // whose values are all null counts as offering nothing.
            if (!value.isNull())
                item->set(type, value);
        }
        if (item->entries_.empty())
            return false;
        made.push_back(item);
    }
    return writeItems(made);
}

bool Pasteboard::writeItems(const std::vector<PasteboardItemPtr>& items)
{
    // The whole batch is checked before any item is adopted, so a refusal leaves the list and the
    // count as they were. An item never written anywhere has an empty link and passes.
    for (const auto& item : items) {
        if (!item)
            return false;
        if (auto owner = item->pasteboard_.lock(); owner && owner.get() != this)
            return false;  // an item belongs to one pasteboard
    }
    for (const auto& item : items)
        adopt(item);
    ++changeCount_;
    return true;
}

QStringList Pasteboard::types() const
{
    return items_.empty() ? QStringList() : items_.front()->types();
}

QString Pasteboard::availableTypeFromArray(const QStringList& wanted) const
{
    // The caller's order decides, not the item's: with types A, B held and B, A wanted, the answer
    // is B.
    const QStringList have = types();
    for (const QString& t : wanted)
        if (have.contains(t))
            return t;
    return QString();
}

std::optional<QByteArray> Pasteboard::dataForType(const QString& type)
{
    auto item = firstItem(false);
    return item ? item->dataForType(type) : std::nullopt;
}

std::optional<QString> Pasteboard::stringForType(const QString& type)
{
    auto item = firstItem(false);
    return item ? item->stringForType(type) : std::nullopt;
}

Value Pasteboard::propertyListForType(const QString& type)
{
    auto item = firstItem(false);
    return item ? item->propertyListForType(type) : Value();
}

std::vector<ObjectPtr> Pasteboard::readObjectsForClasses_options(const std::vector<PasteboardReading>& classes,
                                                                 const Dictionary& options)
{
    std::vector<ObjectPtr> objects;
    const auto items = items_;  // a provider may write while we read
    for (const auto& item : items) {
        const QStringList have = item->types();
        for (const PasteboardReading& cls : classes) {
            ObjectPtr made;
            // Within a class, its own type order sets the preference. Null content or a refusal by
            // the initialiser moves on to the next type, and only when the types run out to the
            // next class.
            for (const QString& type : cls.readableTypes) {
                if (!have.contains(type) || !cls.initWithPasteboardPropertyList)
                    continue;
                // A class that gives no reading option gets bytes, so a stored string reaches it
                // as UTF-8 data.
                const auto how = cls.readingOptionsForType ? cls.readingOptionsForType(type)
                                                           : PasteboardReadingOption::AsData;
                Value content;
                if (how == PasteboardReadingOption::AsString) {
                    if (auto s = item->stringForType(type))
                        content = *s;
                } else if (how == PasteboardReadingOption::AsPropertyList) {
                    content = item->propertyListForType(type);
                } else if (auto d = item->dataForType(type)) {
                    content = *d;
                }
                if (content.isNull())
                    continue;
                made = cls.initWithPasteboardPropertyList(content, type, options);
                if (made)
                    break;
            }
            if (made) {
                objects.push_back(made);
                // Stopping at the first class that succeeds keeps the result to at most one object
                // per item.
                break;
            }
        }
    }
    return objects;
}

bool Pasteboard::canReadObjectForClasses_options(const std::vector<PasteboardReading>& classes,
                                                 const Dictionary&) const
{
    // Only type names are compared, so no provider is asked for its data. A true answer is
    // therefore no promise that readObjectsForClasses_options will make an object: the provider
    // may supply nothing or the initialiser may refuse.
    for (const auto& item : items_) {
        const QStringList have = item->types();
        for (const PasteboardReading& cls : classes)
            for (const QString& type : cls.readableTypes)
                if (have.contains(type))
                    return true;
    }
    return false;
}

}  // namespace platform
