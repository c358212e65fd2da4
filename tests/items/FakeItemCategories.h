/*
 * Answers category queries in item tests from a vector that the test fills. A category's id is its
 * position in that vector, so inserting or erasing an entry renumbers those behind it. Ids outside
 * the vector give no name and a light gray colour.
 */
#pragma once

#include "items/KQItemCategories.h"

#include <vector>

// A document's categories as plain records: name and colour per id.
class FakeItemCategories : public KQItemCategories {
public:
    struct Category {
        QString name;
        platform::Color color;
    };
    std::vector<Category> categories;

    bool categoryExists(int categoryId) const override
    {
        // -1 passes here although nameForCategoryId has no name for it: with two categories, -1, 0
        // and 1 exist, while -2 and 2 do not.
        return categoryId >= -1 && categoryId < int(categories.size());
    }
    platform::Array categoriesArray() const override
    {
        platform::Array records;
        for (size_t i = 0; i < categories.size(); ++i)
            records.append(platform::Dictionary{{QStringLiteral("name"), categories[i].name},
                                                {QStringLiteral("colorId"), int(i)}});
        return records;
    }
    std::optional<QString> nameForCategoryId(int categoryId) const override
    {
        if (categoryId < 0 || categoryId >= int(categories.size()))
            return std::nullopt;
        return categories[size_t(categoryId)].name;
    }
    platform::Color categoryColorForId(const platform::Value& colorId) const override
    {
        const int id = colorId.intValue();
        if (!colorId.isNumber() || id < 0 || id >= int(categories.size()))
            return platform::Color::lightGrayColor();
        return categories[size_t(id)].color;
    }
};
