#include "editor/KQEditorViewController.h"

#include "documents/KQPlaintextImporter.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQAttributedStringHelper.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardValue.h"

// Copy, cut and paste of whole items. Items travel on the general pasteboard
// in their own type, one pasteboard item each, followed by their plain text
// for other programs; a paste enters the outline through insert operations
// within the current event, so it is undone as one step.

void KQEditorViewController::copySelected()
{
    const ItemList items = itemsToWorkOn();
    const auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->clearContents();
    std::vector<std::shared_ptr<platform::PasteboardWriting>> objects(items.begin(), items.end());
    pasteboard->writeObjects(objects);
    const QString text = services_.plainTextOfSelectedItems ? services_.plainTextOfSelectedItems(self()) : QString();
    pasteboard->writeObjects({platform::PasteboardValue::make(text)});
}

void KQEditorViewController::cutSelected()
{
    copySelected();
    deleteSelected();
}

void KQEditorViewController::pasteAfterActive()
{
    // Without an item to paste after there is nowhere to put the items: the
    // inserts would have no anchor.
    const ItemPtr anchor = effectiveActiveItem();
    if (!anchor)
        return;
    std::vector<ItemPtr> pasted;
    const auto objects =
        platform::Pasteboard::generalPasteboard()->readObjectsForClasses_options({Item::pasteboardReading()}, {});
    for (const auto& object : objects)
        if (auto item = std::dynamic_pointer_cast<Item>(object))
            pasted.push_back(item);
    if (pasted.empty())
        return;

    // All the items go in with one insert: the outline and the display
    // list shift once for them, not once per item.
    auto insert = std::make_shared<KQInsertItemEditorOperation>();
    insert->setItems(pasted);
    insert->setUndoable(true);
    insert->setRelativeItem(anchor);
    insert->setMode(KQInsertItemEditorOperation::InsertRelativeAfterSubitems);
    insert->setMakeActive(true);
    performEditorOperation(insert);
    for (const ItemPtr& item : pasted) {
        // The stored level, text, note, check mark, fold flag and images come
        // back now that the item has this editor; the category does not, as
        // category ids belong to the document they came from.
        item->setDontInformOthersAboutTextChanges(true);
        item->loadAppearanceDataFromEditor();
        item->reloadRepresentationDictSetIndex(false);
        item->setCategoryByID(-1);
        item->setDontInformOthersAboutTextChanges(false);
    }

    auto repair = std::make_shared<KQRepairOutlineEditorOperation>();
    repair->setUndoable(true);
    // The pasted items stand together; they and the item after them are
    // all the levels the paste can have put out of line.
    const int firstPasted = pasted.front()->index();
    const int lastPasted = pasted.back()->index();
    if (firstPasted >= 0 && lastPasted - firstPasted + 1 == int(pasted.size()) &&
        size_t(lastPasted) < outlineItems_.size() && outlineItems_[size_t(firstPasted)] == pasted.front() &&
        outlineItems_[size_t(lastPasted)] == pasted.back())
        repair->setPositionsToRepair(firstPasted, qint64(lastPasted) + 1);
    performEditorOperation(repair);

    for (const ItemPtr& item : pasted) {
        if (!item->subitemsAreHidden())
            continue;
        item->setSubitemsAreHidden(false);
        auto fold = std::make_shared<KQFoldItemEditorOperation>();
        fold->setItem(item);
        fold->setUndoable(true);
        performEditorOperation(fold);
    }

    // An empty item the user pasted into gives way to what was pasted.
    if (anchor->getItemString().isEmpty() && anchor->getNoteString().isEmpty() &&
        anchor->getAttachedImagesData().empty()) {
        const int index = anchor->getItemIndex();
        auto remove = std::make_shared<KQDeleteItemEditorOperation>();
        remove->setItemIndex(index);
        remove->setActivateItem(true);
        remove->setUndoable(true);
        performEditorOperation(remove);
        if (index > 0)
            setActiveItem(itemAtIndex(index - 1));
    }
}

void KQEditorViewController::pastePlainTextStrings(const QStringList& strings)
{
    if (strings.isEmpty())
        return;
    platform::Array lines;
    for (const QString& line : strings)
        lines.append(line);
    const platform::Array levels = KQPlaintextImporter::itemLevelsFromPlainTextStrings(lines);
    const platform::Array texts = KQPlaintextImporter::itemTextsFromPlainTextStrings(lines);
    const bool normalize =
        KQAppPrefsController::sharedController()->getPrefBoolForKey(QStringLiteral("editorNormalizeStrings"));
    const ItemPtr start = effectiveActiveItem();
    if (!start)
        return;
    const int base = start->layer();

    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (const ItemPtr active = effectiveActiveItem(); active && !active->getItemString().isEmpty()) {
            addItemAfterActive();
            if (const ItemPtr added = effectiveActiveItem(); added && added != active && added->textView())
                added->textView()->setString(QString());
        }
        const ItemPtr active = effectiveActiveItem();
        if (!active || !active->textView())
            return;
        const QString text = texts.at(k).string();
        active->textView()->appendString(normalize ? KQAttributedStringHelper::normalizeString(text) : text);
        // The planned number of attempts: a shift the level rules refuse is
        // not made up for by another.
        const int target = levels.at(k).intValue() + base;
        const int current = active->layer();
        for (int step = current; step < target; ++step)
            shiftLayerOfSelected(true);
        for (int step = target; step < current; ++step)
            shiftLayerOfSelected(false);
    }
}
