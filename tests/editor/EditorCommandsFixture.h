#pragma once

#include "documents/KQEditorExporter.h"
#include "platform/core/base/Log.h"
#include "tests/editor/operations/OperationsFixture.h"
#include "tests/items/FakeItemCategories.h"

#include <QString>
#include <memory>

// The operations fixture with what the editor's commands reach besides:
// two categories, the document's plain-text exporter and the editor's view
// as the window's content, so item text views can take the focus.
class EditorCommandsFixture : public OperationsFixture {
protected:
    KQEditorServices moreServices() override
    {
        categories->categories = {{QStringLiteral("Red"), platform::Color::redColor()},
                                  {QStringLiteral("Blue"), platform::Color::blueColor()}};
        KQEditorServices services;
        services.makeCategoriesController = [this](const std::shared_ptr<KQEditorViewController>&) {
            return categories;
        };
        services.plainTextOfSelectedItems = [](const std::shared_ptr<KQEditorViewController>& editor) {
            return KQEditorExporter::initWithEditor(editor)->plainTextOfSelectedItems();
        };
        return services;
    }

    void SetUp() override
    {
        OperationsFixture::SetUp();
        window->setContentView(editor->view());
        platform::LogCapture::clear();
    }

    // fill, with the first item active, as the user finds a new outline.
    std::vector<ItemPtr> fillActive(std::initializer_list<std::pair<const char*, int>> items)
    {
        auto made = fill(items);
        editor->setActiveItem(made.front());
        return made;
    }

    ItemPtr byText(const QString& text) const
    {
        for (const auto& item : editor->outlineList())
            if (item->getItemString() == text)
                return item;
        return nullptr;
    }

    std::shared_ptr<FakeItemCategories> categories = std::make_shared<FakeItemCategories>();
};
