#pragma once

#include <QString>

namespace platform {

class Pasteboard;
class PasteboardItem;

// Supplies an item's data only when a reader asks for a type; it answers by
// setting the data on the item (setString/setData/setPropertyList), which
// keeps it for later reads.
class PasteboardItemDataProvider {
public:
    virtual ~PasteboardItemDataProvider() = default;
    virtual void pasteboard_item_provideDataForType(Pasteboard* pasteboard, PasteboardItem* item,
                                                    const QString& type) = 0;
    // The pasteboard no longer holds the items this provider promised.
    virtual void pasteboardFinishedWithDataProvider(Pasteboard* /*pasteboard*/) {}
};

}  // namespace platform
