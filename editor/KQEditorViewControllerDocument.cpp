/*
 * Hands the outline out as an array of item records and decides what follows loading: either an
 * item becomes active or an older file is converted. The conversion is a chain of callbacks, from
 * an alert to a save panel to the save itself, and each step captures what the next one needs. The
 * remaining methods change a setting and update the menu, refresh the statistics after a save, or
 * pass a refresh on to each item.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQMenuService.h"
#include "editor/KQQuickStatsService.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/views/Window.h"

// How the document hands an outline to the editor and takes it back, the
// conversion of an older file after loading, and the settings the
// document's menu commands change.

namespace {

// Used both as the panel's allowed type and as the type passed to saveToURL, so the file the user
// names and the format written agree.
const QString Kq2docType = QStringLiteral("com.vantremoor.kq2doc");

}  // namespace

// The records follow the order of outlineItems_, and hidden items are not left out, so folding
// does not change what is handed over.
platform::Array KQEditorViewController::getOutlineData() const
{
    platform::Array items;
    items.reserve(qsizetype(outlineItems_.size()));
    for (const ItemPtr& item : outlineItems_)
        items.append(platform::Value(item->getRepresentationDict()));
    return items;
}

void KQEditorViewController::didFinishLoadingEditorData()
{
    if (convertToLatestFileFormatAfterLoading_) {
        // The indicator stays up until the conversion has ended.
        convertDocumentToLatestFileFormat();
        return;
    }
    showActivityIndicatorModal(false);
    setActiveItemToFirstDisplayRelevant();
}

void KQEditorViewController::didSaveDocument()
{
    if (!quickStatsController_)
        return;
    // The cache goes first, so that the update works from the saved outline and not from figures
    // kept earlier.
    quickStatsController_->invalidateCache();
    quickStatsController_->updateAllStats();
}

void KQEditorViewController::convertDocumentToLatestFileFormat()
{
    auto document = std::dynamic_pointer_cast<platform::Document>(this->document());
    const std::optional<platform::Url> oldURL = document ? document->fileURL() : std::nullopt;
    // The old URL supplies the suggested folder and name and is the way back after a failed save,
    // so without one there is nothing to convert from.
    if (!oldURL) {
        platform::log(QStringLiteral("Cannot convert document: No fileURL set"));
        return;
    }
    auto window = docWindow();
    auto alert = std::make_shared<platform::Alert>();
    alert->setAlertStyle(platform::AlertStyle::Informational);
    alert->setMessageText(
        platform::localized(QStringLiteral("This document needs to be updated to open it with this version of Kelquor.")));
    alert->setInformativeText(platform::localized(
        QStringLiteral("An indentical copy of this file in the new Kelquor file format (.kq2doc) will be created.")));
    alert->addButtonWithTitle(platform::localized(QStringLiteral("Update and open document")));
    // The sheets may outlast the editor, so the callbacks hold it weakly and check it before use.
    // The document is captured by its shared pointer and lives until the save has reported back.
    std::weak_ptr<KQEditorViewController> weakEditor = self();
    // The response is ignored because the alert has a single button.
    alert->beginSheetModalForWindow_completionHandler(window, [weakEditor, document, oldURL, window](long) {
        auto panel = std::make_shared<platform::SavePanel>();
        panel->setAllowedFileTypes({Kq2docType});
        panel->setMessage(
            platform::localized(QStringLiteral("Save right here in the original location or choose a folder to save.")));
        panel->setPrompt(platform::localized(QStringLiteral("Save updated file and finish")));
        panel->setDirectoryURL(oldURL->URLByDeletingLastPathComponent());
        // A file Plan.old in the folder Docs is offered as Plan in Docs.
        panel->setNameFieldStringValue(oldURL->URLByDeletingPathExtension().lastPathComponent());
        panel->beginSheetModalForWindow_completionHandler(window, [weakEditor, document, oldURL, window,
                                                                   panel](long response) {
            // Cancelling the panel closes the window, so the older file is not left open
            // unconverted.
            if (response != platform::Window::ModalResponseOK || !panel->URL()) {
                if (window)
                    window->close();
                return;
            }
            // From here the document no longer names the old file. The completion handler puts the
            // captured URL back if the save fails.
            document->setFileURL(std::nullopt);
            document->saveToURL(
                *panel->URL(), Kq2docType, platform::SaveOperationType::Save,
                [weakEditor, document, oldURL, window](const std::optional<platform::DocumentError>& error) {
                    if (error) {
                        auto failed = std::make_shared<platform::Alert>();
                        failed->setAlertStyle(platform::AlertStyle::Warning);
                        failed->setMessageText(platform::localized(QStringLiteral("File conversion failed")));
                        failed->setInformativeText(platform::localized(QStringLiteral(
                            "The converted file could not be saved (e.g. due to folder access rights - maybe "
                            "choose another location). To try again, re-open the file. In the meanwhile, you can "
                            "view and edit the original file. WARNING: Editing this file with features only "
                            "available in newer versions of Kelquor may lead to issues or make it unusable with "
                            "older Kelquor versions!")));
                        failed->beginSheetModalForWindow_completionHandler(window, nullptr);
                        // Ties the document to the original file again, which the alert says the
                        // user can go on editing.
                        document->setFileURL(oldURL);
                    }
                    // Runs after success and failure alike, and ends the activity indicator that
                    // didFinishLoadingEditorData left showing.
                    if (auto editor = weakEditor.lock())
                        editor->showActivityIndicatorModal(false);
                });
        });
    });
}

bool KQEditorViewController::enableCheckboxes()
{
    showCheckboxes(true);
    if (menuController_)
        menuController_->updateMenuBarForDocument();
    // Answers with the state after the request, not simply true, so a caller sees whether the
    // check boxes are really shown.
    return checkBoxesShown_;
}

// Only records the wish and updates the menu; the window's level is not touched here. The result
// is the argument itself.
bool KQEditorViewController::makeWindowFloatOnTop(bool floats)
{
    windowFloatsOnTop_ = floats;
    if (menuController_)
        menuController_->updateMenuBarForDocument();
    return floats;
}

void KQEditorViewController::refeshCategories()
{
    // Goes through the whole list, hidden items included, so that they are up to date when a group
    // is unfolded.
    for (const ItemPtr& item : outlineItems_)
        item->refreshCategory();
}

void KQEditorViewController::refeshCategoryColors()
{
    for (const ItemPtr& item : outlineItems_)
        item->refreshCategoryColor();
}

void KQEditorViewController::redrawAllItems()
{
    for (const ItemPtr& item : outlineItems_)
        item->redrawItem();
}
