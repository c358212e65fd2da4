/*
 * Collects the outline into a KQParserOPML writer, which then produces either OPML or LaTeX. Both
 * exports share the same gathering step, so category names and check marks look alike in each;
 * they differ in that only OPML receives image names. Notes are handed over separately from the
 * item text, and the writer applies the note option.
 */
#include "documents/KQEditorExporter.h"

#include "documents/KQEditorExporterOutline.h"
#include "documents/KQParserOPML.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Format.h"

namespace {

// The text presentation selector keeps the mark from turning into a
// coloured emoji in outliners that read the file.
const QString OutlineCheckMark = QStringLiteral("  \u2714\uFE0E");

}  // namespace

std::shared_ptr<KQParserOPML> KQEditorExporter::writerWithItems(bool includeCategories, bool includeCheckboxes,
                                                                bool withImageNames) const
{
    auto writer = std::make_shared<KQParserOPML>();
    // Set before the editor is tested, so that without an editor the result still has its title
    // and simply no items.
    writer->setOutlineTitle(plainTitle());
    auto editor = this->editor();
    if (!editor)
        return writer;
    const KQItemCategories* categories = editor->categoriesController().get();
    // Check marks need both the caller's wish and an editor that is showing its checkboxes.
    const bool checksWritten = includeCheckboxes && editor->checkBoxesShown();
    int imageCounter = 0;
    for (const auto& item : editor->outlineList()) {
        QString text = item->getItemString();
        // The category goes in before the check mark, so a checked "Milk" in category "Shop" reads
        // "Milk  [Shop]" and then the mark. An id without a name adds nothing.
        if (includeCategories && categories && item->getCategory() >= 0)
            if (const auto name = categories->nameForCategoryId(item->getCategory()))
                text += platform::format(QStringLiteral("  [%@]"), *name);
        if (checksWritten && item->isChecked())
            text += OutlineCheckMark;
        QStringList imageNames;
        // Names are numbered from 0 across the whole outline, so "Img. 0" occurs once, not once
        // per item.
        if (withImageNames)
            for (size_t i = 0; i < item->getAttachedImagesData().size(); ++i)
                imageNames.append(platform::format(QStringLiteral("Img. %i"), imageCounter++));
        writer->addItemWithText(text, item->getNoteString(), imageNames, item->getItemIndex(), item->getLayerIndex());
    }
    return writer;
}

QString KQEditorExporter::exportOPMLWithNoteOption_includeCategories_includeCheckboxes(qint8 noteOption,
                                                                                       bool includeCategories,
                                                                                       bool includeCheckboxes) const
{
    return writerWithItems(includeCategories, includeCheckboxes, true)->exportOPMLWithNoteOption(noteOption);
}

QString KQEditorExporter::exportLatexWithCategories_Checkboxes(bool includeCategories, bool includeCheckboxes) const
{
    return writerWithItems(includeCategories, includeCheckboxes, false)->exportLatex();
}
