/*
 * Lets the platform's controller do its normal new, open or reopen work first, then adds the
 * home-window step to new and open only.
 */
#include "documents/KQDocumentController.h"

void KQDocumentController::newDocument(const platform::ObjectPtr& sender)
{
    platform::DocumentController::newDocument(sender);
    closeOverviewWindow();
}

void KQDocumentController::openDocumentWithContentsOfURL(const platform::Url& url, bool displayDocument,
                                                         const OpenCompletion& completion)
{
    platform::DocumentController::openDocumentWithContentsOfURL(url, displayDocument, completion);
    closeOverviewWindow();
}

void KQDocumentController::reopenDocumentForURL(const std::optional<platform::Url>& url,
                                                const platform::Url& contentsURL, bool /*displayDocument*/,
                                                const OpenCompletion& completion)
{
    // The caller's flag is dropped and true passed instead.
    platform::DocumentController::reopenDocumentForURL(url, contentsURL, true, completion);
}

void KQDocumentController::closeOverviewWindow() const
{
    // With no callback set this does nothing; calling an empty std::function would throw.
    if (closeOverviewWindow_)
        closeOverviewWindow_();
}
