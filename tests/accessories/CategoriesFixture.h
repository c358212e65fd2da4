#pragma once

#include "FakeAccessoriesEditor.h"
#include "RecordingCategoriesController.h"

#include <gtest/gtest.h>

// An editor fake with its categories controller and category filter, wired
// as the editor's prepare wires them.
class CategoriesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_shared<FakeAccessoriesEditor>();
        categories = KQCategoriesViewController::make<RecordingCategoriesController>();
        categories->setEditor(editor);
        editor->categories = categories;
        filter = std::make_shared<KQCategoryFilterController>(editor);
        editor->filter = filter;
    }

    // Categories of these names, then the items.
    void withCategories(const QStringList& names, std::vector<FakeAccessoriesEditor::Item> items = {})
    {
        for (const QString& name : names)
            ASSERT_GE(categories->addCategoryNamed(name), 0) << name.toStdString();
        editor->items = std::move(items);
        categories->drawing.clear();
    }

    std::shared_ptr<FakeAccessoriesEditor> editor;
    std::shared_ptr<RecordingCategoriesController> categories;
    std::shared_ptr<KQCategoryFilterController> filter;
};
