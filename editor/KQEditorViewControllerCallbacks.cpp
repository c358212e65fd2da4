/*
 * Routes user actions by selector name to the part that carries them out: printing, export and
 * plain-text copying go to the document, the answers about the checked statistic to the quick
 * stats controller, and category commands to the categories controller. The way in is actionTable,
 * which ties the selector strings that controls send to the methods here. The two statistic
 * answers also end the sheet that is attached to the window.
 */
#include "editor/KQEditorViewController.h"
#include "editor/KQQuickStatsService.h"
#include "items/KQItemCategories.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Window.h"

#include <QString>

// The editor as the target of its bars' and menus' actions and as the
// delegate of its fields and accessory bars. Each is a thin forwarder: what
// matters is which component it reaches and what it closes.

namespace {

// Components take the editor's messages as actions by selector, so that a
// component that does not handle one simply ignores it.
template <typename Component>
void forward(const std::shared_ptr<Component>& component, const char* selector, const platform::ObjectPtr& sender)
{
    // The cast finds the responder side of a component whose declared type may not show it. An
    // empty pointer, or a component that is no responder, gives null and the message is dropped.
    if (auto* responder = dynamic_cast<platform::Responder*>(component.get()))
        responder->tryToPerform(QString::fromLatin1(selector), sender);
}

}  // namespace

void KQEditorViewController::performDocumentAction(const char* selector, const platform::ObjectPtr&)
{
    // The original sender is not passed on: the document gets the editor as sender, whichever
    // button or menu item started the action.
    if (const auto document = documentResponder())
        document->tryToPerform(QString::fromLatin1(selector), self());
}

void KQEditorViewController::pushPrint(const platform::ObjectPtr& sender)
{
    performDocumentAction("printDocument:", sender);
}

void KQEditorViewController::pushExportPDFFile(const platform::ObjectPtr& sender)
{
    performDocumentAction("exportPDF:", sender);
}

void KQEditorViewController::pushCopyPlainText(const platform::ObjectPtr& sender)
{
    performDocumentAction("clipPlainText:", sender);
}

void KQEditorViewController::pushCheckedStatShow(const platform::ObjectPtr& sender)
{
    forward(quickStatsController_, "pushCheckedStatShow:", sender);
    // The answer is forwarded first and the sheet ended afterwards. With no window or no attached
    // sheet, as when the action comes from elsewhere, only the forwarding happens.
    if (const auto window = docWindow(); window && window->attachedSheet())
        window->endSheet(window->attachedSheet());
}

void KQEditorViewController::pushCheckedStatDontShow(const platform::ObjectPtr& sender)
{
    forward(quickStatsController_, "pushCheckedStatDontShow:", sender);
    if (const auto window = docWindow(); window && window->attachedSheet())
        window->endSheet(window->attachedSheet());
}

void KQEditorViewController::addCategory(const platform::ObjectPtr& sender)
{
    forward(categoriesController_, "addCategory:", sender);
}

void KQEditorViewController::showCategoryUI()
{
    forward(categoriesController_, "pushEditCategories:", self());
}

void KQEditorViewController::accessoryViewControllerDidRemoveLastTopView(const platform::ObjectPtr&) {}

void KQEditorViewController::accessoryViewControllerDidRemoveLastBottomView(const platform::ObjectPtr&)
{
    // Asks the categories controller to draw its footer again now that the last bottom bar is
    // gone. The selector has no colon and must be spelled just as the controller lists it.
    forward(categoriesController_, "redrawCategoriesFooter", self());
}

// Testing the field before comparing keeps a null sender from matching an empty field pointer.
void KQEditorViewController::controlTextDidEndEditing(platform::Control* sender)
{
    // The search field ends editing too; only the developer field counts.
    if (devInputField_ && sender == devInputField_.get())
        devInputFieldDidEndEditing();
}

const platform::ActionTable& KQEditorViewController::actionTable() const
{
    // Built at the first call and shared by all editors, which works because it holds member
    // pointers and no instance. The keys must equal the strings given to controls, colon included:
    // "pushCheckedStatShow:" has one, "askForCheckedStat" has none.
    static const platform::ActionTable table = platform::ActionTable::of<KQEditorViewController>(
        &platform::ViewController::actionTable(),
        {
            {"searchTextFromSearchField:", &KQEditorViewController::searchTextFromSearchField},
            {"pushSearchDone:", &KQEditorViewController::pushSearchDone},
            {"pushNextSearchResult:", &KQEditorViewController::pushNextSearchResult},
            {"pushPreviousSearchResult:", &KQEditorViewController::pushPreviousSearchResult},
            {"pushCloseCategoriesFilter:", &KQEditorViewController::pushCloseCategoriesFilter},
            {"pushFilterExportOptions:", &KQEditorViewController::pushFilterExportOptions},
            {"openFilteredItemsInNewDocument", &KQEditorViewController::openFilteredItemsInNewDocument},
            {"pushPrint:", &KQEditorViewController::pushPrint},
            {"pushExportPDFFile:", &KQEditorViewController::pushExportPDFFile},
            {"pushCopyPlainText:", &KQEditorViewController::pushCopyPlainText},
            {"pushCheckedStatShow:", &KQEditorViewController::pushCheckedStatShow},
            {"pushCheckedStatDontShow:", &KQEditorViewController::pushCheckedStatDontShow},
            {"askForCheckedStat", &KQEditorViewController::askForCheckedStat},
            {"addCategory:", &KQEditorViewController::addCategory},
        });
    return table;
}
