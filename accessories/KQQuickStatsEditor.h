#pragma once

#include <memory>
#include <vector>

class KQEditorAccessoryView;
class KQItemViewController;

namespace platform {
class Document;
}

// What the quick statistics need of the editor that owns them: the outline
// to count, the document whose working time they keep, the answer of the
// checked-statistic sheet and the bottom accessory bar that shows their
// configuration bar. The statistics keep the editor weakly.
class KQQuickStatsEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using AccessoryViewPtr = std::shared_ptr<KQEditorAccessoryView>;

    virtual ~KQQuickStatsEditor() = default;

    // Every item of the document in document order, folded, hidden and
    // filtered ones included.
    virtual std::vector<ItemPtr> outlineItems() const = 0;
    virtual int getCount() const = 0;
    // The highest level in the outline, 0 for an empty one.
    virtual int getMaxLayerIndex() const = 0;
    virtual std::shared_ptr<platform::Document> document() const = 0;

    // The remember checkbox of the checked-statistic sheet.
    virtual bool autoEnableCheckedStat() const = 0;

    // The bottom accessory bar (its controller's answers and moves).
    virtual bool accessoryViewVisible(const AccessoryViewPtr& view) const = 0;
    virtual void showAccessoryViewExclusivelyBottom_animated(const AccessoryViewPtr& view, bool animated) = 0;
    virtual void removeAccessoryViewBottom_animated(const AccessoryViewPtr& view, bool animated) = 0;
};
