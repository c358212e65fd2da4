/*
 * Decides for each paste, copy, cut, link click and file drag whether the text itself or the
 * outline item and its editor handles it. A paste tries the pasteboard's contents in a fixed
 * order, whole items, then files, then image data, and reaches pasteText only when none of those
 * branches applies. Copy and cut act on selected text if there is some and on whole items
 * otherwise. The item and its editor are looked up when needed, and without them the item-level
 * requests do nothing.
 */
#include "items/KQEditorTextView.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/KQCapabilityManager.h"
#include "items/KQEditorTextViewEditor.h"
#include "items/KQEditorTextViewItem.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Url.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardValue.h"

using namespace platform;

namespace {

// Image files are dropped on the row, not into the text.
bool isImageFileExtension(const QString& extension)
{
    static const QStringList extensions = {QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                           QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("tiff"),
                                           QStringLiteral("heic")};
    return extensions.contains(extension);  // as written: "PNG" is not one of them
}

// An empty line counts as blank too. Only spaces and tabs are looked for, so a line holding a
// no-break space is kept.
bool isBlank(const QString& line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// The text cut at every newline character, blank pieces left out, the
// others kept as they are.
QStringList splitIntoLines(const QString& text)
{
    const CharacterSet& newline = CharacterSet::newline();
    QStringList lines;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // piece just as a newline would. "a\n\n b" is cut into "a", "" and " b", and the empty piece
    // is dropped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !newline.contains(text.at(i).unicode()))
            continue;
        const QString piece = text.mid(start, i - start);
        if (!isBlank(piece))
            lines.append(piece);
        start = i + 1;
    }
    return lines;
}

}  // namespace

void KQEditorTextView::paste(const ObjectPtr&)
{
    auto pasteboard = Pasteboard::generalPasteboard();
    if (pasteboard->pasteboardItems().empty())
        return;
    auto i = item();
    auto editor = i ? i->textViewEditor() : nullptr;
    // The first pasteboard item alone chooses the branch, while the file and image reads below go
    // through the whole pasteboard.
    const QStringList types = pasteboard->pasteboardItems().front()->types();
    const bool images = KQCapabilityManager::imagesPossible() && i;

    // This returns even without an editor, so copied outline items never fall through to the image
    // or text branches.
    if (types.contains(KQItemViewController::PasteboardType)) {
        if (editor)
            editor->pasteAfterActive();
        return;
    }
    // Files come before image data, so a pasteboard offering both is read as files. The extension
    // is not checked here: the bytes of every file that loads go to the item, with the extension
    // as their type.
    if (images && types.contains(PasteboardType::FileURL)) {
        Dictionary options;
        options.set(PasteboardReadingOptionKey::URLReadingFileURLsOnly, true);
        for (const auto& object : pasteboard->readObjectsForClasses_options({PasteboardValue::urlClass()}, options)) {
            const Url* url = std::static_pointer_cast<PasteboardValue>(object)->value().url();
            if (!url)
                continue;
            // Files that do not load are skipped.
            if (auto data = FileSystem::readFile(url->path()))
                i->addImageDataAttachment_withType(*data, url->pathExtension());
        }
        return;
    }
    // TIFF is tested before PNG, so a pasteboard with both attaches TIFF data made from the
    // decoded image. The PNG branch passes the pasteboard's bytes on unchanged.
    if (images && types.contains(PasteboardType::TIFF)) {
        for (const auto& object : pasteboard->readObjectsForClasses_options({PasteboardValue::imageClass()})) {
            if (const Image* image = std::static_pointer_cast<PasteboardValue>(object)->value().as<Image>())
                i->addImageDataAttachment_withType(image->TIFFRepresentation(), QStringLiteral("tiff"));
        }
        return;
    }
    if (images && types.contains(PasteboardType::PNG)) {
        if (auto data = pasteboard->dataForType(PasteboardType::PNG))
            i->addImageDataAttachment_withType(*data, QStringLiteral("png"));
        return;
    }
    pasteText();
}

void KQEditorTextView::pasteText()
{
    auto pasteboard = Pasteboard::generalPasteboard();
    const auto strings = pasteboard->readObjectsForClasses_options({PasteboardValue::stringClass()});
    if (strings.empty())
        return;
    const QString text = std::static_pointer_cast<PasteboardValue>(strings.front())->value().string();
    const bool split = pastingTextCanCreateNewItems_ &&
                       KQAppPrefsController::sharedController()->getPrefBoolForKey(QStringLiteral("editorSplitPastedText"));
    // Without splitting the list has exactly one entry, the whole text with its line breaks, and
    // so takes the cursor branch below.
    const QStringList lines = split ? splitIntoLines(text) : QStringList{text};
    // With splitting on, "abc\n" leaves one line and inserts "abc" at the cursor, two or more
    // lines go to the editor together, and text of blank lines alone pastes nothing.
    if (lines.size() == 1) {
        if (!lines.front().isEmpty())
            insertStringAtCursor(lines.front());
    } else if (lines.size() > 1) {
        if (auto i = item())
            if (auto editor = i->textViewEditor())
                editor->pastePlainTextStrings(lines);
    }
}

void KQEditorTextView::copy(const ObjectPtr& sender)
{
    if (selectedRange().length > 0) {
        TextView::copy(sender);
        return;
    }
    if (auto i = item())
        if (auto editor = i->textViewEditor())
            editor->copySelected();
}

void KQEditorTextView::cut(const ObjectPtr& sender)
{
    if (selectedRange().length > 0) {
        TextView::cut(sender);
        return;
    }
    if (auto i = item())
        if (auto editor = i->textViewEditor())
            editor->cutSelected();
}

void KQEditorTextView::clickedOnLink_atIndex(const Value& link, qint64 characterIndex)
{
    if (KQCapabilityManager::contentLinksPossible()) {
        const Url* url = link.url();
        // A link that holds no URL is read as a string up to its first colon, or whole if it has
        // none.
        const QString scheme = url ? url->scheme() : link.string().section(QLatin1Char(':'), 0, 0);
        // This test comes before the preference for ordinary links, so content links work even
        // when that preference is off.
        if (scheme == QStringLiteral("kqcontentlink")) {
            if (auto i = item())
                if (auto editor = i->textViewEditor())
                    editor->followContentLink(link);
            return;
        }
    }
    if (KQAppPrefsController::sharedController()->getPrefBoolForKey(QStringLiteral("editorEnableLinks"))) {
        TextView::clickedOnLink_atIndex(link, characterIndex);
        return;
    }
    // With links switched off, a click on one only places the cursor there.
    setSelectedRange(Range{characterIndex, 0});
}

unsigned KQEditorTextView::dragOperationForDraggingInfo_type(DraggingSession& info, const QString& type)
{
    if (auto pasteboard = info.draggingPasteboard()) {
        // A single image file among the dragged items refuses the whole drag for the text.
        for (const auto& pasteboardItem : pasteboard->pasteboardItems()) {
            const auto written = pasteboardItem->stringForType(PasteboardType::FileURL);
            if (!written)
                continue;
            const auto url = Url::URLWithString(written->trimmed());
            if (url && isImageFileExtension(url->pathExtension()))
                return DragOperation::None;
        }
    }
    return TextView::dragOperationForDraggingInfo_type(info, type);
}
