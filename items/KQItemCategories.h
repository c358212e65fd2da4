#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/text/Color.h"

#include <QString>
#include <optional>

// What an item asks of its document's categories: whether an id may be set,
// and the name and colour that a categorised item shows.
class KQItemCategories {
public:
    virtual ~KQItemCategories() = default;

    // True from -1 (no category) up to the number of categories minus one.
    virtual bool categoryExists(int categoryId) const = 0;
    // The category records in id order ({"name", "colorId", ...}).
    virtual platform::Array categoriesArray() const = 0;
    virtual std::optional<QString> nameForCategoryId(int categoryId) const = 0;
    // The scheme colour for a record's "colorId".
    virtual platform::Color categoryColorForId(const platform::Value& colorId) const = 0;
    // Appends a category with the name and answers its id; -1 when none
    // could be made.
    virtual int addCategoryNamed(const QString& /*name*/) { return -1; }

    // What a loaded document brings: its own colours first, then its
    // category records.
    virtual void setCustomCategoryColors(const platform::Array& /*colors*/) {}
    virtual void loadFromCategoryArray(const platform::Array& /*records*/) {}
};
