/*
 * Rewrites earlier OPML and PDF exports when the document is saved. The tryUpdating methods drop a
 * target that no longer qualifies, hold back on autosave unless the file is confirmed and
 * writable, and pass a continue step and a cancel step to the permission check, which runs one of
 * them at once or after asking. The steps share the export URL and confirmed flag with the export
 * commands: continuing sets both, cancelling clears both and so ends the updates.
 */
#include "documents/KQDocument.h"

#include "documents/KQDocumentExportsEditor.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/Timer.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/SavePanel.h"

#include <memory>

using platform::FileSystem;
using platform::Url;

namespace {

constexpr unsigned SuccessKind = 1;
constexpr unsigned FailureKind = 2;
// Seconds between preparing the print layout and writing the PDF.
constexpr double PDFUpdateDelay = 2.0;

std::shared_ptr<platform::Alert> continueUpdatingAlert(const Url& url, const QString& informativeText)
{
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(platform::localized("Continue updating the exported file %@?")
                              .replace(QStringLiteral("%@"), url.path()));
    alert->setInformativeText(platform::localized(informativeText));
    // The order of the buttons matters: the permission check takes the first button as consent and
    // any other answer as an end to updating.
    alert->addButtonWithTitle(platform::localized("Continue updating"));
    alert->addButtonWithTitle(platform::localized("End updating"));
    return alert;
}

// The file the user confirmed in the panel when it may be rewritten, else
// the one the update started with.
Url updateTarget(const std::optional<Url>& confirmed, const Url& started, const QString& extension)
{
    return confirmed && KQDocument::isRewritableExportURL(*confirmed, extension) ? *confirmed : started;
}

}  // namespace

// Accepts an absolute file path with the given extension that is not a folder. For "opml",
// "/a/List.OPML" passes, while "/a/Listopml" fails for want of the dot and "/a/List.opml/" for its
// trailing slash. It does not test whether the file exists; the tryUpdating methods do that
// themselves.
bool KQDocument::isRewritableExportURL(const Url& url, const QString& extension)
{
    if (!url.isFileURL())
        return false;
    const QString path = url.path();
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/')))
        return false;
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        return false;
    return !FileSystem::isDirectory(path);
}

void KQDocument::endUpdatingOPML()
{
    // With the URL gone, later calls of tryUpdatingOPML return at their first test until a new
    // export is made.
    opmlExportURL_.reset();
    opmlExportConfirmed_ = false;
    scheduleBlinkInformation(QStringLiteral("No longer updates OPML export"), FailureKind);
}

void KQDocument::endUpdatingPDF()
{
    pdfExportURL_.reset();
    pdfExportConfirmed_ = false;
    scheduleBlinkInformation(QStringLiteral("No longer updates PDF export"), FailureKind);
}

void KQDocument::tryUpdatingOPML(bool autosave)
{
    if (!opmlExportURL_)
        return;
    const Url url = *opmlExportURL_;
    // A path that is not an OPML file, or names a folder, is never written to.
    if (!isRewritableExportURL(url, QStringLiteral("opml")) || !FileSystem::fileExists(url.path())) {
        endUpdatingOPML();
        return;
    }
    // An autosave never asks; a file not confirmed in this session waits
    // for the next save the user makes.
    if (autosave && !(opmlExportConfirmed_ && FileSystem::isWritable(url.path())))
        return;
    auto alert = continueUpdatingAlert(url, QStringLiteral("Do you want to continue updating the exported file, "
                                                           "with contents of this document? You need to grant file "
                                                           "access permission to do this."));
    // Carries the URL picked in the panel to continueStep. The check receives just the raw
    // pointer, which stays valid because continueStep owns a share and the panel's handler keeps a
    // copy of continueStep.
    auto confirmed = std::make_shared<std::optional<Url>>();
    auto self = sharedAs<KQDocument>();
    auto continueStep = [self, url, confirmed](bool saveAgain) {
        const Url target = updateTarget(*confirmed, url, QStringLiteral("opml"));
        self->opmlExportURL_ = target;
        // Set before the save below: should that save lead back here, a writable file is then
        // updated without asking, with saveAgain false, so the saving does not repeat.
        self->opmlExportConfirmed_ = true;
        if (self->writeOPMLFileToURL_withNoteOption_includeCategories_includeCheckBoxes(
                target, self->lastNoteOption_, self->lastIncludeCategories_, self->lastIncludeCheckboxes_))
            self->scheduleBlinkInformation(QStringLiteral("Updated OPML export"), SuccessKind);
        if (saveAgain)
            self->saveDocument(nullptr);
    };
    checkSandboxAccessibilityAndAskForPermission_FileType_updateURL_showInfoAlert_continue_cancel(
        url, QStringLiteral("opml"), confirmed.get(), alert, continueStep, [self] { self->endUpdatingOPML(); },
        opmlExportConfirmed_);
}

void KQDocument::tryUpdatingPDF(bool autosave)
{
    if (!pdfExportURL_)
        return;
    const Url url = *pdfExportURL_;
    if (!isRewritableExportURL(url, QStringLiteral("pdf")) || !FileSystem::fileExists(url.path())) {
        endUpdatingPDF();
        return;
    }
    if (autosave && !(pdfExportConfirmed_ && FileSystem::isWritable(url.path())))
        return;
    auto alert = continueUpdatingAlert(
        url, QStringLiteral("Do you want to continue updating the exported file with contents of this document?"));
    auto confirmed = std::make_shared<std::optional<Url>>();
    auto self = sharedAs<KQDocument>();
    auto continueStep = [self, url, confirmed](bool /*saveAgain*/) {
        self->pdfExportURL_ = updateTarget(*confirmed, url, QStringLiteral("pdf"));
        self->pdfExportConfirmed_ = true;
        // The layout is prepared now, with the folding choice of the original export, and printed
        // only when the timer fires. Unlike the OPML step, this one starts no further save.
        self->preparePrintingIncludeFoldedItems(self->pdfExportIncludeFolded_);
        // The timer holds the document until it has fired.
        platform::Timer::scheduledTimer(PDFUpdateDelay, false, [self] { self->writeUpdatedPDFFile(); });
    };
    checkSandboxAccessibilityAndAskForPermission_FileType_updateURL_showInfoAlert_continue_cancel(
        url, QStringLiteral("pdf"), confirmed.get(), alert, continueStep, [self] { self->endUpdatingPDF(); },
        pdfExportConfirmed_);
}

void KQDocument::writeUpdatedPDFFile()
{
    // Updating may have been ended while the timer ran.
    if (!pdfExportURL_)
        return;
    // Reads the member and not a captured URL, so a target changed during the delay is the one
    // written. A failure gives a short message instead of the modal alert of a manual export.
    if (writePDFFileToURL(*pdfExportURL_))
        scheduleBlinkInformation(QStringLiteral("Updated PDF export, with current document view"), SuccessKind);
    else
        scheduleBlinkInformation(QStringLiteral("Could not update export"), FailureKind);
}

// Ends in exactly one of the two steps: continueStep(false) at once for a confirmed, writable
// file, continueStep(true) after the user picked a file, or cancelStep. With a panel, the step
// runs later, from its handler, so callers must not expect the outcome on return.
void KQDocument::checkSandboxAccessibilityAndAskForPermission_FileType_updateURL_showInfoAlert_continue_cancel(
    const Url& url, const QString& fileType, std::optional<Url>* updateURL,
    const std::shared_ptr<platform::Alert>& alert, ContinueStep continueStep, std::function<void()> cancelStep,
    bool confirmed)
{
    // Only a file the user confirmed in this session is written without asking.
    if (confirmed && FileSystem::isWritable(url.path())) {
        continueStep(false);
        return;
    }
    // A null alert skips the question and goes straight to the panel.
    if (alert && alert->runModal() != platform::Alert::FirstButtonReturn) {
        cancelStep();
        return;
    }
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes({fileType});
    // Folder and name are filled in from the old URL, so the user can confirm the same file
    // directly; picking another one makes it the new target.
    panel->setDirectoryURL(url.URLByDeletingLastPathComponent());
    panel->setNameFieldStringValue(url.lastPathComponent());
    panel->setPrompt(platform::localized("Keep updating this %@ file").replace(QStringLiteral("%@"), fileType.toUpper()));
    savePanel_ = panel;
    panel->beginSheetModalForWindow_completionHandler(
        docwindow_, [panel, updateURL, continueStep, cancelStep](long response) {
            if (response == platform::SavePanel::ModalResponseOK && panel->URL()) {
                // The URL must be stored before continueStep runs, since that step reads it to
                // choose its target.
                if (updateURL)
                    *updateURL = panel->URL();
                continueStep(true);
            } else {
                // Cancelling the panel has the same effect as choosing to end updating in the
                // alert.
                cancelStep();
            }
        });
}
