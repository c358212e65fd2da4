#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardReading.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/pasteboard/PasteboardWriting.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class PasteboardOwner;

// A named, in-memory pasteboard: an ordered list of items. Headless
// everything stays here; the host mirrors the general pasteboard to the
// desktop clipboard (watching changeCount) and fills it from there.
class Pasteboard : public Object {
public:
    static const QString NameGeneral;
    static const QString NameDrag;
    static const QString NameFind;
    static const QString NameFont;

    static std::shared_ptr<Pasteboard> generalPasteboard();
    static std::shared_ptr<Pasteboard> pasteboardWithName(const QString& name);
    static std::shared_ptr<Pasteboard> pasteboardWithUniqueName();
    // Forgets every named pasteboard (tests).
    static void resetAllForTesting();

    explicit Pasteboard(const QString& name);
    QString className() const override { return QStringLiteral("NSPasteboard"); }
    QString name() const { return name_; }
    long changeCount() const { return changeCount_; }

    // Writing. clearContents and declareTypes start over; the set* calls
    // write to the first item (made when there is none).
    long clearContents();
    long declareTypes_owner(const QStringList& types, const std::shared_ptr<PasteboardOwner>& owner);
    long addTypes_owner(const QStringList& types, const std::shared_ptr<PasteboardOwner>& owner);
    bool setData_forType(const QByteArray& data, const QString& type);
    bool setString_forType(const QString& string, const QString& type);
    bool setPropertyList_forType(const Value& propertyList, const QString& type);
    // One item per object, in order; false (and nothing written) when an
    // object offers no type.
    bool writeObjects(const std::vector<std::shared_ptr<PasteboardWriting>>& objects);
    bool writeItems(const std::vector<PasteboardItemPtr>& items);

    // Reading: the first item's content.
    QStringList types() const;
    QString availableTypeFromArray(const QStringList& types) const;
    std::optional<QByteArray> dataForType(const QString& type);
    std::optional<QString> stringForType(const QString& type);
    Value propertyListForType(const QString& type);
    const std::vector<PasteboardItemPtr>& pasteboardItems() const { return items_; }
    // For each item in order, the first class that reads one of its types
    // makes an object; items no class reads are skipped.
    std::vector<ObjectPtr> readObjectsForClasses_options(const std::vector<PasteboardReading>& classes,
                                                         const Dictionary& options = {});
    bool canReadObjectForClasses_options(const std::vector<PasteboardReading>& classes,
                                         const Dictionary& options = {}) const;

private:
    void dropItems();
    PasteboardItemPtr firstItem(bool create);
    void adopt(const PasteboardItemPtr& item);

    QString name_;
    long changeCount_ = 0;
    std::vector<PasteboardItemPtr> items_;
};

using PasteboardPtr = std::shared_ptr<Pasteboard>;

}  // namespace platform
