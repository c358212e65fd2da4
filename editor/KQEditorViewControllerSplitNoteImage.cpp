/*
 * Splits an item's text at the cursor and adds, removes or changes its note and attached images.
 * The image commands come in pairs: one takes its arguments directly, does the work and registers
 * an undo step, and its ByDict partner unpacks the dictionary of such a step and calls a direct
 * command again. The dictionaries refer to items and image views through KQEditorObjectReference
 * and share their keys, so a key written by one command must be the one its reverse reads. A
 * command that finds nothing to change returns before registering anything, which keeps empty
 * steps off the undo stack.
 */
#include "editor/KQEditorObjectReference.h"
#include "editor/KQEditorViewController.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/KQAttributedStringHelper.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQNotesTextView.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"


// Commands that change one item's text, note or images. They change the
// item directly and register their reverse command, with its argument
// dictionary, on the window's undo manager; the reverse registers its own
// reverse in turn, so undo and redo alternate.

using platform::Dictionary;
using platform::Value;
using ImageViewPtr = std::shared_ptr<KQInlineImageView>;

namespace {

// Written when a step is registered and read when it is undone, so both sides use these constants.
const QString ItemKey = QStringLiteral("item");
const QString ImageViewKey = QStringLiteral("imageView");

std::shared_ptr<platform::UndoManager> undoManagerOf(const KQEditorViewController& editor)
{
    const auto window = editor.docWindow();
    return window ? window->undoManager() : nullptr;
}

// Registers a reverse command of the editor with its dictionary and names it.
void registerReverse(KQEditorViewController& editor, const Dictionary& dict,
                     void (KQEditorViewController::*command)(const Dictionary&), const char* actionName)
{
    const auto manager = undoManagerOf(editor);
    // Without a window the change to the item stands but cannot be undone.
    if (!manager)
        return;
    manager->registerUndo(editor.sharedAs<KQEditorViewController>(), dict,
                          [command](KQEditorViewController& target, Dictionary& d) { (target.*command)(d); });
    manager->setActionName(platform::localized(QString::fromUtf8(actionName)));
}

// The row grows or shrinks with the item's images: its views are laid out
// again, and the table measures the row anew once they are.
void imagesChanged(const KQItemViewController& item)
{
    const auto view = item.itemView();
    if (!view)
        return;
    // The item's view and the row around it are both marked, since the row's height depends on
    // what the item's view contains.
    view->setNeedsLayout(true);
    if (const auto row = view->superview())
        row->setNeedsLayout(true);
}

bool isAttached(const KQItemViewController& item, const ImageViewPtr& view)
{
    const auto& views = item.attachedImageViews();
    // Views are compared by identity, and a null view is never attached.
    return view && std::find(views.begin(), views.end(), view) != views.end();
}

}  // namespace

const QStringList& KQEditorViewController::attachableImageExtensions()
{
    // Lower case and without the dot. The same list filters the open panel and is checked again in
    // addImageFile_toItem, which can also be called with a file that did not come from the panel.
    static const QStringList extensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("tiff"),
                                        QStringLiteral("heic")};
    return extensions;
}

// ---- split ----

void KQEditorViewController::splitActiveItemAtCursor()
{
    const ItemPtr active = effectiveActiveItem();
    const auto window = docWindow();
    const auto textView = active ? active->textView() : nullptr;
    // A note being edited is never split.
    if (!textView || !window || window->firstResponder() != std::static_pointer_cast<platform::Responder>(textView))
        return;
    const platform::AttributedString text = textView->attributedString();
    const platform::Range selection = textView->selectedRange();
    // The split falls at the end of the selection, so selected text stays in the old item. With
    // "Hello world" and a selection at 2 of length 3, the split is 5 and the rest is {5, 6}, which
    // is " world". The minimum keeps the rest from getting a negative length.
    const qint64 split = std::min<qint64>(selection.location + selection.length, text.length());
    const platform::Range rest{split, text.length() - split};

    // Removed through the text view, so that undo takes it back like typing.
    if (textView->shouldChangeTextInRange_replacementString(rest, QString())) {
        textView->replaceCharactersInRange_withString(rest, QString());
        textView->didChangeText();
    }
    // Cut from the text read before the deletion, with its attributes, because the text view no
    // longer holds this part.
    platform::AttributedString moved = text.attributedSubstringFromRange(rest);

    addItemAfterActive();
    // addItemAfterActive returns nothing that is used here; success shows in the active item
    // having changed.
    const ItemPtr added = effectiveActiveItem();
    if (!added || added == active) {
        // No item came to take the text: it goes back where it was, so a
        // failed split loses nothing.
        const platform::Range end{textView->textStorage()->length(), 0};
        // The change is announced with the plain string, but the attributed text goes into the
        // storage, so the formatting comes back too. The empty range at the end is the old split
        // point, as everything behind it was removed.
        if (textView->shouldChangeTextInRange_replacementString(end, moved.string())) {
            textView->textStorage()->replaceCharactersInRange(end, moved);
            textView->didChangeText();
        }
        return;
    }
    // Only text that reaches the new item is normalized; text put back after a failed split
    // returns unchanged.
    if (KQAppPrefsController::sharedController()->getPrefBoolForKey(QStringLiteral("editorNormalizeStrings")))
        moved = KQAttributedStringHelper::normalizeAttributedString(moved);
    added->setItemStringAttributed(moved);
}

// ---- notes ----

void KQEditorViewController::addNoteToActiveItem()
{
    if (const ItemPtr active = effectiveActiveItem())
        addNoteToItem(active);
}

void KQEditorViewController::addNoteToItem(const ItemPtr& item)
{
    if (!item)
        return;
    // Asked before addAndEditNote, after which the answer would always be yes. If the note
    // existed, this call merely opens it for editing, and an undo step would remove a note that it
    // did not add.
    const bool hadNote = item->hasNote();
    makeVisibleByScrolling(item);
    item->addAndEditNote();
    if (hadNote)
        return;
    if (const auto manager = undoManagerOf(*this)) {
        manager->registerUndo(self(), item, [](KQEditorViewController& editor, ItemPtr& target) {
            editor.removeNoteFromItem(target);
        });
        manager->setActionName(platform::localized(QStringLiteral("Add Note")));
    }
}

void KQEditorViewController::removeNoteFromItem(const std::shared_ptr<KQEditorTextViewItem>& textViewItem)
{
    // The parameter has the wider type of text view items; one that is not an item of the editor
    // gives null here and is ignored.
    const ItemPtr item = std::dynamic_pointer_cast<Item>(textViewItem);
    if (!item)
        return;
    // Undoing the removal of a note that was never there would make an
    // empty note out of nothing; only a real removal is undoable.
    const bool hadNote = item->hasNote();
    const auto window = docWindow();
    // If the note has the focus, it passes to the item's text before the note is removed, so that
    // typing continues in the same item.
    if (window && item->notesTextView() &&
        window->firstResponder() == std::static_pointer_cast<platform::Responder>(item->notesTextView()))
        window->makeFirstResponder(item->textView());
    item->removeNote();
    if (!hadNote)
        return;
    if (const auto manager = undoManagerOf(*this)) {
        manager->registerUndo(self(), item, [](KQEditorViewController& editor, ItemPtr& target) {
            editor.addNoteToItem(target);
        });
        manager->setActionName(platform::localized(QStringLiteral("Remove Note")));
    }
}

void KQEditorViewController::setItemStringByData(const Dictionary& dict)
{
    // A reference that no longer yields an item leaves everything unchanged. This command
    // registers no reverse itself.
    if (const ItemPtr item = KQEditorObjectReference::object<Item>(dict.value(ItemKey)))
        item->setItemString(QString(dict.value(QStringLiteral("string")).string()));
}

void KQEditorViewController::setNotesStringByData(const Dictionary& dict)
{
    if (const ItemPtr item = KQEditorObjectReference::object<Item>(dict.value(ItemKey)))
        item->setNote(QString(dict.value(QStringLiteral("string")).string()));
}

// ---- images ----

void KQEditorViewController::addImageFileToActiveItem()
{
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(true);
    panel->setAllowedFileTypes(attachableImageExtensions());
    // The handler runs after this method has returned. It holds the editor weakly, so an open
    // sheet does not keep a closed editor alive, and holds the panel itself because it reads the
    // chosen files from it.
    std::weak_ptr<KQEditorViewController> weak = self();
    panel->beginSheetModalForWindow_completionHandler(docWindow(), [weak, panel](long response) {
        const auto editor = weak.lock();
        if (!editor || response != platform::SavePanel::ModalResponseOK)
            return;
        // The active item is looked up when the sheet closes, not when it opens, and again for
        // each file. With no active item the files are skipped.
        for (const platform::Url& url : panel->URLs())
            editor->addImageFile_toItem(url, editor->effectiveActiveItem());
    });
}

void KQEditorViewController::addImageFile_toItem(const platform::Url& file, const KQItemEditor::ItemPtr& item)
{
    if (!item)
        return;
    const QString extension = file.pathExtension();
    if (!attachableImageExtensions().contains(extension)) {
        platform::logf(QStringLiteral("Attaching type %@ not supported"), extension);
        return;
    }
    const QString path = file.path();
    if (!platform::FileSystem::fileExists(path)) {
        platform::log(QStringLiteral("File at url does not exist!"));
        return;
    }
    // Any backing factor above 1, be it 1.5, 2 or 3, gives a scale of 0.5. Without a window the
    // scale stays at 1.
    float scale = 1.0f;
    if (const auto window = docWindow(); window && window->backingScaleFactor() > 1.0) {
        platform::logf(QStringLiteral("%f"), window->backingScaleFactor());
        scale = 0.5f;
    }
    const std::optional<QByteArray> data = platform::FileSystem::readFile(path);
    // The file can exist and still be unreadable, so the check above does not make this one
    // redundant.
    if (!data)
        return;
    // A new image has neither a recorded position nor an earlier view, unlike one that comes back
    // through addImageDataToItemByDict.
    addImageData_withType_scaling_toItem_atPosition_reuseImageView(*data, extension, scale, item, std::nullopt,
                                                                   nullptr);
}

void KQEditorViewController::addImageData_withType_scaling_toItem_atPosition_reuseImageView(
    const QByteArray& data, const QString& type, float scaling, const KQItemEditor::ItemPtr& item,
    std::optional<unsigned long> position, const std::shared_ptr<KQInlineImageView>& reuseImageView)
{
    if (!item)
        return;
    // The decoded image is used just for this test; the item receives the original bytes and their
    // type.
    if (!platform::Image::fromData(data)) {
        platform::log(QStringLiteral("Error! Data passed is no valid image"));
        return;
    }
    const ImageViewPtr view =
        item->attachImageData_withType_scaling_atPosition_reuseImageView(data, type, scaling, position, reuseImageView);
    if (!view)
        return;
    imagesChanged(*item);
    // Removal needs no more than the item and the view, because detaching the view returns the
    // data for the way back.
    Dictionary added;
    added.set(ItemKey, KQEditorObjectReference::value(item));
    added.set(ImageViewKey, KQEditorObjectReference::value(view));
    registerReverse(*this, added, &KQEditorViewController::removeAttachedImageWithViewByDict, "Add Image");
}

void KQEditorViewController::addImageDataToItemByDict(const Dictionary& dict)
{
    const Value& image = dict.value(QStringLiteral("image"));
    const Value& type = dict.value(QStringLiteral("type"));
    const ItemPtr item = KQEditorObjectReference::object<Item>(dict.value(ItemKey));
    // Image data, type and item are required; position and view may be absent.
    if (image.isNull() || type.isNull() || !item)
        return;
    const Value& position = dict.value(QStringLiteral("position"));
    // A position of 0 is a number and is passed on as such, while a missing one becomes nullopt.
    // Reusing the old view matters for older undo steps: they name the image by its view, and a
    // new view would not be found by isAttached.
    addImageData_withType_scaling_toItem_atPosition_reuseImageView(
        image.data(), type.string(), dict.value(QStringLiteral("scaling")).floatValue(), item,
        position.isNumber() ? std::optional<unsigned long>(position.unsignedLongLongValue()) : std::nullopt,
        KQEditorObjectReference::object<KQInlineImageView>(dict.value(ImageViewKey)));
}

void KQEditorViewController::removeAttachedImageWithView_fromItem(const std::shared_ptr<KQInlineImageView>& view,
                                                                  const KQItemEditor::ItemPtr& item)
{
    if (!item)
        return;
    // The record carries the data, type, scale and position the image had when it was detached. An
    // empty result means that nothing was detached, so there is nothing to undo.
    const std::optional<Dictionary> record = item->detachImageView(view);
    if (!record)
        return;
    imagesChanged(*item);
    Dictionary removed;
    removed.set(ItemKey, KQEditorObjectReference::value(item));
    // These names must match both the record from the item and the keys that
    // addImageDataToItemByDict reads.
    for (const char* key : {"type", "image", "scaling", "position"})
        removed.set(QString::fromUtf8(key), record->value(QString::fromUtf8(key)));
    removed.set(ImageViewKey, KQEditorObjectReference::value(view));
    registerReverse(*this, removed, &KQEditorViewController::addImageDataToItemByDict, "Remove Image");
}

void KQEditorViewController::removeAttachedImageWithViewByDict(const Dictionary& dict)
{
    removeAttachedImageWithView_fromItem(KQEditorObjectReference::object<KQInlineImageView>(dict.value(ImageViewKey)),
                                         KQEditorObjectReference::object<Item>(dict.value(ItemKey)));
}

void KQEditorViewController::changeScaleOfAttachedImageWithView_ofItem_to(const std::shared_ptr<KQInlineImageView>& view,
                                                                          const KQItemEditor::ItemPtr& item, float scale)
{
    // An image view that is not the item's changes nothing, so there is
    // nothing to undo either.
    if (!item || !isAttached(*item, view))
        return;
    // Read before the new scale overwrites it. Going from 1.0 to 0.5 stores 1.0; undoing that sets
    // 1.0 and stores 0.5 for the redo.
    const float previous = item->getAttachedImagesScaleForImageView(view);
    item->scaleImageWithView_to(view, scale);
    imagesChanged(*item);
    Dictionary scaled;
    scaled.set(ItemKey, KQEditorObjectReference::value(item));
    scaled.set(ImageViewKey, KQEditorObjectReference::value(view));
    scaled.set(QStringLiteral("scaling"), Value::float32(previous));
    registerReverse(*this, scaled, &KQEditorViewController::changeScaleOfAttachedImageWithViewByDict, "Scale Image");
}

void KQEditorViewController::changeScaleOfAttachedImageWithViewByDict(const Dictionary& dict)
{
    changeScaleOfAttachedImageWithView_ofItem_to(
        KQEditorObjectReference::object<KQInlineImageView>(dict.value(ImageViewKey)),
        KQEditorObjectReference::object<Item>(dict.value(ItemKey)), dict.value(QStringLiteral("scaling")).floatValue());
}

void KQEditorViewController::moveImageWithView_ofItem_inDirectionDown(const std::shared_ptr<KQInlineImageView>& view,
                                                                      const KQItemEditor::ItemPtr& item, bool down)
{
    // When the item reports that the image did not move, no layout is requested and no step
    // registered.
    if (!item || !item->moveAttachedImageWithView_inDirectionDown(view, down))
        return;
    imagesChanged(*item);
    Dictionary moved;
    moved.set(ItemKey, KQEditorObjectReference::value(item));
    moved.set(ImageViewKey, KQEditorObjectReference::value(view));
    // The opposite direction is stored. A move down stores 0, so undo moves the image up, and that
    // move stores 1, so redo moves it down again.
    moved.set(QStringLiteral("down"), Value(down ? 0 : 1));
    registerReverse(*this, moved, &KQEditorViewController::moveAttachedImageWithViewByDict, "Move Image");
}

void KQEditorViewController::moveAttachedImageWithViewByDict(const Dictionary& dict)
{
    moveImageWithView_ofItem_inDirectionDown(KQEditorObjectReference::object<KQInlineImageView>(dict.value(ImageViewKey)),
                                             KQEditorObjectReference::object<Item>(dict.value(ItemKey)),
                                             dict.value(QStringLiteral("down")).boolValue());
}
