#include "editor/KQEditorViewController.h"

#include "editor/KQNotificationsService.h"
#include "editor/KQTableView.h"
#include "editor/KQTitleTextField.h"
#include "editor/operations/KQAddTitleOperation.h"
#include "foundation/KQAttributedStringHelper.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/ui/NSView_BackgroundColor.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Window.h"

#include <cmath>

using platform::AttributedString;
using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

// The outline's title and the text zoom.

namespace {

std::shared_ptr<KQAddTitleOperation> titleOperation(bool remove, bool undoable)
{
    auto operation = std::make_shared<KQAddTitleOperation>();
    operation->setRemoveTitle(remove);
    operation->setUndoable(undoable);
    return operation;
}

}  // namespace

// An editor that is still preparing (the placeholder title) may not have its
// operations proxy yet; the title is then shown directly, without undo.
void KQEditorViewController::performTitleOperation(bool remove, bool undoable)
{
    auto operation = titleOperation(remove, undoable);
    if (operationsProxy_)
        performEditorOperation(operation);
    else
        operation->executeOn(*this);
}

bool KQEditorViewController::titleIsShown() const
{
    return titleTextField_ && contentContainerTop_ && titleTextField_->superview() == contentContainerTop_;
}

void KQEditorViewController::editTitle()
{
    performTitleOperation(false, true);
}

void KQEditorViewController::showTitleWithoutRegisteringUndo()
{
    performTitleOperation(false, false);
}

void KQEditorViewController::removeTitle()
{
    performTitleOperation(true, true);
}

void KQEditorViewController::removeTitleWithoutRegisteringUndoActivateItemByIndex(int index)
{
    performTitleOperation(true, false);
    setActiveItemByIndex(index);
}

// An empty text without acceptEmpty changes nothing: absent titles of
// loaded files and of new outlines add no field.
bool KQEditorViewController::showTitleForText(const QString& text, bool registerUndo, bool acceptEmpty)
{
    if (text.isEmpty() && !acceptEmpty)
        return false;
    if (registerUndo)
        editTitle();
    else
        showTitleWithoutRegisteringUndo();
    return titleTextField_ != nullptr;
}

void KQEditorViewController::setTitle_RegisterUndo_AcceptEmptyString(const QString& title, bool registerUndo,
                                                                     bool acceptEmpty)
{
    if (!showTitleForText(title, registerUndo, acceptEmpty))
        return;
    titleTextField_->setString(title);
    titleTextDidChangeHeight();
    if (auto window = docWindow())
        window->makeFirstResponder(nullptr);
}

// The strip was measured when the field came, before it held the text: a
// title of another height would be clipped or float in too much room.
void KQEditorViewController::titleTextDidChangeHeight()
{
    titleTextField_->invalidateIntrinsicContentSize();
    if (editorTableView_)
        editorTableView_->noteHeightOfRowsWithIndexesChanged(platform::IndexSet::indexSetWithIndex(0));
}

void KQEditorViewController::setTitleAttributed_RegisterUndo_AcceptEmptyString(const AttributedString& title,
                                                                               bool registerUndo, bool acceptEmpty)
{
    if (!showTitleForText(title.string(), registerUndo, acceptEmpty))
        return;
    auto storage = titleTextField_->textStorage();
    storage->beginEditing();
    storage->setAttributedString(title);
    storage->endEditing();
    zoomText_displayUserInfo(textSizeZoomfactor_, false);
    titleTextDidChangeHeight();
    if (auto window = docWindow())
        window->makeFirstResponder(nullptr);
    if (outlineStyle_)
        titleTextField_->setTextColor(outlineStyle_->itemTextColor());
}

// A removed title answers nothing: what the user took away is neither
// written into the file nor exported, and does not come back on reopening.
// The field keeps its text all the same, for undo.
QString KQEditorViewController::getTitle() const
{
    return titleIsShown() ? titleTextField_->string() : QString();
}

AttributedString KQEditorViewController::getTitleAttributed() const
{
    return getTitleAttributedWithZoom(false);
}

AttributedString KQEditorViewController::getTitleAttributedWithZoom(bool zoomed) const
{
    if (!titleIsShown())
        return AttributedString();
    double size = titleTextField_->font().pointSize();
    if (zoomed)
        size *= textSizeZoomfactor_;
    return KQAttributedStringHelper::unifyAttributedStringStyle(titleTextField_->attributedString(), float(size),
                                                                platform::Color::blackColor());
}

double KQEditorViewController::titleStripHeight() const
{
    if (!titleIsShown()) {
        return contentContainerTopHeightConstraint_ ? contentContainerTopHeightConstraint_->constant() : 20.0;
    }
    // The field's constraints: 20 above it, 12 below.
    return 20.0 + titleTextField_->intrinsicContentSize().height + 12.0;
}

void KQEditorViewController::zoomText_displayUserInfo(double factor, bool tell)
{
    auto scrollView = editorScrollView();
    if (scrollView)
        scrollView->setMaxMagnification(MaxTextZoom);
    if (!(factor >= MinTextZoom && factor <= MaxTextZoom))
        return;
    textSizeZoomfactor_ = float(factor);
    if (scrollView && editorTableView_) {
        if (tableViewWidthConstraint_)
            tableViewWidthConstraint_->setActive(false);
        tableViewWidthConstraint_ = LayoutConstraint::constraintWithItem(
            editorTableView_, LayoutAttribute::Width, LayoutRelation::Equal, scrollView, LayoutAttribute::Width,
            1.0 / factor, 0.0);
        tableViewWidthConstraint_->setActive(true);
        if (auto table = std::dynamic_pointer_cast<KQTableView>(editorTableView_))
            table->setTableViewWidthConstraint(tableViewWidthConstraint_);
        editorTableView_->sizeLastColumnToFit();
    }
    reloadEditor();
    if (scrollView)
        scrollView->setMagnification(factor);
    if (tell && notificationsQueueController_)
        notificationsQueueController_->displayNotification(
            platform::localized(QStringLiteral("Text size:")) +
                QStringLiteral(" %1pt").arg(long(std::lround(factor * 14.0))),
            0);
}
