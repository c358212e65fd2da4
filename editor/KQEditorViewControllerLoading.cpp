#include "editor/KQEditorViewController.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/KQCapabilityManager.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQNotesTextView.h"
#include "items/KQTriangleButton.h"
#include "editor/KQItemPagingController.h"
#include "editor/operations/KQLoadEditorOperation.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Window.h"

#include <algorithm>

using platform::Array;
using platform::AttributedString;
using platform::Dictionary;
using platform::Value;

// Loading an outline from a document dictionary. Every value comes from a
// file: a value of another kind than its key's reads as absent, and levels
// are kept within what the outline style allows (a level stored beyond it
// would place an item where no geometry can draw it).

namespace {

int intOr(const Dictionary& dict, const char* key, int fallback)
{
    const Value& v = dict.value(QString::fromLatin1(key));
    return v.isNumber() ? v.intValue() : fallback;
}

bool boolOr(const Dictionary& dict, const char* key)
{
    const Value& v = dict.value(QString::fromLatin1(key));
    return v.isNumber() && v.boolValue();
}

const AttributedString* attributed(const Dictionary& dict, const char* key)
{
    return dict.value(QString::fromLatin1(key)).as<AttributedString>();
}

QString stringOr(const Dictionary& dict, const char* key)
{
    const Value& v = dict.value(QString::fromLatin1(key));
    return v.isString() ? v.string() : QString();
}

// Fills a text view as the stored text says: the attributed form through
// the storage in one editing bracket, else the plain string.
void fillTextView(platform::TextView& view, const AttributedString* attributedText, const QString& plain,
                  const platform::Color& color)
{
    if (attributedText) {
        auto storage = view.textStorage();
        storage->beginEditing();
        storage->setAttributedString(*attributedText);
        storage->endEditing();
    } else {
        view.setString(plain);
    }
    view.setTextColor(color);
}

}  // namespace

void KQEditorViewController::loadEditorFromData(const Dictionary& document)
{
    auto operation = std::make_shared<KQLoadEditorOperation>();
    operation->setDataDict(document);
    // The load pauses to let the window draw its progress; a key or a menu
    // command meanwhile would act on a half-built outline, so input waits
    // until the outline is complete.
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.beginInputHold();
    if (operationsProxy_)
        performEditorOperation(operation);
    else
        operation->executeOn(*this);
    loop.endInputHold();
}

void KQEditorViewController::loadOutlineFromDocumentDictionary(const Dictionary& document)
{
    loadEditorFromData(document);
}

void KQEditorViewController::pauseLoadingForDrawing(double seconds)
{
    platform::RunLoop& loop = platform::RunLoop::main();
    // On screen the pause is there for drawing only; sleeping its full time
    // would make a large outline take many seconds longer to open.
    if (loop.clock().isVirtual())
        loop.runFor(seconds);
    else
        loop.runPendingDrawing();
}

void KQEditorViewController::deleteAllItemsAndPrepare()
{
    if (auto window = docWindow())
        if (auto undo = window->undoManager())
            undo->removeAllActions();
    // Nothing paged out may stand in for an item about to go, and nothing
    // the old outline pointed at may outlive it: a later page-in, hover or
    // shift-click would act on an item that is no longer in the outline.
    if (pagingController_)
        pagingController_->reset();
    removeMultipleSelection();
    activeItem_.reset();
    activeItemPagedOut_.reset();
    lastHoverItem_.reset();
    hoistedItem_.reset();
    beginEditingOutlineOrder();
    while (!explicitlyHiddenItems_.empty())
        makeItemPresent(explicitlyHiddenItems_.back());
    while (!outlineItems_.empty())
        removeItemFromOutlineAtIndex(outlineItems_.size() - 1);
    endEditingOutlineOrder();
    createMasteritem();
}

bool KQEditorViewController::loadOutlineData(const Array& itemDictionaries)
{
    if (!readyToDisplayEditor_)
        return false;
    if (outlineItems_.size() >= 2) {
        deleteAllItemsAndPrepare();
    } else if (auto window = docWindow()) {
        // The first loaded item replaces the editor's single item, so undo
        // entries about that item have nothing left to act on.
        if (auto undo = window->undoManager())
            undo->removeAllActions();
    }
    layerLastFoldedItem_ = -1;
    beginEditingOutlineOrder();
    if (loadingProgressIndicator_)
        loadingProgressIndicator_->setMaxValue(double(itemDictionaries.size()));
    auto window = docWindow();
    for (qsizetype i = 0; i < itemDictionaries.size(); ++i) {
        if (i % 100 == 0) {
            if (loadingProgressIndicator_)
                loadingProgressIndicator_->incrementBy(100);
            if (window)
                window->display();
            pauseLoadingForDrawing(0.02);
        }
        ItemPtr item = createAndAddItemAtIndex_fromOutlineDataArray(int(i), itemDictionaries);
        if (layerLastFoldedItem_ >= 0 && item->layer() > layerLastFoldedItem_)
            appendHiddenItem(item.get());
        // Item views are laid out by the table when their rows are shown,
        // not one by one here.
    }
    endEditingOutlineOrder();
    // Each item drew its fold triangle when its view loaded, before its
    // place and the items after it were known.
    for (const ItemPtr& item : outlineItems_)
        item->subitemsDidChange();
    if (!outlineItems_.empty() && outlineItems_.front()->layer() <= 0 &&
        KQAppPrefsController().getPrefBoolForKey(QStringLiteral("foldOutlineOnOpen")))
        foldDownToLayer(0);
    didFinishLoadingEditorData();
    if (pagingController_)
        pagingController_->displayOnlyItemsNeededForScrollPosition();
    return true;
}

KQEditorViewController::ItemPtr KQEditorViewController::createAndAddItemAtIndex_fromOutlineDataArray(
    int index, const Array& itemDictionaries)
{
    const Value& entry = itemDictionaries.at(index);
    const Dictionary& dict = entry.isDictionary() ? entry.dictionary() : Dictionary();
    const int level = intOr(dict, "layer", 0);
    const int category = intOr(dict, "category", -1);
    const bool checked = boolOr(dict, "isChecked");
    const bool folded = boolOr(dict, "subitemsHidden");

    if (!(layerLastFoldedItem_ != -1 && level > layerLastFoldedItem_))
        layerLastFoldedItem_ = folded ? level : -1;
    if (index == 0 && !outlineItems_.empty())
        removeItemFromOutlineAtIndex(0);

    ItemPtr item = makeItem();
    item->setDontInformOthersAboutTextChanges(true);
    insertItemIntoOutline(item, size_t(index));
    item->setItemIndex(index);
    item->setLayer(std::clamp(level, 0, item->maxAllowedLevel()));
    item->setCategoryByID(category);
    item->setIsChecked(checked);
    item->showCheckbox(checkBoxesShown_);
    if (folded) {
        item->setSubitemsAreHidden(true);
        if (auto triangle = item->disclosureTriangle())
            triangle->setState(platform::ControlStateValue::Off);
    }
    if (auto text = item->textView())
        fillTextView(*text, attributed(dict, "itemTextAttributed"), stringOr(dict, "itemText"), item->itemTextColor());
    const QString noteText = stringOr(dict, "notesText");
    if (!noteText.isEmpty()) {
        item->addNote();
        if (auto note = item->notesTextView())
            fillTextView(*note, attributed(dict, "notesTextAttributed"), noteText, item->itemNoteColor());
    }
    if (KQCapabilityManager::imagesPossible()) {
        const Array& images = dict.value(QStringLiteral("imageAttachments")).array();
        const Array& types = dict.value(QStringLiteral("imageAttachmentTypes")).array();
        const Array& scales = dict.value(QStringLiteral("imageAttachmentScales")).array();
        // Lists shorter than the images (or missing) stand in with an empty
        // type and the scale 1.0.
        for (qsizetype i = 0; i < images.size(); ++i) {
            const Value& type = types.at(i);
            const Value& scale = scales.at(i);
            item->attachImageData_withType_scaling_atPosition_reuseImageView(
                images.at(i).data(), type.isString() ? type.string() : QString(),
                scale.isNumber() ? scale.floatValue() : 1.0f, std::nullopt, nullptr);
        }
    }
    return item;
}
