#pragma once

#include "editor/KQEditorScrollingEditor.h"

#include <memory>
#include <vector>

namespace platform {
struct Notification;
}

// The editor's scrolling: an item's row (or, for a hidden item, each of its
// displayed super items) or the title row brought into view, the live-scroll
// reports passed to item paging, and a logical scroll point kept by the
// items fully in view. Works on the editor's table and scroll view.
class KQEditorScrolling {
public:
    using ItemPtr = KQEditorScrollingEditor::ItemPtr;

    static inline const QString ViewFrameDidChangeNotification = QStringLiteral("NSViewFrameDidChangeNotification");
    // How much the document view's height must change before paging looks again.
    static constexpr double PagingRelayoutHeightChange = 700.0;

    explicit KQEditorScrolling(const std::shared_ptr<KQEditorScrollingEditor>& editor);
    ~KQEditorScrolling();
    KQEditorScrolling(const KQEditorScrolling&) = delete;
    KQEditorScrolling& operator=(const KQEditorScrolling&) = delete;

    void makeVisibleByScrolling(const ItemPtr& item);
    void makeVisibleByScrollingWithoutSettingActive(const ItemPtr& item);
    void makeTitleVisibleByScrolling();

    // Live-scroll reports of the editor's scroll view, on or off; asking
    // twice for them still delivers each report once.
    void setReceiveContinuousScrollingUpdates(bool receive);
    bool receivesContinuousScrollingUpdates() const { return receiving_; }
    void scrollEvent(const platform::Notification& notification);
    void docViewAnimationFinished();

    // The displayed items whose rows lie wholly inside the visible part.
    std::vector<ItemPtr> itemsInCurrentVisibleRect() const;
    void saveLogicalScrollPointToRestoreAfterNextRelayout();
    void didLayoutSubtreeOfOutlineDocView();
    const std::vector<ItemPtr>& itemsInLastVisibleRect() const { return itemsInLastVisibleRect_; }

private:
    std::weak_ptr<KQEditorScrollingEditor> editor_;
    std::vector<ItemPtr> itemsInLastVisibleRect_;
    bool receiving_ = false;
};
