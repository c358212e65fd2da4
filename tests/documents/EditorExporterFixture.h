/*
 * Provides the fixture for testing the exporter against a real editor, with everything the
 * exporter asks of the outline title, the document's export settings and the statistics answered
 * by fakes. The fakes hold plain public fields: a test sets them, and the exporter reads them
 * through the source interfaces when it asks. SetUp joins the pieces, so the fakes can be changed
 * at any time afterwards without building the exporter again.
 */
#pragma once

#include "accessories/KQCategoriesViewController.h"
#include "documents/KQEditorExporter.h"
#include "documents/KQEditorExporterDocument.h"
#include "documents/KQEditorExporterOutline.h"
#include "documents/KQEditorExporterStatistics.h"
#include "editor/KQEditorServices.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "tests/editor/EditorFixture.h"
#include "tests/items/TestImageData.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Categories that let an item keep any id, so a test can give an item a
// category the list does not hold (as a file can).
class PermissiveCategories : public KQCategoriesViewController {
public:
    // Accepts every id from -1 up, whatever the list holds: 7 passes with an empty list, while -2
    // is refused.
    bool categoryExists(int categoryId) const override { return categoryId >= -1; }
};

// Starts with an empty title and no active filter; the header text is returned even when the
// filter is off.
class FakeExporterOutline : public KQEditorExporterOutline {
public:
    platform::AttributedString getTitleAttributed() const override { return title; }
    bool categoriesFilterActive() const override { return filterActive; }
    QString categoriesHeaderTitle() const override { return filterHeader; }

    platform::AttributedString title;
    bool filterActive = false;
    QString filterHeader;
};

// Starts with empty paths, note option 0 and every "include" choice off, so a test sets only the
// option it is about.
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

// The names and the data are independent fields, so a test must fill both to match; nothing here
// keeps them in step.
class FakeExporterStatistics : public KQEditorExporterStatistics {
public:
    QStringList statsTypeArray() const override { return names; }
    platform::Dictionary getData() const override { return data; }

    QStringList names;
    platform::Dictionary data;
};

// The editor fixture's prepared editor, here with a categories controller,
// and its exporter with the exporter's sources.
class EditorExporterFixture : public EditorFixture {
protected:
    // Makes its own editor instead of calling the base SetUp, because the services must be set
    // before the view and its controllers are made.
    void SetUp() override
    {
        editor = KQEditorViewController::make();
        KQEditorServices services;
        services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>&) {
            // make<>() is given the derived class, so the editor works with the permissive check
            // while tests still see a KQCategoriesViewController.
            return KQCategoriesViewController::make<PermissiveCategories>();
        };
        editor->setServices(services);
        // Called for its effect alone; the editor's view exists before the exporter is given the
        // editor.
        editor->view();
        exporter = KQEditorExporter::initWithEditor(editor);
        exporter->setOutlineSource(outline);
        exporter->setDocumentSource(document);
        exporter->setStatisticsSource(statistics);
    }

    // Needs the categories controller from SetUp: the cast result is dereferenced unchecked. The
    // reference is valid only as long as the controller lives.
    KQCategoriesViewController& categories() const
    {
        return *std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
    }

    // A small real PNG (an item takes no data that is not an image); the
    // shade tells images apart.
    static QByteArray pngData(int shade) { return pngImageData(2, 2, QColor(shade, shade, shade)); }

    // A refused attachment is a fatal failure, but ASSERT returns only from this helper, so the
    // calling test runs on. No position is given and no image view is reused.
    static void attach(const ItemPtr& item, const QByteArray& data, const QString& type, float scaling = 1.0f)
    {
        ASSERT_TRUE(item->attachImageData_withType_scaling_atPosition_reuseImageView(data, type, scaling,
                                                                                   std::nullopt, nullptr));
    }

    std::shared_ptr<KQEditorExporter> exporter;
    // Created with the fixture, before SetUp runs, and shared with the exporter; a field set
    // through these pointers is what the exporter reads next.
    std::shared_ptr<FakeExporterOutline> outline = std::make_shared<FakeExporterOutline>();
    std::shared_ptr<FakeExporterDocument> document = std::make_shared<FakeExporterDocument>();
    std::shared_ptr<FakeExporterStatistics> statistics = std::make_shared<FakeExporterStatistics>();
};
