/*
 * Turns file URLs and type names into open documents, keeps the list of them, and manages one
 * process-wide shared controller. Opening and reopening both run through open(), which reuses a
 * listed document for the same file, or else picks a type by extension, makes and reads a
 * document, lists it, shows it if asked and reports back. Failures travel upwards as DocumentError
 * values, which newDocument and openDocument present. Lookups walk types_ in registration order,
 * so that order decides between types that overlap. The mutex guards the shared controller alone;
 * documents_ and types_ have no lock.
 */
#include "platform/ui/documents/DocumentController.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/TestReset.h"
#include "platform/ui/documents/FileKey.h"
#include "platform/ui/documents/RecentDocumentList.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// The shared controller: the first one constructed, held strongly once
// anyone asks for it.
struct Shared {
    std::mutex mutex;
    // Not owning: the destructor clears it under the mutex, so a non-null value points to a
    // controller whose destructor body has not finished.
    DocumentController* first = nullptr;
    std::shared_ptr<DocumentController> strong;
};

Shared& shared()
{
    // Being a function-local static, it is built on first use, even when that happens during the
    // initialisation of other statics.
    static Shared s;
    return s;
}

}  // namespace

DocumentController::DocumentController()
{
    bool isFirst = false;
    {
        std::lock_guard lock(shared().mutex);
        // Both fields are tested because strong can be set while first is null, once a different
        // first controller has been destroyed; a later one must not take over then.
        if (!shared().first && !shared().strong) {
            shared().first = this;
            isFirst = true;
        }
    }
    // Done after the mutex is released. The opener captures nothing and looks the shared
    // controller up when it runs, so it cannot hold a pointer to a destroyed one.
    if (isFirst)
        Application::sharedApplication().setUntitledDocumentOpener([] {
            auto controller = sharedDocumentController();
            DocumentError error;
            if (!controller->openUntitledDocumentAndDisplay(true, &error))
                Document::presentError(error);
        });
}

DocumentController::~DocumentController()
{
    std::lock_guard lock(shared().mutex);
    // Other controllers leave the slot alone. Once it is cleared, and if no strong reference was
    // taken, the next controller constructed becomes the first.
    if (shared().first == this)
        shared().first = nullptr;
}

std::shared_ptr<DocumentController> DocumentController::sharedDocumentController()
{
    {
        std::lock_guard lock(shared().mutex);
        if (shared().strong)
            return shared().strong;
        if (shared().first) {
            // The lock yields null when no shared_ptr owns the controller yet or the last one has
            // already gone; the code then falls through and makes a plain controller.
            auto owned = std::static_pointer_cast<DocumentController>(shared().first->weak_from_this().lock());
            if (owned) {
                shared().strong = owned;
                return owned;
            }
        }
    }
    // Made without holding the mutex, because the constructor locks it too and would deadlock. Two
    // threads can both get here; the first to store wins and both return that one. The loser's
    // controller is destroyed after the lock below is released, as locals go in reverse order, so
    // its destructor can take the mutex.
    auto made = std::make_shared<DocumentController>();
    std::lock_guard lock(shared().mutex);
    if (!shared().strong)
        shared().strong = made;
    return shared().strong;
}

void DocumentController::resetForTesting()
{
    // Declared outside the locked block so that the last reference is released after the mutex;
    // the destructor locks the same mutex.
    std::shared_ptr<DocumentController> dropped;
    {
        std::lock_guard lock(shared().mutex);
        dropped = std::move(shared().strong);
        shared().first = nullptr;
    }
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&DocumentController::resetForTesting);
}  // namespace

// ---- types ----

const DocumentType* DocumentController::typeNamed(const QString& typeName) const
{
    // The first type with the name wins. The returned pointer goes into types_, so it holds only
    // until the types are set again.
    for (const auto& type : types_)
        if (type.name == typeName)
            return &type;
    return nullptr;
}

QString DocumentController::defaultType() const
{
    for (const auto& type : types_)
        if (type.role == DocumentRole::Editor)
            return type.name;
    return {};
}

QStringList DocumentController::readableTypes() const
{
    QStringList names;
    for (const auto& type : types_)
        names.append(type.name);
    return names;
}

QStringList DocumentController::writableTypes() const
{
    QStringList names;
    for (const auto& type : types_)
        if (type.role == DocumentRole::Editor)
            names.append(type.name);
    return names;
}

QStringList DocumentController::fileExtensionsFromType(const QString& typeName) const
{
    const DocumentType* type = typeNamed(typeName);
    return type ? type->extensions : QStringList();
}

std::optional<QString> DocumentController::typeForContentsOfURL(const Url& url, DocumentError* error) const
{
    const QString extension = url.pathExtension();
    // The first registered type listing the extension wins, so "TXT" finds a type that lists
    // "txt". A URL without an extension matches nothing, even if a type lists an empty one. The
    // error is written on failure only and may be null.
    for (const auto& type : types_)
        for (const QString& candidate : type.extensions)
            if (!extension.isEmpty() && candidate.compare(extension, Qt::CaseInsensitive) == 0)
                return type.name;
    if (error)
        error->localizedFailureReason = localized("Files of this type cannot be opened.");
    return std::nullopt;
}

// ---- making documents ----

DocumentPtr DocumentController::makeDocumentOfType(const QString& typeName) const
{
    const DocumentType* type = typeNamed(typeName);
    // An unknown type name also gets a plain Document, which still carries that name as its file
    // type. The result is null only when the type's own documentClass returns null.
    DocumentPtr document = type && type->documentClass ? type->documentClass() : std::make_shared<Document>();
    if (document)
        document->setFileType(typeName);
    return document;
}

DocumentPtr DocumentController::makeUntitledDocumentOfType(const QString& typeName, DocumentError* error)
{
    auto document = makeDocumentOfType(typeName);
    if (!document && error)
        *error = DocumentError::couldNotOpen(localized("Untitled"));
    return document;
}

DocumentPtr DocumentController::makeDocumentWithContentsOfURL(const Url& url, const QString& typeName,
                                                              DocumentError* error)
{
    return makeDocumentForURL(url, url, typeName, error);
}

DocumentPtr DocumentController::makeDocumentForURL(const std::optional<Url>& url, const Url& contentsURL,
                                                   const QString& typeName, DocumentError* error)
{
    auto document = makeDocumentOfType(typeName);
    // Errors name the document's own file where there is one, not the autosave the contents come
    // from.
    const QString shownName = (url ? *url : contentsURL).lastPathComponent();
    if (!document) {
        if (error)
            *error = DocumentError::couldNotOpen(shownName);
        return nullptr;
    }
    // The file is known before reading, so a reader can still let go of it
    // (an import opens untitled).
    document->setFileURL(url);
    DocumentError cause;
    if (!document->readFromURL(contentsURL, typeName, &cause)) {
        if (error)
            *error = DocumentError::couldNotOpen(shownName, cause);
        return nullptr;
    }
    // Contents from the document's own file match what is on disk, so its date is recorded.
    // Otherwise, as when url is a saved file and contentsURL its autosave, or there is no url, the
    // document remembers the contents file and counts as changed until saved.
    if (url && isSameFile(*url, contentsURL)) {
        document->recordFileModificationDate();
    } else {
        document->setAutosavedContentsFileURL(contentsURL);
        document->updateChangeCount(DocumentChangeType::ChangeReadOtherContents);
    }
    return document;
}

// ---- open documents ----

void DocumentController::addDocument(const DocumentPtr& document)
{
    // Null and already listed documents are ignored, so adding twice is harmless and one removal
    // is enough.
    if (document && std::find(documents_.begin(), documents_.end(), document) == documents_.end())
        documents_.push_back(document);
}

void DocumentController::removeDocument(const DocumentPtr& document)
{
    documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
}

DocumentPtr DocumentController::documentForURL(const Url& url) const
{
    // Untitled documents have no file URL and never match.
    for (const auto& document : documents_)
        if (auto file = document->fileURL(); file && isSameFile(*file, url))
            return document;
    return nullptr;
}

DocumentPtr DocumentController::documentForWindow(const std::shared_ptr<Window>& window)
{
    if (!window)
        return nullptr;
    auto controller = window->windowController();
    return controller ? std::dynamic_pointer_cast<Document>(controller->document()) : nullptr;
}

DocumentPtr DocumentController::currentDocument() const
{
    auto& app = Application::sharedApplication();
    return app.isActive() ? documentForWindow(app.mainWindow()) : nullptr;
}

bool DocumentController::hasEditedDocuments() const
{
    return std::any_of(documents_.begin(), documents_.end(), [](const DocumentPtr& d) { return d->isDocumentEdited(); });
}

// ---- opening ----

void DocumentController::display(const DocumentPtr& document) const
{
    // Window controllers are made on the first showing only; showing an open document again reuses
    // them.
    if (document->windowControllers().empty())
        document->makeWindowControllers();
    document->showWindows();
}

void DocumentController::newDocument(const ObjectPtr&)
{
    DocumentError error;
    if (!openUntitledDocumentAndDisplay(true, &error))
        Document::presentError(error);
}

DocumentPtr DocumentController::openUntitledDocumentAndDisplay(bool displayDocument, DocumentError* error)
{
    const QString type = defaultType();
    if (type.isEmpty()) {
        // The cause has an empty description and a reason, so the final error reads as "Untitled"
        // not opened, with this reason beneath.
        if (error)
            *error = DocumentError::couldNotOpen(localized("Untitled"),
                                                 {QString(), localized("No document type can be written."), false});
        return nullptr;
    }
    auto document = makeUntitledDocumentOfType(type, error);
    if (!document)
        return nullptr;
    // Listed before it is shown, so code that runs during display already finds it in documents().
    // It stays listed when display is not asked for.
    addDocument(document);
    if (displayDocument)
        display(document);
    return document;
}

void DocumentController::openDocumentWithContentsOfURL(const Url& url, bool displayDocument,
                                                       const OpenCompletion& completion)
{
    open(url, url, displayDocument, true, completion);
}

void DocumentController::reopenDocumentForURL(const std::optional<Url>& url, const Url& contentsURL,
                                              bool displayDocument, const OpenCompletion& completion)
{
    open(url, contentsURL, displayDocument, false, completion);
}

void DocumentController::open(const std::optional<Url>& url, const Url& contentsURL, bool displayDocument,
                              bool noteAsRecent, const OpenCompletion& completion)
{
    // Every outcome ends here, so the completion runs once, before open() returns. The document is
    // noted and shown first; on failure it is null and both steps do nothing.
    auto finish = [&](const DocumentPtr& document, bool alreadyOpen, const std::optional<DocumentError>& error) {
        if (noteAsRecent)
            noteNewRecentDocument(document);
        if (document && displayDocument)
            display(document);
        if (completion)
            completion(document, alreadyOpen, error);
    };
    // When the file is already open, contentsURL is not read and the open document keeps its
    // present contents.
    if (url)
        if (auto open = documentForURL(*url))
            return finish(open, true, std::nullopt);
    DocumentError error;
    // The type comes from the file actually read, so an autosave needs an extension that a
    // registered type lists.
    auto type = typeForContentsOfURL(contentsURL, &error);
    if (!type)
        return finish(nullptr, false, DocumentError::couldNotOpen((url ? *url : contentsURL).lastPathComponent(), error));
    const bool ownContents = url && isSameFile(*url, contentsURL);
    // Plain opening goes through the virtual makeDocumentWithContentsOfURL, so a subclass
    // overriding just that method still sees it. The two URLs can differ in spelling and still
    // count as own contents, for example "/a/./b" and "/a/b".
    auto document = ownContents ? makeDocumentWithContentsOfURL(contentsURL, *type, &error)
                                : makeDocumentForURL(url, contentsURL, *type, &error);
    if (!document)
        return finish(nullptr, false, error);
    addDocument(document);
    finish(document, false, std::nullopt);
}

void DocumentController::openDocument(const ObjectPtr&)
{
    QStringList extensions;
    for (const auto& type : types_)
        extensions += type.extensions;
    auto panel = OpenPanel::openPanel();
    panel->setAllowedFileTypes(extensions);
    panel->setAllowsMultipleSelection(true);
    if (panel->runModal() != SavePanel::ModalResponseOK)
        return;
    // Files are opened one by one; a failure is presented and the loop goes on with the next.
    for (const Url& url : panel->URLs())
        openDocumentWithContentsOfURL(url, true, [](const DocumentPtr&, bool, const std::optional<DocumentError>& error) {
            if (error)
                Document::presentError(*error);
        });
}

// ---- recent documents ----

int DocumentController::maximumRecentDocumentCount() const
{
    return RecentDocumentList::MaximumCount;
}

std::vector<Url> DocumentController::recentDocumentURLs() const
{
    return RecentDocumentList::urls();
}

void DocumentController::noteNewRecentDocumentURL(const Url& url)
{
    RecentDocumentList::note(url);
}

void DocumentController::noteNewRecentDocument(const DocumentPtr& document)
{
    if (document && document->fileURL())
        noteNewRecentDocumentURL(*document->fileURL());
}

void DocumentController::clearRecentDocuments(const ObjectPtr&)
{
    RecentDocumentList::clear();
}

// ---- closing ----

void DocumentController::closeAllDocumentsWithDelegate(const std::function<void(bool)>& didCloseAll)
{
    bool closedAll = true;
    // Walks a copy, so a removeDocument call made during closing cannot invalidate the loop, and
    // each document stays alive until its turn is over.
    for (const auto& document : std::vector(documents_)) {
        bool shouldClose = false;
        document->canCloseDocumentWithDelegate([&](bool answer) { shouldClose = answer; });
        // The answer is read as soon as the call returns, and no answer counts as a refusal. With
        // documents A, B and C, refusing B leaves A closed, C unasked and the result false.
        if (!shouldClose) {
            closedAll = false;
            break;
        }
        document->close();
    }
    if (didCloseAll)
        didCloseAll(closedAll);
}

const ActionTable& DocumentController::actionTable() const
{
    // Built once, on the first call, and linked to Responder's table as its parent.
    static const ActionTable table = ActionTable::of<DocumentController>(
        &Responder::actionTable(), {{"newDocument:", &DocumentController::newDocument},
                                    {"openDocument:", &DocumentController::openDocument},
                                    {"clearRecentDocuments:", &DocumentController::clearRecentDocuments}});
    return table;
}

}  // namespace platform
