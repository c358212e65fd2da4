#pragma once

#include "platform/core/base/Url.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/documents/DocumentError.h"
#include "platform/ui/documents/DocumentType.h"
#include "platform/ui/views/Responder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Window;

// Keeps the open documents, the document types the application registered,
// opens, reopens and creates documents, and answers the current document
// and the recent documents. The first controller created in the process
// becomes the shared one (keep it, or ask for the shared one, before the
// last other reference goes). Opening finishes before the call returns.
class DocumentController : public Responder {
public:
    using OpenCompletion = std::function<void(const DocumentPtr& document, bool documentWasAlreadyOpen,
                                              const std::optional<DocumentError>& error)>;

    DocumentController();
    ~DocumentController() override;
    QString className() const override { return QStringLiteral("NSDocumentController"); }

    // Makes a plain controller when none was created yet.
    static std::shared_ptr<DocumentController> sharedDocumentController();
    // Forgets the shared controller (tests).
    static void resetForTesting();

    // Types. The default type is the first editor type.
    void setDocumentTypes(std::vector<DocumentType> types) { types_ = std::move(types); }
    const std::vector<DocumentType>& documentTypes() const { return types_; }
    QString defaultType() const;
    QStringList readableTypes() const;
    QStringList writableTypes() const;
    QStringList fileExtensionsFromType(const QString& typeName) const;
    // By the file's extension (compared without case).
    std::optional<QString> typeForContentsOfURL(const Url& url, DocumentError* error) const;

    // Making documents (the type's document class, or a plain Document).
    virtual DocumentPtr makeUntitledDocumentOfType(const QString& typeName, DocumentError* error);
    virtual DocumentPtr makeDocumentWithContentsOfURL(const Url& url, const QString& typeName, DocumentError* error);
    // A document for url (none: untitled) holding the contents of another
    // file (an autosave); it is edited when the two differ.
    virtual DocumentPtr makeDocumentForURL(const std::optional<Url>& url, const Url& contentsURL,
                                           const QString& typeName, DocumentError* error);

    // Open documents, oldest first.
    const std::vector<DocumentPtr>& documents() const { return documents_; }
    void addDocument(const DocumentPtr& document);
    void removeDocument(const DocumentPtr& document);
    DocumentPtr documentForURL(const Url& url) const;
    static DocumentPtr documentForWindow(const std::shared_ptr<Window>& window);
    // The main window's document; none while the application is not active.
    DocumentPtr currentDocument() const;
    bool hasEditedDocuments() const;

    // Opening. A new document is shown, and current, before newDocument returns.
    virtual void newDocument(const ObjectPtr& sender);
    DocumentPtr openUntitledDocumentAndDisplay(bool displayDocument, DocumentError* error);
    // An already open document is brought to the front instead of opened again.
    virtual void openDocumentWithContentsOfURL(const Url& url, bool displayDocument, const OpenCompletion& completion);
    virtual void reopenDocumentForURL(const std::optional<Url>& url, const Url& contentsURL, bool displayDocument,
                                      const OpenCompletion& completion);
    // Asks for files with the open panel and opens them, showing failures.
    void openDocument(const ObjectPtr& sender);

    // Recent documents (thread-safe).
    int maximumRecentDocumentCount() const;
    std::vector<Url> recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const Url& url);
    void noteNewRecentDocument(const DocumentPtr& document);
    void clearRecentDocuments(const ObjectPtr& sender);

    // Closes every document in order, asking each edited one; stops at the
    // first the user keeps open.
    void closeAllDocumentsWithDelegate(const std::function<void(bool didCloseAll)>& didCloseAll);

    // Seconds between a change and its autosave.
    double autosavingDelay() const { return autosavingDelay_; }
    void setAutosavingDelay(double seconds) { autosavingDelay_ = seconds; }

    const ActionTable& actionTable() const override;

private:
    const DocumentType* typeNamed(const QString& typeName) const;
    DocumentPtr makeDocumentOfType(const QString& typeName) const;
    void display(const DocumentPtr& document) const;
    // Opening and reopening: an open document for url is brought forward,
    // otherwise a new one reads contentsURL.
    void open(const std::optional<Url>& url, const Url& contentsURL, bool displayDocument, bool noteAsRecent,
              const OpenCompletion& completion);

    std::vector<DocumentType> types_;
    std::vector<DocumentPtr> documents_;
    double autosavingDelay_ = 15.0;
};

}  // namespace platform
