/*
 * Lays tiles side by side in a strip that widens as they are added, and shows a text in their
 * place while it is empty. The running width is both the next tile's x and the strip's own width.
 * Emptying the strip goes back through setup(), so a search and its undoing both empty it and add
 * tiles again from a copy of the list.
 */
#include "shell/home/KQDocumentDrawerContentView.h"

#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"

KQDocumentDrawerContentView::KQDocumentDrawerContentView(platform::Rect frame) : NSView_BackgroundColor(frame) {}

void KQDocumentDrawerContentView::setup()
{
    width_ = FirstTileX;
    documentItems_.clear();
    const double superWidth = superview() ? superview()->frame().size.width : frame().size.width;
    // The strip takes its superview's width before the text is shown, because a new info label is
    // made as wide as the bounds.
    setFrame(platform::Rect(0, 0, superWidth, frame().size.height));
    if (!contentDescriptionName_.isEmpty())
        displayInfoText(platform::format(platform::localized(QStringLiteral("Your %@ will appear here")), contentDescriptionName_));
    else
        displayInfoText(platform::localized(QStringLiteral("Your outlines will appear here")));
}

void KQDocumentDrawerContentView::addDocumentItem(const std::shared_ptr<KQDocumentDrawerItemViewController>& item)
{
    if (!item)
        return;
    hideInfoText();
    documentItems_.push_back(item);
    auto view = item->view();
    if (item->allowsRevealInFinder()) {
        view->setAlphaValue(0);
        platform::AnimationContext::runAnimationGroup([&view](platform::AnimationContext& context) {
            context.setDuration(FadeInDuration);
            view->animator().setAlphaValue(1.0);
        });
    }
    addSubview(view);
    // With tiles 100 wide, the first goes to x 18 and the second to 118, and the strip ends up 218
    // wide.
    view->setFrameOrigin(platform::Point(width_, 0));
    width_ += view->frame().size.width;
    setFrameSize(platform::Size(width_, frame().size.height));
}

void KQDocumentDrawerContentView::removeAllItems()
{
    for (const auto& item : documentItems_) {
        if (item->isViewLoaded())
            item->view()->removeFromSuperview();
    }
    setup();
}

void KQDocumentDrawerContentView::onlyShowItemsForSearchString(const QString& search)
{
    // An empty search string is contained in every label, so it brings back the whole strip.
    onlyShowItemsFulfillingCondition([&search](const KQDocumentDrawerItemViewController& item) {
        return item.displayedLabel().contains(search, Qt::CaseInsensitive);
    });
}

void KQDocumentDrawerContentView::onlyShowItemsFulfillingCondition(
    const std::function<bool(const KQDocumentDrawerItemViewController&)>& test)
{
    // The copy keeps the tiles alive and in order, because removeAllItems() clears the list.
    const auto kept = documentItems_;
    removeAllItems();
    int shown = 0;
    for (const auto& item : kept) {
        if (test(*item)) {
            addDocumentItem(item);
            ++shown;
        }
    }
    // The full list goes back in, so the next search also tests the tiles this one hid.
    documentItems_ = kept;
    if (shown == 0)
        displayInfoText(platform::localized(QStringLiteral("Nothing found")));
}

void KQDocumentDrawerContentView::showAllItems()
{
    const auto kept = documentItems_;
    removeAllItems();
    for (const auto& item : kept)
        addDocumentItem(item);
}

void KQDocumentDrawerContentView::displayInfoText(const QString& text)
{
    if (!infoLabel_) {
        infoLabel_ = platform::TextField::labelWithString(QString());
        infoLabel_->setFrame(platform::Rect(0, 45, bounds().size.width, 24));
        infoLabel_->setBordered(false);
        infoLabel_->setAlignment(platform::TextAlignment::Center);
        infoLabel_->setAlphaValue(0.32);
        infoLabel_->setFont(platform::Font::systemFontOfSize(16));
    }
    if (infoLabel_->superview().get() != this)
        addSubview(infoLabel_);
    infoLabel_->setStringValue(text);
}

void KQDocumentDrawerContentView::hideInfoText()
{
    if (infoLabel_)
        infoLabel_->removeFromSuperview();
    // The label is dropped, so the next text gets a new one sized to the bounds of that moment.
    infoLabel_.reset();
}
