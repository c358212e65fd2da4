/*
 * Opens a real document with a window and editor, and puts a test adapter between the document's
 * export commands and that editor. Tests fill the outline from dictionaries, run a command, then
 * look at the files in a temporary folder, at the questions recorded by the interaction broker, or
 * at the zoom changes and messages recorded by the adapter. The document's editor must exist
 * before the adapter can wrap it, which fixes the order of steps in makeDocument().
 */
#pragma once

#include "accessories/KQCategoriesViewController.h"
#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQDocumentExportsEditorAdapter.h"
#include "editor/KQEditorServices.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/documents/DocumentController.h"
#include "tests/documents/KQDocumentTestFixture.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The real editor's items and print layout, with what the editor does not
// hold yet played by the test: a title, the filter, hoisting, a zoom that
// follows the sheets' sliders, and the short messages, recorded.
class TestExportsEditor : public KQDocumentExportsEditorAdapter {
public:
    using KQDocumentExportsEditorAdapter::KQDocumentExportsEditorAdapter;

    QString getTitle() const override { return title; }
    // The zoom flag makes no difference: both attributed titles are the plain title without
    // attributes.
    platform::AttributedString getTitleAttributedWithZoom(bool) const override
    {
        return platform::AttributedString(title);
    }
    platform::AttributedString getTitleAttributed() const override { return platform::AttributedString(title); }
    float textSizeZoomfactor() const override { return zoom; }
    bool categoriesFilterActive() const override { return filterActive; }
    QString categoriesHeaderTitle() const override { return filterHeader; }
    ItemPtr hoistedItem() const override { return hoisted; }
    // Stores the zoom as well as recording the call, so the next textSizeZoomfactor() returns the
    // new value, as it would after a real change. The list keeps every call in order, including a
    // later one that sets the zoom back.
    void zoomText_displayUserInfo(float newZoom, bool displayUserInfo) override
    {
        zoom = newZoom;
        zoomCalls.emplace_back(newZoom, displayUserInfo);
    }
    void scheduleBlinkInformation_Kind(const QString& text, unsigned kind) override
    {
        // A message "Done" of kind 1 is recorded as "1:Done". The number is filled in first, so a
        // percent sign in the text is not taken for a place to fill.
        messages << QStringLiteral("%1:%2").arg(kind).arg(text);
    }

    QString title;
    // Begins at 1; later values come from zoomText_displayUserInfo() or straight from the test.
    float zoom = 1.0f;
    bool filterActive = false;
    QString filterHeader;
    // Null means that no item is hoisted.
    ItemPtr hoisted;
    std::vector<std::pair<float, bool>> zoomCalls;
    QStringList messages;
};

// A document with its window and real editor, filled from item
// dictionaries, its print and export commands going through a
// TestExportsEditor; files go to a temporary folder.
class ExportsTestFixture : public KQDocumentTestFixture<> {
protected:
    using ItemPtr = KQEditorViewController::ItemPtr;

    // Every test gets a document with the default services. A test that needs others calls
    // makeDocument() again, and document and editor then refer to the new one.
    void SetUp() override
    {
        KQDocumentTestFixture<>::SetUp();
        makeDocument();
    }

    // The editor made with the given services; by default only categories.
    void makeDocument(std::optional<KQEditorServices> editorServices = std::nullopt)
    {
        document = std::make_shared<KQDocument>();
        KQEditorServices services;
        services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>&) {
            return KQCategoriesViewController::make<KQCategoriesViewController>();
        };
        // Given services replace the default set as a whole. They must bring their own categories
        // controller if the test uses categories() or load().
        if (editorServices)
            services = *editorServices;
        // The maker has to be in place before the window controllers are made, since the editor
        // adapter is fetched from the document after that.
        document->setEditorMaker(KQDocumentEditorAdapter::maker(services));
        controller->addDocument(document);
        document->makeWindowControllers();
        document->showWindows();
        auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor());
        // A failure here leaves only this function, with editor still unset or still the earlier
        // one.
        ASSERT_TRUE(adapter);
        // The test adapter takes the document's own editor adapter, so export commands see the
        // same items that load() puts into the editor.
        editor = KQDocumentExportsEditorAdapter::make<TestExportsEditor>(adapter, document);
        document->setExportsEditor(editor);
    }

    KQEditorViewController& editorView() const { return *editor->editorViewController(); }
    KQCategoriesViewController& categories() const
    {
        // The cast is dereferenced unchecked, so the editor must have been made with a
        // KQCategoriesViewController.
        return *std::dynamic_pointer_cast<KQCategoriesViewController>(editorView().categoriesController());
    }

    // Builds one record for load(). The index is only a placeholder that load() overwrites; layer
    // is the nesting level, and a category of -1 stands for none. Items start unchecked and with
    // empty notes.
    static platform::Dictionary item(const QString& text, int layer, int category = -1, bool folded = false)
    {
        return platform::Dictionary{{QStringLiteral("index"), platform::Value::int32(0)},
                                    {QStringLiteral("layer"), platform::Value::int32(layer)},
                                    {QStringLiteral("itemText"), platform::Value(text)},
                                    {QStringLiteral("notesText"), platform::Value(QString())},
                                    {QStringLiteral("category"), platform::Value::int32(category)},
                                    {QStringLiteral("isChecked"), platform::Value::boolean(false)},
                                    {QStringLiteral("subitemsHidden"), platform::Value::boolean(folded)}};
    }

    // The record has no id of its own; items refer to categories by number in their "category"
    // entry.
    static platform::Dictionary category(const QString& name, int colorId)
    {
        return platform::Dictionary{{QStringLiteral("name"), platform::Value(name)},
                                    {QStringLiteral("colorId"), platform::Value::int32(colorId)}};
    }

    // Replaces the outline; categories first, so the items may carry them.
    void load(const std::vector<platform::Dictionary>& items, const std::vector<platform::Dictionary>& records = {})
    {
        platform::Array categoryArray;
        for (const auto& record : records)
            categoryArray.append(platform::Value(record));
        // Runs even without records, in which case an empty array is handed over.
        categories().loadFromCategoryArray(categoryArray);
        platform::Array content;
        int index = 0;
        // Copied on purpose: the index is written into the copy, and the caller's records stay as
        // they were.
        for (auto dict : items) {
            // Numbers the items by their place in the list, so three records get 0, 1 and 2
            // whatever index they came with.
            dict.setObject(QStringLiteral("index"), platform::Value::int32(index++));
            content.append(platform::Value(dict));
        }
        editorView().loadOutlineFromDocumentDictionary(
            platform::Dictionary{{QStringLiteral("outlineContent"), platform::Value(content)}});
    }

    // n items at level 0, "Item 1" … "Item n".
    void loadItems(int count)
    {
        // The texts count from 1 but the indexes from 0: "Item 1" has index 0. A count of 0 loads
        // an empty outline.
        std::vector<platform::Dictionary> items;
        for (int i = 1; i <= count; ++i)
            items.push_back(item(QStringLiteral("Item %1").arg(i), 0));
        load(items);
    }

    // Only builds the name inside the temporary folder; the file need not exist.
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    platform::Url url(const QString& name) const { return platform::Url::fileURLWithPath(path(name)); }
    void writeFile(const QString& name, const QByteArray& data = "old") const
    {
        // The default content "old" lets a test tell a file that was overwritten from one left
        // alone.
        ASSERT_TRUE(platform::FileSystem::writeFileAtomically(path(name), data));
    }
    // Returns "?" if the file cannot be read, so a missing file differs from an empty one.
    QByteArray contents(const QString& name) const { return platform::FileSystem::readFile(path(name)).value_or("?"); }

    // Every question put so far, as "kind: message or prompt".
    static QStringList questions()
    {
        QStringList asked;
        // The records are those since the broker was last reset, in the order they were put.
        for (const auto& record : platform::InteractionBroker::shared().records()) {
            QString text = record["messageText"].string();
            // Some records carry no message text; for those the prompt is used instead.
            if (text.isEmpty())
                text = record["prompt"].string();
            asked << record.kindName() + QStringLiteral(": ") + text;
        }
        return asked;
    }

    // Declared before the document and editor, so it is destroyed after them; the folder and its
    // files are removed then.
    QTemporaryDir folder;
    std::shared_ptr<KQDocument> document;
    std::shared_ptr<TestExportsEditor> editor;
};
