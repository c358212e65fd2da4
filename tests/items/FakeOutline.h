#pragma once

#include "items/KQIndicatorEditor.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

// An item and an outline with just what the item views ask of them. Super
// items and subitems follow from the levels, as in the editor: the super item
// is the nearest earlier item one level up, the subitems are the following
// items deeper than the item, up to the next one at its level or above.
struct FakeItem : KQIndicatorItem {
    FakeItem(int level, QString text) : level(level), text(std::move(text)) {}
    int getLayerIndex() const override { return level; }
    QString getItemString() const override { return text; }
    void triangleButtonHoverBegan() override { events << QStringLiteral("hover began"); }
    void triangleButtonHoverEnded() override { events << QStringLiteral("hover ended"); }

    int level;
    QString text;
    QStringList events;
};

struct FakeOutline : KQIndicatorEditor {
    std::shared_ptr<FakeItem> add(int level, const QString& text = QStringLiteral("text"))
    {
        auto item = std::make_shared<FakeItem>(level, text);
        items.push_back(item);
        return item;
    }

    std::vector<ItemPtr> outlineItems() const override { return items; }
    ItemPtr getSuperItemOfSubitem(const ItemPtr& item) const override
    {
        const auto it = std::find(items.begin(), items.end(), item);
        for (auto before = it; it != items.end() && before != items.begin();) {
            --before;
            if ((*before)->getLayerIndex() < item->getLayerIndex())
                return *before;
        }
        return nullptr;
    }
    std::vector<ItemPtr> subitemsOfItem(const ItemPtr& item) const override
    {
        std::vector<ItemPtr> subitems;
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end())
            return subitems;
        for (++it; it != items.end() && (*it)->getLayerIndex() > item->getLayerIndex(); ++it)
            subitems.push_back(*it);
        return subitems;
    }

    std::vector<ItemPtr> items;
};
