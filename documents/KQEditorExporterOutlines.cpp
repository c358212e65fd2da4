/*
 * Builds new documents from the current outline, either regrouped under its categories or reduced
 * to the items that are showing. Both ways collect item dictionaries, wrap them with title and
 * statistics in newDocumentDictionary, and pass the result to openNewDocumentWithDictionary. That
 * method encodes the dictionary as file data and lets a fresh document read it, so the content
 * takes the same form as a document file. The source outline is only read.
 */
#include "documents/KQEditorExporter.h"

#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQEditorExporterOutline.h"
#include "documents/KQEditorExporterStatistics.h"
#include "documents/KQFileWriter.h"
#include "editor/KQEditorViewController.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentController.h"

#include <QSet>

namespace {

const QString Kq2docType = QStringLiteral("com.vantremoor.kq2doc");

}  // namespace

// The title without its styling, or an empty string when the outline is gone.
QString KQEditorExporter::plainTitle() const
{
    auto outline = outline_.lock();
    return outline ? outline->getTitleAttributed().string() : QString();
}

// The statistics keys are set even when there are no statistics, as an empty array and an empty
// dictionary. Categories are not included; a caller that needs them adds them afterwards.
platform::Dictionary KQEditorExporter::newDocumentDictionary(const QString& title, const platform::Array& items) const
{
    auto editor = this->editor();
    auto statistics = statistics_.lock();
    platform::Array stats;
    if (statistics)
        for (const QString& name : statistics->statsTypeArray())
            stats.append(name);
    platform::Dictionary dict;
    dict.set(QStringLiteral("title"), title);
    dict.set(QStringLiteral("outlineContent"), items);
    dict.set(QStringLiteral("quickStats"), stats);
    dict.set(QStringLiteral("quickStatsData"), statistics ? statistics->getData() : platform::Dictionary());
    dict.set(QStringLiteral("showCheckboxes"), platform::Value::boolean(editor && editor->checkBoxesShown()));
    return dict;
}

// Makes each category a top-level heading and places copies of its items beneath it. A category
// without items still gets its heading, while items that belong to no listed category are left
// out.
void KQEditorExporter::createOutlineFromCategories() const
{
    auto editor = this->editor();
    if (!editor)
        return;
    auto categories = editor->categoriesController();
    const platform::Array records = categories ? categories->categoriesArray() : platform::Array();
    const auto& items = editor->outlineList();
    const int itemCount = int(items.size());

    platform::Array content;
    int running = 0;
    // A category's id is taken to be its position in the records array, and item categories are
    // compared with that position.
    for (int categoryId = 0; categoryId < int(records.size()); ++categoryId) {
        content.append(platform::Dictionary{
            {QStringLiteral("index"), platform::Value::int32(running)},
            {QStringLiteral("layer"), platform::Value::int32(0)},
            {QStringLiteral("itemText"), categories->nameForCategoryId(categoryId).value_or(QString())},
            {QStringLiteral("notesText"), QString()},
            {QStringLiteral("category"), platform::Value::int32(-1)},
            {QStringLiteral("isChecked"), platform::Value::boolean(false)},
            {QStringLiteral("subitemsHidden"), platform::Value::boolean(false)},
        });
        ++running;
        for (int position = 0; position < itemCount; ++position) {
            if (items[position]->getCategory() != categoryId)
                continue;
            platform::Dictionary copy = items[position]->getRepresentationDict();
            // Each category reserves one index for its heading and one for every item of the
            // outline, matching or not. With three items the first heading gets 0 and its items
            // fall in 1 to 3, the second heading gets 4 and its items fall in 5 to 7. Indexes
            // therefore always rise but may have gaps.
            copy.set(QStringLiteral("index"), platform::Value::int32(running + position));
            // Copies all sit directly under the heading, so the nesting they had among themselves
            // is lost.
            copy.set(QStringLiteral("layer"), platform::Value::int32(1));
            copy.set(QStringLiteral("category"), platform::Value::int32(-1));
            // The copy carries no category, so nothing of its colour may show.
            if (const auto* text = copy.value(QStringLiteral("itemTextAttributed")).as<platform::AttributedString>()) {
                platform::AttributedString clear = text->mutableCopy();
                // White with an alpha of 0 is laid over the full length of a copy of the text,
                // which leaves the source item's own text as it was.
                clear.addAttribute(platform::NSBackgroundColorAttributeName,
                                   platform::Color::colorWithCalibratedWhite(1.0, 0.0), {0, clear.length()});
                copy.set(QStringLiteral("itemTextAttributed"), clear);
            }
            content.append(copy);
        }
        running += itemCount;
    }

    auto outline = outline_.lock();
    QString title = plainTitle();
    if (!title.isEmpty())
        title += QStringLiteral(": ");
    if (outline && outline->categoriesFilterActive())
        title += outline->categoriesHeaderTitle();
    openNewDocumentWithDictionary(newDocumentDictionary(title, content));
}

// Keeps the visible items in their order and with their own levels, unlike the outline made from
// categories, which flattens them.
void KQEditorExporter::createOutlineFromFilter() const
{
    auto editor = this->editor();
    if (!editor)
        return;
    // While an item is hoisted its whole group comes along, hidden or not.
    QSet<const KQItemViewController*> hoistedGroup;
    const auto& items = editor->outlineList();
    if (const auto hoisted = editor->hoistedItem()) {
        // The group ends at the first item that is not deeper than the hoisted one: if that is on
        // layer 1 and layers 2, 3, 2, 1 follow, the first three belong to it. The hoisted item
        // itself is not in the set and has to pass the hidden test on its own.
        const auto at = std::find(items.begin(), items.end(), hoisted);
        if (at != items.end())
            for (auto it = at + 1; it != items.end() && (*it)->getLayerIndex() > hoisted->getLayerIndex(); ++it)
                hoistedGroup.insert(it->get());
    }
    platform::Array content;
    for (const auto& item : items) {
        if (item->itemIsHidden() && !hoistedGroup.contains(item.get()))
            continue;
        platform::Dictionary copy = item->getRepresentationDict();
        // Nothing starts out folded, so items brought along from a hoisted group are not tucked
        // away again in the new outline.
        copy.set(QStringLiteral("subitemsHidden"), platform::Value::boolean(false));
        content.append(copy);
    }

    auto outline = outline_.lock();
    QString title = plainTitle();
    // The separator appears only between two parts: "Plan" with the filter header "Work" becomes
    // "Plan: Work", and without a title just "Work".
    if (outline && outline->categoriesFilterActive()) {
        if (!title.isEmpty())
            title += QStringLiteral(": ");
        title += outline->categoriesHeaderTitle();
    }
    platform::Dictionary dict = newDocumentDictionary(title, content);
    // The copies are not reset to category -1 here, so the new document needs the category records
    // as well.
    auto categories = editor->categoriesController();
    dict.set(QStringLiteral("categories"),
             platform::Value(categories ? categories->categoriesArray() : platform::Array()).mutableCopy());
    // Leaving hidden items out can leave level jumps behind: the new outline
    // repairs them, without an undo step of its own.
    const auto document = std::dynamic_pointer_cast<KQDocument>(openNewDocumentWithDictionary(dict));
    // Null when opening failed or the document is of another kind; the repair is then skipped.
    const auto adapter = document ? std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor()) : nullptr;
    if (adapter) {
        auto repair = std::make_shared<KQRepairOutlineEditorOperation>();
        repair->setUndoable(false);
        adapter->editorViewController()->performEditorOperation(repair);
    }
}

// Returns the loaded document, or null after the user has been shown an error, so callers need not
// report a failure themselves.
std::shared_ptr<platform::Document> KQEditorExporter::openNewDocumentWithDictionary(const platform::Dictionary& dict)
{
    // The new document is the one the controller adds: its current document
    // is the main window's, and none while the application is not active.
    auto controller = platform::DocumentController::sharedDocumentController();
    // The count shows whether a document was really added. Without the comparison, back() could
    // pick a document that was already open and load the new content into it.
    const std::size_t before = controller->documents().size();
    controller->newDocument(nullptr);
    const auto& documents = controller->documents();
    auto document = documents.size() > before ? documents.back() : nullptr;
    if (!document) {
        platform::DocumentError reason;
        reason.localizedFailureReason = platform::localized("A new document could not be opened.");
        platform::Document::presentError(platform::DocumentError::couldNotOpen(platform::localized("Untitled"), reason));
        return nullptr;
    }
    platform::DocumentError error;
    QString archiveError;
    const auto data = KQFileWriter::kq2docDataForDict(dict, std::nullopt, &archiveError);
    // The test of data comes first because it is dereferenced for the read.
    const bool read = data && document->readFromData(*data, Kq2docType, &error);
    if (!read) {
        // When encoding failed, readFromData never ran and left no reason in the error, so the
        // writer's message is used instead.
        if (!data)
            error.localizedFailureReason = archiveError;
        // The name is fetched before closing, because the error message still needs it afterwards.
        const QString name = document->displayName();
        document->close();
        platform::Document::presentError(platform::DocumentError::couldNotOpen(name, error));
        return nullptr;
    }
    // Marks the document as having unsaved changes, since its content came from memory and not
    // from a file of its own.
    document->updateChangeCount(platform::DocumentChangeType::ChangeDone);
    return document;
}
