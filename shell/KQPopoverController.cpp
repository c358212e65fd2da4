/*
 * Fills a popover with a button row above the drawer strips inherited from the base class, and
 * closes it once the user has acted. make() ties controller and popover together; loadView builds
 * the content, and the button comes back to pushNewOutline by name through the action table.
 */
#include "shell/KQPopoverController.h"

#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/views/ActionTable.h"
#include "shell/home/KQDocumentDrawerDataAccessController.h"

KQPopoverController::KQPopoverController() : KQDocumentDrawerViewController(QStringLiteral("KQMenuPopover")) {}

std::shared_ptr<KQPopoverController> KQPopoverController::make()
{
    // A controller constructed without this function has no popover until setPopover is called,
    // which is why the actions test popover_ before closing it.
    auto controller = std::make_shared<KQPopoverController>();
    auto popover = std::make_shared<platform::Popover>();
    popover->setContentViewController(controller);
    popover->setBehavior(platform::PopoverBehavior::Transient);
    controller->popover_ = popover;
    return controller;
}

void KQPopoverController::loadView()
{
    auto view = std::make_shared<platform::View>(platform::Rect(0, 0, ViewWidth, ViewHeight));
    // A row with the new-outline button and the search field over the strips.
    newOutlineButton_ = platform::Button::buttonWithTitle_target_action(
        platform::localized(QStringLiteral("New Outline")), sharedAs<platform::Responder>(),
        QStringLiteral("pushNewOutline:"));
    newOutlineButton_->setFrame(platform::Rect(14, ViewHeight - 34, 120, 24));
    view->addSubview(newOutlineButton_);
    searchField_ = std::make_shared<platform::SearchField>(platform::Rect(ViewWidth - 214, ViewHeight - 33, 200, 22));
    searchField_->setPlaceholderString(platform::localized(QStringLiteral("Search")));
    view->addSubview(searchField_);
    addStrips(*view, ViewHeight - 44);
    setView(view);
}

void KQPopoverController::pushNewOutline(const platform::ObjectPtr&)
{
    if (auto controller = platform::DocumentController::sharedDocumentController())
        controller->newDocument(nullptr);
    if (popover_)
        popover_->performClose();
}

void KQPopoverController::requestItemViewController(KQDocumentDrawerItemViewController* item)
{
    KQDocumentDrawerDataAccessController::sharedController()->openItem(item);
    if (popover_)
        popover_->performClose();
}

const platform::ActionTable& KQPopoverController::actionTable() const
{
    // Built once and chained to the base class's table, so inherited actions still resolve. The
    // key must equal the action string given to the button in loadView, colon included.
    static const platform::ActionTable table = platform::ActionTable::of<KQPopoverController>(
        &KQDocumentDrawerViewController::actionTable(), {{"pushNewOutline:", &KQPopoverController::pushNewOutline}});
    return table;
}
