#pragma once

#include "platform/ui/documents/DocumentController.h"

#include <functional>

// The application's document controller: every new or opened document
// closes the home window, and reopened documents always show their windows.
class KQDocumentController : public platform::DocumentController {
public:
    QString className() const override { return QStringLiteral("KQDocumentController"); }

    // What closes the home window; the application delegate sets it.
    void setCloseOverviewWindow(std::function<void()> close) { closeOverviewWindow_ = std::move(close); }

    void newDocument(const platform::ObjectPtr& sender) override;
    // The home window closes at once, not when opening has finished.
    void openDocumentWithContentsOfURL(const platform::Url& url, bool displayDocument,
                                       const OpenCompletion& completion) override;
    void reopenDocumentForURL(const std::optional<platform::Url>& url, const platform::Url& contentsURL,
                              bool displayDocument, const OpenCompletion& completion) override;

private:
    void closeOverviewWindow() const;

    std::function<void()> closeOverviewWindow_;
};
