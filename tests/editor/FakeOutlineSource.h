#pragma once

#include "editor/KQItemsFetcherSource.h"
#include "items/KQItemViewController.h"

#include <initializer_list>
#include <memory>
#include <vector>

// An outline list made of real items with the given levels, numbered by
// position, for the classes that read the editor's list.
struct FakeOutlineSource : KQItemsFetcherSource {
    const std::vector<KQItemViewControllerPtr>& outlineList() const override { return items; }

    KQItemViewControllerPtr add(int level)
    {
        auto item = KQItemViewController::make();
        item->setLayer(level);
        item->setIndex(int(items.size()));
        items.push_back(item);
        return item;
    }
    void addLevels(std::initializer_list<int> levels)
    {
        for (int level : levels)
            add(level);
    }
    // The list's positions of the items, for comparing answers.
    std::vector<int> positionsOf(const std::vector<KQItemViewControllerPtr>& list) const
    {
        std::vector<int> positions;
        for (const auto& item : list)
            positions.push_back(positionOf(item));
        return positions;
    }
    int positionOf(const KQItemViewControllerPtr& item) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item)
                return int(i);
        return -1;
    }

    std::vector<KQItemViewControllerPtr> items;
};
