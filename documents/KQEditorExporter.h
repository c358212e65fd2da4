#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"

#include <QString>
#include <memory>

class KQEditorExporterDocument;
class KQEditorExporterOutline;
class KQEditorExporterStatistics;
class KQEditorViewController;
class KQParserOPML;

namespace platform {
class Document;
}

// Turns one editor's outline into other forms: indented plain and styled
// text, the text of the selected items, image files, a file name and the
// plain-text description stored inside ".kq2doc" files. It holds its editor
// and sources weakly, reads them when asked and changes nothing in them.
class KQEditorExporter : public platform::Object {
public:
    explicit KQEditorExporter(const std::shared_ptr<KQEditorViewController>& editor);
    static std::shared_ptr<KQEditorExporter> initWithEditor(const std::shared_ptr<KQEditorViewController>& editor);
    QString className() const override { return QStringLiteral("KQEditorExporter"); }

    // Where the values the editor does not hold itself come from; a source
    // that is missing gives the neutral values.
    void setOutlineSource(const std::shared_ptr<KQEditorExporterOutline>& source) { outline_ = source; }
    void setDocumentSource(const std::shared_ptr<KQEditorExporterDocument>& source) { document_ = source; }
    void setStatisticsSource(const std::shared_ptr<KQEditorExporterStatistics>& source) { statistics_ = source; }

    QString fittingNameForOutline() const;
    QString exportPlainText() const;
    platform::AttributedString exportStyledTextAtSize_Color(float size, const platform::Color& color) const;
    QString plainTextOfSelectedItems() const;
    // One file per attached image of every item; a failed write or an
    // image for which every free name is taken is reported, and the export
    // goes on with the next image.
    void exportImageAttachmentsToURL(const platform::Url& folder) const;
    // Every item, hidden or not, through the OPML and LaTeX writers, which
    // escape the texts for their output. The note option is the writer's.
    QString exportOPMLWithNoteOption_includeCategories_includeCheckboxes(qint8 noteOption, bool includeCategories,
                                                                         bool includeCheckboxes) const;
    QString exportLatexWithCategories_Checkboxes(bool includeCategories, bool includeCheckboxes) const;
    QString exportSimpleKQXML() const;

    // New untitled, changed documents through the shared document
    // controller: one outline per category with the items that carry it,
    // and one of what the filter and hoisting show now. When the new
    // document cannot read the outline, it is closed again and the error
    // shown, so no empty window is left behind.
    void createOutlineFromCategories() const;
    void createOutlineFromFilter() const;

    static platform::AttributedString stringAttributed(const QString& string);
    static QString indentationStringForLayer(int layer);
    // The leading letters and digits of an image type string (at most
    // sixteen), so a type read from a file can never add a folder or a
    // second extension to an exported file's name.
    static QString safeImageFileExtension(const QString& type);

private:
    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }
    QString plainTitle() const;
    // "title", "outlineContent", "quickStats", "quickStatsData" and "showCheckboxes".
    platform::Dictionary newDocumentDictionary(const QString& title, const platform::Array& items) const;
    // The new document, filled and marked changed; none when it could not
    // be opened or read (the error is shown).
    static std::shared_ptr<platform::Document> openNewDocumentWithDictionary(const platform::Dictionary& dict);
    // The writer filled with every item; image names only where they are
    // written (the OPML form).
    std::shared_ptr<KQParserOPML> writerWithItems(bool includeCategories, bool includeCheckboxes,
                                                  bool withImageNames) const;

    std::weak_ptr<KQEditorViewController> editor_;
    std::weak_ptr<KQEditorExporterOutline> outline_;
    std::weak_ptr<KQEditorExporterDocument> document_;
    std::weak_ptr<KQEditorExporterStatistics> statistics_;
};
