#pragma once

#include "accessories/KQCategoriesViewController.h"
#include "documents/KQEditorExporter.h"
#include "documents/KQEditorExporterDocument.h"
#include "documents/KQEditorExporterOutline.h"
#include "documents/KQEditorExporterStatistics.h"
#include "editor/KQEditorServices.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "tests/support/Printers.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Categories that let an item keep any id, so a test can give an item a
// category the list does not hold (as a file can).
class PermissiveCategories : public KQCategoriesViewController {
public:
    bool categoryExists(int categoryId) const override { return categoryId >= -1; }
};

class FakeExporterOutline : public KQEditorExporterOutline {
public:
    platform::AttributedString getTitleAttributed() const override { return title; }
    bool categoriesFilterActive() const override { return filterActive; }
    QString categoriesHeaderTitle() const override { return filterHeader; }

    platform::AttributedString title;
    bool filterActive = false;
    QString filterHeader;
};

class FakeExporterDocument : public KQEditorExporterDocument {
public:
    QString pdfExportPath() const override { return pdfPath; }
    bool pdfIncludeFolded() const override { return includeFolded; }
    QString opmlExportPath() const override { return opmlPath; }
    qint8 opmlNoteOption() const override { return noteOption; }
    bool opmlIncludeCategories() const override { return includeCategories; }
    bool opmlIncludeCheckboxes() const override { return includeCheckboxes; }

    QString pdfPath;
    bool includeFolded = false;
    QString opmlPath;
    qint8 noteOption = 0;
    bool includeCategories = false;
    bool includeCheckboxes = false;
};

class FakeExporterStatistics : public KQEditorExporterStatistics {
public:
    QStringList statsTypeArray() const override { return names; }
    platform::Dictionary getData() const override { return data; }

    QStringList names;
    platform::Dictionary data;
};

// A prepared editor with a categories controller, its exporter and the
// exporter's sources, and items a test builds and puts in the outline.
class EditorExporterFixture : public ::testing::Test {
protected:
    using ItemPtr = KQEditorViewController::ItemPtr;

    void SetUp() override
    {
        editor = KQEditorViewController::make();
        KQEditorServices services;
        services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>&) {
            return KQCategoriesViewController::make<PermissiveCategories>();
        };
        editor->setServices(services);
        editor->view();
        exporter = KQEditorExporter::initWithEditor(editor);
        exporter->setOutlineSource(outline);
        exporter->setDocumentSource(document);
        exporter->setStatisticsSource(statistics);
    }

    ItemPtr makeItem(const QString& text, int level = 0)
    {
        auto item = KQItemViewController::make();
        item->setEditor(editor);
        item->view();
        item->setItemString(text);
        item->setLayer(level);
        return item;
    }

    void setOutline(const std::vector<ItemPtr>& items)
    {
        editor->beginEditingOutlineOrder();
        while (editor->getItemCount() > 0)
            editor->removeItemFromOutlineAtIndex(0);
        for (size_t i = 0; i < items.size(); ++i)
            editor->insertItemIntoOutline(items[i], i);
        editor->endEditingOutlineOrder();
    }

    KQCategoriesViewController& categories() const
    {
        return *std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
    }

    // A small real PNG (an item takes no data that is not an image); the
    // shade tells images apart.
    static QByteArray pngData(int shade)
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(QColor(shade, shade, shade));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static void attach(const ItemPtr& item, const QByteArray& data, const QString& type, float scaling = 1.0f)
    {
        ASSERT_TRUE(item->attachImageData_withType_scaling_atPosition_reuseImageView(data, type, scaling,
                                                                                   std::nullopt, nullptr));
    }

    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<KQEditorExporter> exporter;
    std::shared_ptr<FakeExporterOutline> outline = std::make_shared<FakeExporterOutline>();
    std::shared_ptr<FakeExporterDocument> document = std::make_shared<FakeExporterDocument>();
    std::shared_ptr<FakeExporterStatistics> statistics = std::make_shared<FakeExporterStatistics>();
};
