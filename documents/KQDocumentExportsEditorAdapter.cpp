/*
 * Answers what the print and export code asks of an editor by forwarding to two objects: the
 * document editor adapter for the title, and the editor view controller for items, categories,
 * zoom and messages. Optional parts of the editor, such as the category controller, are checked on
 * each call and replaced by a neutral answer when absent. Construction alone is not enough:
 * connect must run before the print layout controller and the exporter exist, and make does both
 * steps.
 */
#include "documents/KQDocumentExportsEditorAdapter.h"

#include "accessories/KQCategoryFilterController.h"
#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQEditorExporter.h"
#include "documents/KQPrintingViewController.h"
#include "documents/printing/KQPrintView.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQNotificationsService.h"
#include "items/KQItemCategories.h"
#include "items/KQItemViewController.h"
#include "platform/ui/text/TextView.h"

// The editor must not be null, as it is dereferenced here. The view controller is fetched once and
// kept.
KQDocumentExportsEditorAdapter::KQDocumentExportsEditorAdapter(const std::shared_ptr<KQDocumentEditorAdapter>& editor)
    : documentEditor_(editor), editor_(editor->editorViewController())
{
}

void KQDocumentExportsEditorAdapter::connect(const std::shared_ptr<KQDocument>& document)
{
    // This is why connecting is separate from construction: shared_from_this works only once a
    // shared_ptr owns the object, and throws inside the constructor.
    auto self = shared_from_this();
    printingController_ = KQPrintingViewController::initWithEditor(self);
    exporter_ = KQEditorExporter::initWithEditor(editor_);
    // The exporter gets its outline answers from this adapter and its export state from the
    // document, so both are set before it is handed out.
    exporter_->setOutlineSource(self);
    exporter_->setDocumentSource(document);
}

QString KQDocumentExportsEditorAdapter::getTitle() const
{
    return documentEditor_->getTitle().string();
}

platform::AttributedString KQDocumentExportsEditorAdapter::getTitleAttributed() const
{
    const platform::Value title = documentEditor_->getTitleAttributed();
    // An empty attributed title counts as missing, as does a value of another type; the plain
    // title then stands in, without styling.
    if (const auto* attributed = title.as<platform::AttributedString>(); attributed && attributed->length() > 0)
        return *attributed;
    return platform::AttributedString(getTitle());
}

platform::AttributedString KQDocumentExportsEditorAdapter::getTitleAttributedWithZoom(bool /*withZoom*/) const
{
    // The zoom flag has no effect: both values give the same title.
    return getTitleAttributed();
}

float KQDocumentExportsEditorAdapter::textSizeZoomfactor() const
{
    return editor_->textSizeZoomfactor();
}

KQPrintingEditor::ItemPtr KQDocumentExportsEditorAdapter::hoistedItem() const
{
    // Gives null when nothing is hoisted and also when the hoisted object is not a
    // KQItemViewController.
    return std::dynamic_pointer_cast<KQItemViewController>(editor_->hoistedItem());
}

const std::vector<KQPrintingEditor::ItemPtr>& KQDocumentExportsEditorAdapter::outlineItemList() const
{
    // Passed on by reference, so a caller that needs the list across changes to the outline should
    // copy it.
    return editor_->outlineList();
}

std::vector<KQPrintingEditor::ItemPtr> KQDocumentExportsEditorAdapter::getSuperItemsOfSubitem(const ItemPtr& item) const
{
    if (const auto fetcher = editor_->itemsFetcher())
        return fetcher->getSuperItemsOfSubitem(item);
    return {};
}

platform::Array KQDocumentExportsEditorAdapter::categoriesArray() const
{
    const auto categories = editor_->categoriesController();
    return categories ? categories->categoriesArray() : platform::Array();
}

platform::Color KQDocumentExportsEditorAdapter::categoryColorForId(const platform::Value& colorId) const
{
    const auto categories = editor_->categoriesController();
    // White is the fallback colour while the editor has no category controller.
    return categories ? categories->categoryColorForId(colorId) : platform::Color::whiteColor();
}

int KQDocumentExportsEditorAdapter::countWithCategory(int categoryId, bool visibleOnly) const
{
    int count = 0;
    // With items of categories 2, 2 and 5 and one of the 2s hidden, category 2 counts 2 in all but
    // 1 with visibleOnly. Hidden items are skipped only in the second case.
    for (const auto& item : editor_->outlineList())
        count += item->getCategory() == categoryId && !(visibleOnly && item->itemIsHidden()) ? 1 : 0;
    return count;
}

int KQDocumentExportsEditorAdapter::numberOfItemsWithCategory(int categoryId) const
{
    return countWithCategory(categoryId, false);
}

int KQDocumentExportsEditorAdapter::numberOfItemsVisibleWithCategory(int categoryId) const
{
    return countWithCategory(categoryId, true);
}

void KQDocumentExportsEditorAdapter::zoomText_displayUserInfo(float /*zoom*/, bool /*displayUserInfo*/)
{
    // The editor has no zoom command yet; its zoom stays as loaded.
}

void KQDocumentExportsEditorAdapter::scheduleBlinkInformation_Kind(const QString& text, unsigned kind)
{
    // Without a queue the message is dropped, so callers must not rely on it being seen.
    if (const auto queue = editor_->notificationsQueueController())
        queue->scheduleBlinkInformation(text, kind);
}

bool KQDocumentExportsEditorAdapter::categoriesFilterActive() const
{
    return editor_->categoryFilterActive();
}

QString KQDocumentExportsEditorAdapter::categoriesHeaderTitle() const
{
    const auto filter = std::dynamic_pointer_cast<KQCategoryFilterController>(editor_->categoryFilterController());
    return filter ? filter->categoriesHeaderTitle() : QString();
}
