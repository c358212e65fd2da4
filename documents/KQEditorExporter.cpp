/*
 * Builds the indented texts, a suggested name and the image files of an outline by walking the
 * editor's item list. The plain, styled and selection exports all send their items through one
 * template, appendItemLine, whose small overloads pick plain or attributed pieces by the type of
 * the output. A LineContext, made anew for each export, carries the settings and the running image
 * number from item to item. Editor and outline source are locked at the start of a call: without
 * an editor the exports give nothing, and without the outline source only the heading is lost.
 */
#include "documents/KQEditorExporter.h"

#include "documents/KQEditorExporterOutline.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAttributedStringHelper.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/panels/Alert.h"

#include <algorithm>
#include <climits>

namespace {

using ItemPtr = std::shared_ptr<KQItemViewController>;

const QString SeparatorLine = QStringLiteral("- - - - - - - - - - - - - - - - -");
const QString CheckMark = QStringLiteral("  \u2714");
const QString ImageExportErrorMessage = QStringLiteral(
    "Error: Could not export image to this location. Try another export location in the file system.");

// Takes the item's own level, not the one reduced by the base level, so an item keeps its bullet
// however far it is indented. Levels from 4 up share one sign, and anything below 1 gets a plain
// hyphen.
QString bulletForLevel(int level)
{
    switch (level) {
    case 1: return QStringLiteral("\u2043");
    case 2: return QStringLiteral("\u2022");
    case 3: return QStringLiteral("\u25E6");
    default: return level >= 4 ? QStringLiteral("\u30FB") : QStringLiteral("-");
    }
}

// The line forms: the plain and styled exports number their images, the
// selection text does not and opens a note with two spaces.
enum class LineForm { Export, Selection };

void append(QString& out, const QString& piece) { out += piece; }
void append(platform::AttributedString& out, const QString& piece)
{
    out.appendAttributedString(KQEditorExporter::stringAttributed(piece));
}
void append(platform::AttributedString& out, const platform::AttributedString& piece)
{
    out.appendAttributedString(piece);
}

// The first parameter is never read; its type alone selects the overload, which lets the template
// ask for text of the same kind as its output.
QString itemText(const QString&, const KQItemViewController& item) { return item.getItemString(); }
platform::AttributedString itemText(const platform::AttributedString&, const KQItemViewController& item)
{
    return item.getAttributedItemString();
}
QString noteText(const QString&, const KQItemViewController& item) { return item.getNoteString(); }
platform::AttributedString noteText(const platform::AttributedString&, const KQItemViewController& item)
{
    return item.getAttributedNoteString();
}
// Both overloads return a reference, so the argument has to outlive the result; appendItemLine
// keeps the note in a local for that.
const QString& plain(const QString& text) { return text; }
const QString& plain(const platform::AttributedString& text) { return text.string(); }

// The categories pointer owns nothing: the exports hold the locked editor until their last line is
// written. The template takes the context by reference because it advances the image counter.
struct LineContext {
    const KQItemCategories* categories = nullptr;
    bool checkBoxesShown = false;
    LineForm form = LineForm::Export;
    int baseLevel = 0;
    int imageCounter = 0;
};

template <typename Text>
void appendItemLine(Text& out, const KQItemViewController& item, LineContext& context)
{
    const int level = item.getLayerIndex();
    // With base level 1, an item at level 3 is indented by two layers, which makes four spaces.
    // The exports leave the base at 0, so there the same item gets six.
    append(out, KQEditorExporter::indentationStringForLayer(std::max(0, level - context.baseLevel)));
    append(out, bulletForLevel(level) + QLatin1Char(' '));
    append(out, itemText(out, item));

    const auto note = noteText(out, item);
    const QString& notePlain = plain(note);
    // Each end is checked on its own, so a note that brings its own brackets is not wrapped twice:
    // "milk" becomes "(milk)", "(milk)" stays, and "(milk" gains only the closing one. An empty
    // note adds nothing.
    if (!notePlain.isEmpty()) {
        if (notePlain.startsWith(QLatin1Char('(')))
            append(out, QStringLiteral("  "));
        else
            append(out, context.form == LineForm::Selection ? QStringLiteral("  (") : QStringLiteral(" ("));
        append(out, note);
        if (!notePlain.endsWith(QLatin1Char(')')))
            append(out, QStringLiteral(")"));
    }

    for (size_t i = 0; i < item.getAttachedImagesData().size(); ++i) {
        // Only the export form uses the counter, which starts at 0 and is not reset between items:
        // an item with two images and a later one with a single image give 0, 1 and 2.
        if (context.form == LineForm::Selection)
            append(out, QStringLiteral(" <Img.>"));
        else
            append(out, platform::format(QStringLiteral(" <Img. %i>"), context.imageCounter++));
    }

    // A negative category means none, and an id without a name is passed over silently.
    if (context.categories && item.getCategory() >= 0)
        if (const auto name = context.categories->nameForCategoryId(item.getCategory()))
            append(out, platform::format(QStringLiteral("  [%@]"), *name));

    if (context.checkBoxesShown && item.isChecked())
        append(out, CheckMark);
    // The line is ended before the separator is added, so the separator stands on a line of its
    // own below the item.
    append(out, QStringLiteral("\n"));
    if (item.drawSeperatorLine())
        append(out, QStringLiteral("  ") + SeparatorLine + QLatin1Char('\n'));
}

LineContext lineContextFor(const KQEditorViewController& editor, LineForm form)
{
    LineContext context;
    context.categories = editor.categoriesController().get();
    context.checkBoxesShown = editor.checkBoxesShown();
    context.form = form;
    return context;
}

// Any entry counts, a dangling link included: the atomic write would
// replace it.
bool nameTaken(const QString& path)
{
    return platform::FileSystem::attributesOfItem(path).has_value();
}

// Runs modally, so an export waits here until the alert is dismissed and may stop again at the
// next image that fails. The message is fixed; the informative text gives the reason.
void showImageExportAlert(const QString& informativeText)
{
    auto alert = std::make_shared<platform::Alert>();
    alert->setAlertStyle(platform::AlertStyle::Warning);
    alert->setMessageText(platform::localized(ImageExportErrorMessage));
    alert->setInformativeText(informativeText);
    alert->runModal();
}

}  // namespace

KQEditorExporter::KQEditorExporter(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}

std::shared_ptr<KQEditorExporter> KQEditorExporter::initWithEditor(const std::shared_ptr<KQEditorViewController>& editor)
{
    return std::make_shared<KQEditorExporter>(editor);
}

platform::AttributedString KQEditorExporter::stringAttributed(const QString& string)
{
    return platform::AttributedString(string);
}

QString KQEditorExporter::indentationStringForLayer(int layer)
{
    return QString(2 * std::max(0, layer), QLatin1Char(' '));
}

QString KQEditorExporter::safeImageFileExtension(const QString& type)
{
    constexpr int MaxExtensionLength = 16;
    QString extension;
    for (const QChar c : type) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        // Stops at the first unfit character instead of skipping it: "tar.gz" gives "tar", and a
        // type that starts with a dot or slash gives an empty string.
        if (!safe || extension.size() == MaxExtensionLength)
            break;
        extension += c;
    }
    return extension;
}

// Tries the outline title, the display name of a document that has a file, the text of the first
// item and finally a localized word, so the fallback applies even without an editor. The result
// may contain characters unfit for a file name; KQDraftsController replaces those and limits the
// length.
QString KQEditorExporter::fittingNameForOutline() const
{
    auto editor = this->editor();
    if (auto outline = outline_.lock()) {
        const QString title = outline->getTitleAttributed().string();
        if (!title.isEmpty())
            return title;
    }
    if (editor) {
        if (auto document = std::dynamic_pointer_cast<platform::Document>(editor->document()))
            if (document->fileURL())
                return document->displayName();
    }
    const QString first = editor && !editor->outlineList().empty() ? editor->outlineList().front()->getItemString()
                                                                    : QString();
    if (first.isEmpty())
        return platform::localized("Outline");
    // A text of 22 units is returned whole. From 23 on, the first 20 are kept and four characters
    // added, so the result is 24 long.
    if (first.size() >= 23)
        return first.left(20) + QStringLiteral("... ");
    return first;
}

QString KQEditorExporter::exportPlainText() const
{
    auto editor = this->editor();
    if (!editor)
        return {};
    QString text;
    if (auto outline = outline_.lock()) {
        text = outline->getTitleAttributed().string();
        if (outline->categoriesFilterActive())
            text += QStringLiteral(": ") + outline->categoriesHeaderTitle();
    }
    // The blank line belongs to the heading; without one the text begins directly with the first
    // item.
    if (!text.isEmpty())
        text += QStringLiteral("\n\n");
    LineContext context = lineContextFor(*editor, LineForm::Export);
    for (const ItemPtr& item : editor->outlineList())
        if (!item->itemIsHidden())
            appendItemLine(text, *item, context);
    return text;
}

platform::AttributedString KQEditorExporter::exportStyledTextAtSize_Color(float size,
                                                                         const platform::Color& color) const
{
    platform::AttributedString text;
    text.setMutable(true);
    auto editor = this->editor();
    if (!editor)
        return text;
    if (auto outline = outline_.lock()) {
        text.appendAttributedString(outline->getTitleAttributed());
        if (outline->categoriesFilterActive())
            append(text, QStringLiteral(": ") + outline->categoriesHeaderTitle());
    }
    if (text.length() > 0)
        append(text, QStringLiteral("\n\n"));
    LineContext context = lineContextFor(*editor, LineForm::Export);
    for (const ItemPtr& item : editor->outlineList())
        if (!item->itemIsHidden())
            appendItemLine(text, *item, context);
    // Comes last so that it also covers the pieces appended without any style, such as bullets,
    // brackets and image marks.
    return KQAttributedStringHelper::unifyAttributedStringStyle(text, size, color);
}

QString KQEditorExporter::plainTextOfSelectedItems() const
{
    auto editor = this->editor();
    if (!editor)
        return {};
    std::vector<ItemPtr> items = editor->selectedItems();
    // With nothing selected, the active item stands in for the selection.
    if (items.empty() && editor->activeItem())
        items.push_back(editor->activeItem());
    if (items.empty())
        return {};

    LineContext context = lineContextFor(*editor, LineForm::Selection);
    // The base is the shallowest level of the whole outline, not of the selection, so a lone
    // selected item at level 3 still keeps its indentation. INT_MAX survives only when the outline
    // is empty and is then turned into 0.
    int baseLevel = INT_MAX;
    for (const ItemPtr& item : editor->outlineList())
        baseLevel = std::min(baseLevel, item->getLayerIndex());
    context.baseLevel = baseLevel == INT_MAX ? 0 : baseLevel;

    QString text;
    for (const ItemPtr& item : items)
        if (item && !item->itemIsHidden())
            appendItemLine(text, *item, context);
    return text;
}

void KQEditorExporter::exportImageAttachmentsToURL(const platform::Url& folder) const
{
    auto editor = this->editor();
    if (!editor)
        return;
    const QString directory = folder.path();
    int counter = 0;
    for (const ItemPtr& item : editor->outlineList()) {
        const auto& data = item->getAttachedImagesData();
        const auto& types = item->getAttachedImagesTypes();
        // The counter moves in the loop header, so an image that is left out still uses up its
        // number and the later names do not shift.
        for (size_t i = 0; i < data.size(); ++i, ++counter) {
            // The list of types may be shorter than the list of images; such an image is written
            // without an extension.
            const QString extension = safeImageFileExtension(i < types.size() ? types[i] : QString());
            const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
            const QString base = QString::number(counter);
            // Numbered names up to k = 100; when even that one is taken the
            // image is left out rather than written over a file of the user's.
            QString path = directory + QLatin1Char('/') + base + suffix;
            // When "0.png" is taken, "0 (1).png" follows, then "0 (2).png" and so on. The loop
            // ends without testing the name it made for k = 100, which is why the check after it
            // is needed.
            for (int k = 1; k <= 100 && nameTaken(path); ++k)
                path = directory + QLatin1Char('/') + platform::format(QStringLiteral("%@ (%i)%@"), base, k, suffix);
            if (nameTaken(path)) {
                showImageExportAlert(platform::format(
                    platform::localized("Every name from “%@” to “%@” is taken in this folder."), base + suffix,
                    platform::format(QStringLiteral("%@ (100)%@"), base, suffix)));
                continue;
            }
            QString error;
            if (!platform::FileSystem::writeFileAtomically(path, data[i], &error))
                showImageExportAlert(error);
        }
    }
}
