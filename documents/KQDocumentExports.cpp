/*
 * Carries out the document's export commands for OPML, PDF, RTF, plain text, images, mail and the
 * pasteboard. A file export goes from its action, for OPML and PDF by way of a settings sheet, to
 * a panel whose completion handler calls the matching write method; the handler holds a shared
 * pointer to the document, which keeps it alive while the panel is open. Content comes from the
 * editor's exporter, except for PDF, which prints the editor's print view. The OPML and PDF paths
 * also leave the target URL, a confirmed flag and the chosen options in members, which later
 * automatic updates of the same file read.
 */
#include "documents/KQDocument.h"

#include "documents/KQDocumentExportsEditor.h"
#include "documents/KQDocumentExportsSheets.h"
#include "documents/KQEditorExporter.h"
#include "documents/printing/KQPrintView.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"
#include "platform/core/rtf/RTFWriter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintOperation.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/workspace/Workspace.h"

using platform::ControlStateValue::On;

namespace {

// The self-update code has its own constant with the same name and value, so change both together.
constexpr unsigned SuccessKind = 1;
// Font size of the RTF export at zoom 1.0; writeRTFFileToURL multiplies it by the editor's zoom.
constexpr float RTFBaseSize = 14;

// A missing button counts as off, and so does a state other than On.
bool isOn(const std::shared_ptr<platform::Button>& button)
{
    return button && button->state() == On;
}

}  // namespace

// ---- shared steps ----

void KQDocument::scheduleBlinkInformation(const QString& text, unsigned kind)
{
    // The text is localized here, so callers pass the plain key string. Without an editor the
    // message is dropped silently.
    if (auto editor = exportsEditor())
        editor->scheduleBlinkInformation_Kind(platform::localized(text), kind);
}

// Unlike the message text, informativeText is shown as given and not localized. It is empty when
// the failure came with no error text, for example when there was no exporter.
void KQDocument::runWriteErrorAlert(const QString& informativeText)
{
    auto alert = std::make_shared<platform::Alert>();
    alert->setAlertStyle(platform::AlertStyle::Warning);
    alert->setMessageText(platform::localized(
        "Error: Could not save file to this location. Try another export location in the file system."));
    alert->setInformativeText(informativeText);
    alert->runModal();
}

// The panel is kept in savePanel_ as well as returned. Completion handlers capture the returned
// pointer, so they still read their own panel if savePanel_ is replaced meanwhile.
std::shared_ptr<platform::SavePanel> KQDocument::makeExportSavePanel(const QString& type, const QString& name)
{
    savePanel_ = platform::SavePanel::savePanel();
    savePanel_->setAllowedFileTypes({type});
    // With an empty name the field is not set, which leaves the panel's own default in place.
    if (!name.isEmpty())
        savePanel_->setNameFieldStringValue(name);
    return savePanel_;
}

// The box has no target or action: its state is read once, by the completion handler, after the
// panel closes. That is why callers must keep the returned pointer.
std::shared_ptr<platform::Button> KQDocument::addAutoupdateCheckbox(const std::shared_ptr<platform::SavePanel>& panel,
                                                                    const QString& title, const QString& preference)
{
    auto box = platform::Button::checkboxWithTitle_target_action(platform::localized(title), nullptr, {});
    box->sizeToFit();
    // The preference is stored as a negative ("doNotAutoupdate..."), so it is inverted here: a
    // preference of true starts the box Off, false starts it On.
    box->setState(KQAppPrefsController().getPrefBoolForKey(preference) ? platform::ControlStateValue::Off : On);
    panel->setAccessoryView(box);
    return box;
}

// OPML, RTF and plain text reach the disk through here, while PDF is written by the print
// operation. Callers pass the error text on to runWriteErrorAlert.
bool KQDocument::writeExportText(const platform::Url& url, const QByteArray& data, QString* error)
{
    return platform::FileSystem::writeFileAtomically(url.path(), data, error);
}

// ---- OPML ----

void KQDocument::exportOPML(const platform::ObjectPtr& /*sender*/)
{
    runExportSheet(exportSheets().exportPanelOPML);
}

void KQDocument::pushCancelExportOPML(const platform::ObjectPtr& /*sender*/)
{
    endExportSheet(exportSheets().exportPanelOPML);
}

void KQDocument::pushContinueExportOPML(const platform::ObjectPtr& /*sender*/)
{
    // The note option is simply the index of the selected matrix row, so reordering the rows in
    // the sheet changes what gets exported. The three choices are kept in members because
    // tryUpdatingOPML repeats the export with them, without showing the sheet.
    lastNoteOption_ = qint8(exportSheets().exportOPMLNoteStettingMatrix->selectedRow());
    lastIncludeCategories_ = isOn(exportSheets().exportOPMLCheckboxCategories);
    lastIncludeCheckboxes_ = isOn(exportSheets().exportOPMLCheckboxCheckboxes);
    endExportSheet(exportSheets().exportPanelOPML);
    exportOPMLFileWithNoteOption_includeCategories_includeCheckBoxes(lastNoteOption_, lastIncludeCategories_,
                                                                     lastIncludeCheckboxes_);
}

// Asks for the target file and writes it from the completion handler. The options are captured by
// value, so the export uses the ones passed in even if the last... members change while the panel
// is open.
void KQDocument::exportOPMLFileWithNoteOption_includeCategories_includeCheckBoxes(qint8 noteOption,
                                                                                  bool includeCategories,
                                                                                  bool includeCheckboxes)
{
    auto editor = exportsEditor();
    auto panel = makeExportSavePanel(QStringLiteral("opml"), editor ? editor->getTitle() : QString());
    auto box = addAutoupdateCheckbox(
        panel, QStringLiteral("Try to automatically update content of this OPML export, on document save"),
        QStringLiteral("doNotAutoupdateOPML"));
    auto self = sharedAs<KQDocument>();
    panel->beginSheetModalForWindow_completionHandler(
        docwindow_, [self, panel, box, noteOption, includeCategories, includeCheckboxes](long response) {
            // Cancelling leaves an earlier export URL untouched, so that file goes on being
            // updated.
            if (response != platform::SavePanel::ModalResponseOK || !panel->URL())
                return;
            // Only one OPML target is remembered, so a new export displaces the earlier one and
            // the user is told. Nothing waits for the answer, hence the null handler.
            if (self->opmlExportURL_) {
                auto alert = std::make_shared<platform::Alert>();
                alert->setAlertStyle(platform::AlertStyle::Informational);
                alert->addButtonWithTitle(platform::localized("Dismiss"));
                alert->setMessageText(platform::localized("No longer updates previous OPML export"));
                alert->setInformativeText(platform::localized(
                    "Previous exports of this outline are no longer going to be updated by Kelquor."));
                alert->beginSheetModalForWindow_completionHandler(self->docwindow_, nullptr);
            }
            const platform::Url url = *panel->URL();
            const bool keep = isOn(box);
            // With the box off, the URL is cleared and the file is written just this once. With it
            // on, the flag records that the user picked this file in the present session, which
            // lets later updates skip the question.
            self->opmlExportURL_ = keep ? std::optional<platform::Url>(url) : std::nullopt;
            self->opmlExportConfirmed_ = keep;
            self->writeOPMLFileToURL_withNoteOption_includeCategories_includeCheckBoxes(url, noteOption,
                                                                                        includeCategories,
                                                                                        includeCheckboxes);
        });
}

// Returns true only when the file was written; a failure has already been shown in an alert, so
// callers need not report it again.
bool KQDocument::writeOPMLFileToURL_withNoteOption_includeCategories_includeCheckBoxes(const platform::Url& url,
                                                                                       qint8 noteOption,
                                                                                       bool includeCategories,
                                                                                       bool includeCheckboxes)
{
    auto editor = exportsEditor();
    const auto exporter = editor ? editor->editorExporter() : nullptr;
    const QString text = exporter ? exporter->exportOPMLWithNoteOption_includeCategories_includeCheckboxes(
                                        noteOption, includeCategories, includeCheckboxes)
                                  : QString();
    QString error;
    // Without an exporter nothing is written, so an existing file is not replaced by the empty
    // text above. The error string is then still empty.
    if (!exporter || !writeExportText(url, text.toUtf8(), &error)) {
        runWriteErrorAlert(error);
        return false;
    }
    return true;
}

// ---- PDF ----

void KQDocument::exportPDF(const platform::ObjectPtr& /*sender*/)
{
    auto editor = exportsEditor();
    if (!editor)
        return;
    // The zoom must be remembered before moveTextSizeSlider applies the slider's value, or
    // restoreOldEditorZoom would bring back the export zoom instead of the user's.
    oldEditorZoom_ = editor->textSizeZoomfactor();
    runExportSheet(exportSheets().pdfExportSettingsPanel);
    // Applies the slider's present position at once, so the outline matches the slider before the
    // user has moved it.
    moveTextSizeSlider(exportSheets().pdfExportTextSizeSlider);
}

void KQDocument::moveTextSizeSlider(const platform::ObjectPtr& /*sender*/)
{
    applySliderZoom(exportSheets().pdfExportTextSizeSlider);
}

void KQDocument::pushSelectSettingsPDFExportCancel(const platform::ObjectPtr& /*sender*/)
{
    restoreOldEditorZoom();
    endExportSheet(exportSheets().pdfExportSettingsPanel);
}

// Closes the settings sheet and lays out the print view before asking for the file. The zoom is
// deliberately not restored here, because the PDF is printed from the editor's view; the
// completion handler restores it.
void KQDocument::pushSelectSettingsPDFExport(const platform::ObjectPtr& /*sender*/)
{
    endExportSheet(exportSheets().pdfExportSettingsPanel);
    // Kept in a member so that tryUpdatingPDF can prepare the same layout again.
    pdfExportIncludeFolded_ = isOn(exportSheets().pdfExportExpandFoldedCheckbox);
    preparePrintingIncludeFoldedItems(pdfExportIncludeFolded_);
    auto editor = exportsEditor();
    auto panel = makeExportSavePanel(QStringLiteral("pdf"), editor ? editor->getTitle() : QString());
    auto box = addAutoupdateCheckbox(
        panel, QStringLiteral("Try to automatically update content of this PDF export, on document save"),
        QStringLiteral("doNotAutoupdatePDF"));
    auto self = sharedAs<KQDocument>();
    panel->beginSheetModalForWindow_completionHandler(docwindow_, [self, panel, box](long response) {
        if (response == platform::SavePanel::ModalResponseOK && panel->URL()) {
            const platform::Url url = *panel->URL();
            const bool keep = isOn(box);
            self->pdfExportURL_ = keep ? std::optional<platform::Url>(url) : std::nullopt;
            self->pdfExportConfirmed_ = keep;
            if (!self->writePDFFileToURL(url))
                self->runWriteErrorAlert(QString());
        }
        // Runs after a successful write, a failed one and a cancelled panel alike, and after
        // writePDFFileToURL has returned, so the print still sees the export zoom.
        self->restoreOldEditorZoom();
    });
}

// Prints the view into a file instead of to a printer. It needs a print view and printingInfo_, so
// preparePrintingIncludeFoldedItems is called beforehand. It only returns false on failure; the
// caller chooses between an alert and a short message.
bool KQDocument::writePDFFileToURL(const platform::Url& url)
{
    auto editor = exportsEditor();
    const auto view = editor ? editor->printView() : nullptr;
    if (!view || !printingInfo_)
        return false;
    // printingInfo_ is a member and is reused between jobs, so a save path left in its dictionary
    // is removed before the new URL is set.
    printingInfo_->dictionary().removeObjectForKey(QStringLiteral("NSSavePath"));
    printingInfo_->setJobDisposition(platform::PrintInfo::PrintSaveJob);
    printingInfo_->setJobSavingURL(url);
    auto operation = platform::PrintOperation::printOperationWithView(std::static_pointer_cast<platform::View>(view), printingInfo_);
    // Both panels are switched off because the target is already known and this also runs
    // unattended from the self-update timer.
    operation->setShowsPrintPanel(false);
    operation->setShowsProgressPanel(false);
    operation->setJobTitle(editor->getTitle());
    // The print operation answers true only when the whole file was written.
    return operation->runOperation() && platform::FileSystem::fileExists(url.path());
}

// ---- RTF and plain text ----

void KQDocument::runTextExportPanel(const QString& type, std::function<bool(KQDocument&, const platform::Url&)> write)
{
    // The suggested name is the exporter's fitting name, where the OPML and PDF panels suggest the
    // title.
    auto editor = exportsEditor();
    const auto exporter = editor ? editor->editorExporter() : nullptr;
    auto panel = makeExportSavePanel(type, exporter ? exporter->fittingNameForOutline() : QString());
    auto self = sharedAs<KQDocument>();
    panel->beginSheetModalForWindow_completionHandler(docwindow_, [self, panel, write](long response) {
        // The result of write can be ignored, since writeTextExport has already shown either the
        // alert or the success message.
        if (response == platform::SavePanel::ModalResponseOK && panel->URL())
            write(*self, *panel->URL());
    });
}

// Shared by RTF and plain text: data builds the bytes from the exporter, and successMessage is the
// unlocalized key for the short message.
bool KQDocument::writeTextExport(const platform::Url& url, const std::function<QByteArray(KQEditorExporter&)>& data,
                                 const QString& successMessage)
{
    auto editor = exportsEditor();
    const auto exporter = editor ? editor->editorExporter() : nullptr;
    QString error;
    // The order of the test matters: data dereferences the exporter and is evaluated only when
    // there is one.
    if (!exporter || !writeExportText(url, data(*exporter), &error)) {
        runWriteErrorAlert(error);
        return false;
    }
    scheduleBlinkInformation(successMessage, SuccessKind);
    return true;
}

void KQDocument::exportRTF(const platform::ObjectPtr& /*sender*/)
{
    runTextExportPanel(QStringLiteral("rtf"), &KQDocument::writeRTFFileToURL);
}

bool KQDocument::writeRTFFileToURL(const platform::Url& url)
{
    const auto editor = exportsEditor();
    // At zoom 1.5 the text is exported at 14 * 1.5 = 21. The fallback of 1.0 only keeps this line
    // valid without an editor; writeTextExport then fails for lack of an exporter.
    const float size = RTFBaseSize * (editor ? editor->textSizeZoomfactor() : 1.0f);
    return writeTextExport(
        url,
        [size](KQEditorExporter& exporter) {
            return platform::RTFWriter::RTFFromAttributedString(
                exporter.exportStyledTextAtSize_Color(size, platform::Color::blackColor()));
        },
        QStringLiteral("Saved RTF file, with current view"));
}

void KQDocument::exportTXT(const platform::ObjectPtr& /*sender*/)
{
    runTextExportPanel(QStringLiteral("txt"), &KQDocument::writeTXTFileToURL);
}

bool KQDocument::writeTXTFileToURL(const platform::Url& url)
{
    return writeTextExport(
        url, [](KQEditorExporter& exporter) { return exporter.exportPlainText().toUtf8(); },
        QStringLiteral("Saved text file, with current view"));
}

// ---- images, mail, pasteboard ----

void KQDocument::exportImages(const platform::ObjectPtr& /*sender*/)
{
    auto panel = platform::OpenPanel::openPanel();
    panel->setCanChooseDirectories(true);
    panel->setCanCreateDirectories(true);
    panel->setPrompt(platform::localized("Export images"));
    // The open panel shares the savePanel_ slot with the save panels, so it replaces the one
    // stored there before.
    savePanel_ = panel;
    auto self = sharedAs<KQDocument>();
    panel->beginSheetModalForWindow_completionHandler(docwindow_, [self, panel](long response) {
        if (response != platform::SavePanel::ModalResponseOK || !panel->URL())
            return;
        // The exporter is looked up when the panel closes, not when it opens, so the editor of
        // that moment is used.
        auto editor = self->exportsEditor();
        if (const auto exporter = editor ? editor->editorExporter() : nullptr)
            exporter->exportImageAttachmentsToURL(*panel->URL());
    });
}

void KQDocument::exportPlaintextMail(const platform::ObjectPtr& /*sender*/)
{
    auto editor = exportsEditor();
    const auto exporter = editor ? editor->editorExporter() : nullptr;
    if (!exporter)
        return;
    const QString encoded =
        platform::strings::percentEncoded(exporter->exportPlainText(), platform::CharacterSet::urlHostAllowed());
    // The host set keeps "&", which would end the body part early.
    const QString body = urlEncode(QStringLiteral("BODY=") + encoded);
    const QString subject = QStringLiteral("SUBJECT=");
    const QString recipient;
    // The three-argument arg fills its markers in a single pass, so percent sequences in the
    // encoded body are not taken for markers. The recipient is empty and left for the user to fill
    // in; if no URL can be formed, nothing is opened.
    if (const auto url = platform::Url::URLWithString(
            QStringLiteral("mailto:%1?%2&%3").arg(recipient, subject, body)))
        platform::Workspace::sharedWorkspace().openURL(*url);
}

// The pasteboard is touched only once an exporter is found, so otherwise the user's earlier
// clipboard contents stay. The type is declared before the string is set for it.
void KQDocument::clipText(const std::function<QString(KQEditorExporter&)>& text)
{
    auto editor = exportsEditor();
    const auto exporter = editor ? editor->editorExporter() : nullptr;
    if (!exporter)
        return;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes_owner({platform::PasteboardType::String}, nullptr);
    pasteboard->setString_forType(text(*exporter), platform::PasteboardType::String);
}

void KQDocument::clipPlainText(const platform::ObjectPtr& /*sender*/)
{
    clipText([](KQEditorExporter& exporter) { return exporter.exportPlainText(); });
}

void KQDocument::clipLatex(const platform::ObjectPtr& /*sender*/)
{
    // Categories and checkboxes are both included, with no sheet to choose otherwise.
    clipText([](KQEditorExporter& exporter) { return exporter.exportLatexWithCategories_Checkboxes(true, true); });
}
