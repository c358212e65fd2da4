/*
 * Provides a fixed pair of categories, with ids 0 and 1, and services that hand a given category
 * source to an editor.
 */
#pragma once

#include "editor/KQEditorServices.h"
#include "items/KQItemCategories.h"
#include "platform/core/text/Color.h"

// Two categories, red and green.
class TwoCategories : public KQItemCategories {
public:
    // An id of -1 passes too, although categoriesArray has records only for 0 and 1.
    bool categoryExists(int id) const override { return id >= -1 && id < 2; }
    platform::Array categoriesArray() const override
    {
        platform::Array records;
        for (int i = 0; i < 2; ++i) {
            platform::Dictionary record;
            record.set(QStringLiteral("colorId"), platform::Value::int32(i));
            records.append(record);
        }
        return records;
    }
    std::optional<QString> nameForCategoryId(int id) const override
    {
        // There is always a name: ids other than 0, -1 among them, come back as Green.
        return id == 0 ? QStringLiteral("Red") : QStringLiteral("Green");
    }
    platform::Color categoryColorForId(const platform::Value& colorId) const override
    {
        return colorId.intValue() == 0 ? platform::Color::colorWithDeviceRed(0.9, 0.1, 0.1, 1)
                                       : platform::Color::colorWithDeviceRed(0.1, 0.8, 0.2, 1);
    }
};

// Services whose editor gets these categories.
inline KQEditorServices servicesWithCategories(const std::shared_ptr<KQItemCategories>& categories)
{
    KQEditorServices services;
    // Each call returns the same object, not a new one, so a caller that keeps its pointer shares
    // it with the editor.
    services.makeCategoriesController = [categories](const std::shared_ptr<KQEditorViewController>&) {
        return categories;
    };
    return services;
}
