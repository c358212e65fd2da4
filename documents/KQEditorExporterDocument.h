#pragma once

#include <QString>

// The document's export state that travels in the plain-text description:
// the PDF and OPML export files (empty paths while there are none) and
// their settings.
class KQEditorExporterDocument {
public:
    virtual ~KQEditorExporterDocument() = default;
    virtual QString pdfExportPath() const = 0;
    virtual bool pdfIncludeFolded() const = 0;
    virtual QString opmlExportPath() const = 0;
    virtual qint8 opmlNoteOption() const = 0;
    virtual bool opmlIncludeCategories() const = 0;
    virtual bool opmlIncludeCheckboxes() const = 0;
};
