/*
 * Holds what a tile shows and stands for, builds its view, and passes clicks and menu requests on.
 * Values set beforehand go into the label and the miniature page when the view loads. A
 * file-backed tile shows its name first, starts a background read, and fills the page when the
 * result arrives on the main queue. The tile's owner is told of changes, and refreshing the lists
 * is left to it.
 */
#include "shell/home/KQDocumentDrawerItemViewController.h"

#include "documents/KQDraftsController.h"
#include "foundation/ui/KQShadowHelper.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Url.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/workspace/Workspace.h"
#include "shell/home/KQDocumentDrawerDataAccessController.h"
#include "shell/home/KQDocumentDrawerDisplayRequestHandler.h"
#include "shell/home/KQDocumentDrawerItemView.h"
#include "shell/home/KQDocumentItem.h"
#include "shell/home/KQMiniatureDocumentView.h"

KQDocumentDrawerItemViewController::KQDocumentDrawerItemViewController(const QString& nibName)
    : platform::ViewController(nibName)
{
}

void KQDocumentDrawerItemViewController::setItem(const KQDocumentItem& item)
{
    documentKey_ = item.documentKey();
    labelText_ = item.name();
    isPinned_ = item.isPinned();
}

// The text as shown, with the pin mark if there is one. It is empty until the view has loaded, so
// a search for a word misses such a tile.
QString KQDocumentDrawerItemViewController::displayedLabel() const
{
    return label_ ? label_->stringValue() : QString();
}

void KQDocumentDrawerItemViewController::loadView()
{
    // The tile's layout: the page above, the name beneath it.
    auto view = std::make_shared<KQDocumentDrawerItemView>(platform::Rect(0, 0, TileWidth, TileHeight));
    // For a tile 128 high the page covers 24 to 124, leaving 4 free at the top and 4 above the
    // label, which spans 2 to 20.
    const platform::Rect pageFrame(0, 24, TileWidth, TileHeight - 28);
    if (nibName() == TemplateTileNib)
        miniatureDocView_ = std::make_shared<KQMiniatureTemplateDocView>(pageFrame);
    else
        miniatureDocView_ = std::make_shared<KQMiniatureDocumentView>(pageFrame);
    view->addSubview(miniatureDocView_);
    label_ = platform::TextField::labelWithString(QString());
    label_->setFrame(platform::Rect(2, 2, TileWidth - 4, 18));
    label_->setBordered(false);
    label_->setAlignment(platform::TextAlignment::Center);
    label_->setLineBreakMode(platform::LineBreakMode::TruncatingTail);
    label_->setFont(platform::Font::systemFontOfSize(11));
    label_->setTextColor(platform::Color::labelColor());
    view->addSubview(label_);
    setView(view);

    view->setTileController(sharedAs<KQDocumentDrawerItemViewController>());
    miniatureDocView_->setShadow(KQShadowHelper::uniformNSShadowBlackWithAlpha(0.2f, 2.0f, 2.0f));
    // A pinned tile named Plan gets the pushpin and a space before its name, while the tooltip
    // keeps the bare name.
    if (!labelText_.isNull()) {
        view->setToolTip(labelText_);
        label_->setStringValue(isPinned_ ? QStringLiteral("\U0001F4CC %1").arg(labelText_) : labelText_);
    }
    loadDocumentPreview();
}

// Adds to the page and clears nothing, so the same items would be added twice by a second call. A
// file-backed tile runs it from the base loadView() and again after its read.
void KQDocumentDrawerItemViewController::loadDocumentPreview()
{
    if (!miniatureDocView_)
        return;
    if (!outlineTitle_.isEmpty())
        miniatureDocView_->setTitle(outlineTitle_);
    for (const platform::Value& item : itemDictionaries_) {
        std::optional<platform::Color> color;
        if (const auto* c = item[QStringLiteral("color")].as<platform::Color>())
            color = *c;
        miniatureDocView_->addItemAtLevel(item[QStringLiteral("level")].unsignedIntValue(),
                                          item[QStringLiteral("text")].string(), color);
        const qint64 images = item[QStringLiteral("numberImages")].integerValue();
        for (qint64 i = 0; i < images; ++i) {
            // With 5 images and room for 3, the first three turns add a placeholder and the rest
            // do nothing.
            if (miniatureDocView_->canAcceptMoreImages())
                miniatureDocView_->addImagePlaceholder();
        }
    }
}

void KQDocumentDrawerItemViewController::itemViewClicked()
{
    if (auto handler = requestHandler())
        handler->requestItemViewController(this);
}

void KQDocumentDrawerItemViewController::requestTogglePinDocument()
{
    // The stored record decides the new state, not a flip of isPinned_, which may be out of date.
    isPinned_ = KQDocumentDrawerDataAccessController::sharedController()->togglePinItem(this);
    if (auto handler = requestHandler())
        handler->itemDidChange(this);
}

void KQDocumentDrawerItemViewController::requestDeleteDocument()
{
    // The menu goes by allowsDelete(), a separate flag, so the draft state is checked here before
    // a file is deleted.
    if (!representsDraft_) {
        platform::log(QStringLiteral("Delete item not defined for non-draft documents"));
        return;
    }
    if (auto url = platform::Url::URLWithString(documentKey_))
        KQDraftsController::deleteDraftWithFileURL(*url);
    if (auto handler = requestHandler())
        handler->itemDidChange(this);
}

void KQDocumentDrawerItemViewController::requestRevealInFinder()
{
    if (auto url = platform::Url::URLWithString(documentKey_))
        platform::Workspace::sharedWorkspace().activateFileViewerSelectingURLs({*url});
}

// ---- file-backed tiles ----

void KQFileBackedDocumentDrawerItemViewController::loadView()
{
    KQDocumentDrawerItemViewController::loadView();
    if (!skipLoadingFileContent_)
        loadFileBackedContent();
}

void KQFileBackedDocumentDrawerItemViewController::loadFileBackedContent()
{
    const auto url = platform::Url::URLWithString(documentKey());
    if (!url)
        return;
    // A new instance for each load lets the late result of an earlier one be told apart and
    // dropped on arrival.
    dataAccess_ = std::make_shared<KQDocumentDrawerDataAccessController>();
    // Weak, so a tile dropped while its read waits can be freed; the read still runs and its
    // result is ignored.
    std::weak_ptr<KQFileBackedDocumentDrawerItemViewController> weak =
        sharedAs<KQFileBackedDocumentDrawerItemViewController>();
    dataAccess_->loadOutlineTitleAndItemsFromURLAsync(
        *url, [weak](const std::shared_ptr<KQDocumentDrawerDataAccessController>& sender) {
            if (auto tile = weak.lock())
                tile->finishedLoadingFileBackedContentFromSender(sender);
        });
}

void KQFileBackedDocumentDrawerItemViewController::finishedLoadingFileBackedContentFromSender(
    const std::shared_ptr<KQDocumentDrawerDataAccessController>& sender)
{
    if (!sender || sender != dataAccess_)
        return;
    setOutlineTitle(sender->fetchedTitle());
    setItemDictionaries(sender->fetchedItemDicts());
    loadDocumentPreview();
    dataAccess_.reset();
}
