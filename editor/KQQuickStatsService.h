#pragma once

#include "platform/core/base/Value.h"

#include <QStringList>

#include <memory>
#include <vector>

class KQItemViewController;

// The document's quick statistics as the editor drives them: a full recount
// once the editor is prepared or loaded, and its timer stopped when the
// document closes. The operations bracket their runs in a batch and hint at
// the items they added, removed or moved to another level; a component that
// keeps no per-item figures may ignore those.
class KQQuickStatsService {
public:
    using Items = std::vector<std::shared_ptr<KQItemViewController>>;

    virtual ~KQQuickStatsService() = default;
    virtual void updateAllStats() = 0;
    virtual void invalidateTimer() = 0;
    virtual void beginBatchUpdate() {}
    virtual void endBatchUpdate() {}
    virtual void updateItemsRelatedStatsWithChangeHintAdded(const Items&) {}
    virtual void updateItemsRelatedStatsWithChangeHintRemoved(const Items&) {}
    virtual void updateLayersWithChangeHint(const Items&) {}
    // An item's text or note changed; check marks went on or off.
    virtual void updateTextRelatedStatsWithChangeHint(const Items&) {}
    virtual void updateCheckedWithCheckAddedHint(const Items&) {}
    virtual void updateCheckedWithCheckRemovedHint(const Items&) {}

    // What a loaded document brings: the statistics it shows (an array of
    // names) and their stored figures; then the cached counts are dropped.
    virtual void addStatsFromArray(const platform::Value& /*names*/) {}
    virtual void loadDataFromDict(const platform::Value& /*record*/) {}
    virtual void invalidateCache() {}

    // The statistics the bar shows, by name; adding one shows it and
    // redraws the bar and its configuration view.
    virtual QStringList shownStatNames() const { return {}; }
    virtual void showStatNamed(const QString& /*name*/) {}
};
