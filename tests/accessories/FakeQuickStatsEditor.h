#pragma once

#include "accessories/KQQuickStatsEditor.h"
#include "items/KQItemViewController.h"
#include "platform/ui/documents/Document.h"
#include "tests/items/FakeItemEditor.h"

#include <QStringList>
#include <algorithm>

// An editor for the quick statistics: an outline held in a list, a real
// document to mark changed, a settable sheet answer, and a record of the
// accessory-bar calls. It counts how often the whole outline is walked, so
// tests can tell an incremental update from a recount.
class FakeQuickStatsEditor : public KQQuickStatsEditor {
public:
    std::vector<ItemPtr> outlineItems() const override
    {
        ++outlineWalks;
        return items;
    }
    int getCount() const override { return int(items.size()); }
    int getMaxLayerIndex() const override
    {
        ++outlineWalks;
        int deepest = 0;
        for (const ItemPtr& item : items)
            deepest = std::max(deepest, item->getLayerIndex());
        return deepest;
    }
    std::shared_ptr<platform::Document> document() const override { return doc; }
    bool autoEnableCheckedStat() const override { return rememberAnswer; }

    bool accessoryViewVisible(const AccessoryViewPtr& view) const override { return view && view == bottomView; }
    void showAccessoryViewExclusivelyBottom_animated(const AccessoryViewPtr& view, bool animated) override
    {
        calls << QStringLiteral("show %1").arg(animated);
        bottomView = view;
    }
    void removeAccessoryViewBottom_animated(const AccessoryViewPtr& view, bool animated) override
    {
        calls << QStringLiteral("remove %1").arg(animated);
        if (view == bottomView)
            bottomView = nullptr;
    }

    // An outline item with a text, a level, and optionally a note and a
    // check mark, appended to the outline.
    ItemPtr add(const QString& text, int level = 0, const QString& note = QString(), bool checked = false)
    {
        auto item = makeAttachedItem(itemEditor, text, level);
        if (!note.isEmpty())
            item->setNote(note);
        item->setIsChecked(checked);
        items.push_back(item);
        return item;
    }

    std::shared_ptr<FakeItemEditor> itemEditor = std::make_shared<FakeItemEditor>();
    std::vector<ItemPtr> items;
    std::shared_ptr<platform::Document> doc = std::make_shared<platform::Document>();
    bool rememberAnswer = false;
    AccessoryViewPtr bottomView;
    QStringList calls;
    mutable int outlineWalks = 0;
};
