/*
 * Carries a document through reading, editing, saving, autosaving and closing. Undo manager
 * notifications move the change count, which decides whether the document is edited and whether an
 * autosave is pending. Menu saves, autosaves and the close question meet in saveToURL, which
 * checks the file on disk, writes, lets didSave bring the document's state up to date and then
 * calls the completion. Closing asks its question in canCloseNow; close itself asks nothing, shuts
 * the windows and takes the document out of the shared controller.
 */
#include "platform/ui/documents/Document.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/documents/FileKey.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

#include <QStandardPaths>
#include <algorithm>

namespace platform {

namespace {

const QString WindowWillCloseNotification = QStringLiteral("NSWindowWillCloseNotification");

// The alert's answers for the close question, in button order.
enum CloseAnswer : long { AnswerSave = Alert::FirstButtonReturn, AnswerCancel, AnswerDontSave };

// A name usable as a file name: no folder separators, no leading dot.
QString fileNameSafe(QString name)
{
    // For example "../a" becomes "..-a" and then "-a". A name made of dots alone ends up empty and
    // takes the untitled name.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? localized("Untitled") : name;
}

}  // namespace

Document::Document()
{
    // A window closed directly (not through performClose) still closes the
    // document when it was the document's last one.
    NotificationCenter::defaultCenter().addObserver(this, WindowWillCloseNotification, nullptr,
                                                    [this](const Notification& n) { windowWillClose(n.object); });
}

Document::~Document()
{
    // The registered lambdas hold this document as a raw pointer, so they must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (autosaveTimer_)
        autosaveTimer_->invalidate();
}

// ---- file and type ----

void Document::setFileURL(const std::optional<Url>& url)
{
    // The display name derives from the URL, so the URL is stored before the window titles are set
    // again.
    fileURL_ = url;
    synchronizeWindowTitles();
}

QString Document::displayName() const
{
    // A file named "Report.txt" gives "Report".
    if (fileURL_)
        return path::deletingPathExtension(fileURL_->lastPathComponent());
    const int number = untitledNumber();
    // The first untitled document shows no number, so numbers become visible from 2 on.
    return number <= 1 ? localized("Untitled") : localized("Untitled %1").arg(number);
}

int Document::untitledNumber() const
{
    // 0 means no number is chosen yet. The number is picked on first demand and then kept, so a
    // title stays the same when another untitled document closes. With 1 and 3 taken, this
    // document gets 2.
    if (untitledNumber_ == 0) {
        // The lowest number no other untitled document shows.
        std::vector<int> taken;
        // Documents with a file do not reserve a number. An untitled one that has not picked yet
        // adds 0, which is harmless because the search starts at 1.
        for (const auto& other : DocumentController::sharedDocumentController()->documents())
            if (other.get() != this && !other->fileURL_)
                taken.push_back(other->untitledNumber_);
        int number = 1;
        while (std::find(taken.begin(), taken.end(), number) != taken.end())
            ++number;
        untitledNumber_ = number;
    }
    return untitledNumber_;
}

QStringList Document::readableTypes() const
{
    return DocumentController::sharedDocumentController()->readableTypes();
}

QStringList Document::writableTypes() const
{
    return DocumentController::sharedDocumentController()->writableTypes();
}

// ---- reading ----

bool Document::readFromURL(const Url& url, const QString& typeName, DocumentError* error)
{
    // The whole file is loaded and passed on as bytes, so a subclass that works on data only needs
    // to override readFromData.
    QString reason;
    auto data = FileSystem::readFile(url.path(), &reason);
    if (!data) {
        if (error)
            error->localizedFailureReason = reason;
        return false;
    }
    return readFromData(*data, typeName, error);
}

// The base class refuses whatever type it is given; a subclass supplies the actual reading.
bool Document::readFromData(const QByteArray&, const QString& typeName, DocumentError* error)
{
    if (error)
        error->localizedFailureReason = localized("Documents of the type “%1” cannot be read.").arg(typeName);
    return false;
}

bool Document::revertToContentsOfURL(const Url& url, const QString& typeName, DocumentError* error)
{
    // Reading comes first, so a failure returns before the undo actions, date and change count are
    // touched.
    if (!readFromURL(url, typeName, error))
        return false;
    // The recorded undo actions belong to the replaced contents and would not fit the new ones.
    if (auto manager = undoManager())
        manager->removeAllActions();
    // This date is what the next save compares with the disk; a stale one would raise the
    // overwrite question for no reason.
    recordFileModificationDate();
    updateChangeCount(DocumentChangeType::ChangeCleared);
    return true;
}

void Document::revertDocumentToSaved(const ObjectPtr&)
{
    // Without a file there is no saved version to go back to.
    if (!fileURL_)
        return;
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(
        localized("Do you want to revert to the most recently saved version of the document “%1”?").arg(displayName()));
    alert->setInformativeText(localized("Your current changes will be lost."));
    alert->addButtonWithTitle(localized("Revert"));
    alert->addButtonWithTitle(localized("Cancel"));
    // Anything but the first button counts as a refusal, so the current changes stay.
    if (alert->runModal() != Alert::FirstButtonReturn)
        return;
    DocumentError error;
    if (!revertToContentsOfURL(*fileURL_, fileType_, &error))
        presentError(DocumentError::couldNotOpen(fileURL_->lastPathComponent(), error));
}

// ---- writing ----

std::optional<QByteArray> Document::dataOfType(const QString&, DocumentError*)
{
    // No data makes writeSafelyToURL fail, so a subclass must override this before it can save
    // through it.
    return std::nullopt;
}

bool Document::writeSafelyToURL(const Url& url, const QString& typeName, SaveOperationType operation,
                                DocumentError* error)
{
    // Wraps a reason in a full save error naming the document. It returns false so that a failing
    // step can report and leave in one statement.
    auto fail = [&](const QString& reason) {
        if (error)
            *error = DocumentError::couldNotSave(displayName(), reason);
        return false;
    };
    if (!url.isFileURL())
        return fail(localized("The location is not a file."));
    // The subclass's error is collected separately, because only its reason goes into the error
    // the caller sees. The data is complete before the disk is touched, so a failure here leaves
    // an existing file alone.
    DocumentError dataError;
    auto data = dataOfType(typeName, &dataError);
    if (!data)
        return fail(dataError.reason());
    // The autosave folder may not exist before the first autosave. For the other operations no
    // folder is created.
    if (operation == SaveOperationType::AutosaveElsewhere)
        FileSystem::createDirectory(path::deletingLastPathComponent(url.path()));
    QString reason;
    if (!FileSystem::writeFileAtomically(url.path(), *data, &reason))
        return fail(reason);
    return true;
}

void Document::saveToURL(const Url& url, const QString& typeName, SaveOperationType operation,
                         SaveCompletion completion)
{
    // An alert or the completion may release the last outside reference, so one is held here until
    // the call returns.
    auto keepAlive = weak_from_this().lock();
    std::optional<DocumentError> result;
    DocumentError error;
    // An empty result means success. A refused overwrite is passed on as a cancellation, which
    // presentError does not show.
    if (!fileChangedOnDiskAllowsSaving(url, operation))
        result = DocumentError::cancelled();
    else if (!writeSafelyToURL(url, typeName, operation, &error))
        result = error;
    else
        didSave(url, typeName, operation);
    if (completion)
        completion(result);
}

bool Document::fileChangedOnDiskAllowsSaving(const Url& url, SaveOperationType operation)
{
    // The other operations write to a place picked in the save panel or by autosaving, so they
    // pass without a question.
    if (operation != SaveOperationType::Save && operation != SaveOperationType::AutosaveInPlace)
        return true;
    // Without a recorded date there is nothing to compare with, and a different file is not this
    // document's to check.
    if (!fileURL_ || !fileModificationDate_ || !isSameFile(url, *fileURL_))
        return true;
    auto attributes = FileSystem::attributesOfItem(url.path());
    // A file that is gone or can't be examined does not block the save. The dates are tested for
    // equality, so an older file put back in place counts as changed too.
    if (!attributes || attributes->modificationDate == *fileModificationDate_)
        return true;
    // Cancel comes first so that a question nobody answers keeps the other
    // program's changes.
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(
        localized("The file of the document “%1” has been changed by another application since you opened or saved it.")
            .arg(displayName()));
    alert->setInformativeText(localized("The changes made by the other application will be lost if you save. Save anyway?"));
    alert->addButtonWithTitle(localized("Cancel"));
    alert->addButtonWithTitle(localized("Save Anyway"));
    return alert->runModal() == Alert::SecondButtonReturn;
}

void Document::didSave(const Url& url, const QString& typeName, SaveOperationType operation)
{
    // Each operation differs in what the written file now means to the document.
    switch (operation) {
    case SaveOperationType::Save:
    case SaveOperationType::SaveAs:
        // The URL must be set before the next steps: recordFileModificationDate reads the date of
        // fileURL_, and discardAutosavedContents compares the autosave with it.
        setFileURL(url);
        setFileType(typeName);
        recordFileModificationDate();
        discardAutosavedContents();
        updateChangeCount(DocumentChangeType::ChangeCleared);
        DocumentController::sharedDocumentController()->noteNewRecentDocumentURL(url);
        break;
    case SaveOperationType::SaveTo:
        // Save To writes a copy, so URL, type and change count stay as they are. If the copy
        // landed on the document's own file, the new date keeps the next save from taking it for a
        // foreign change.
        if (fileURL_ && isSameFile(url, *fileURL_))
            recordFileModificationDate();
        break;
    case SaveOperationType::AutosaveInPlace:
        // Without a versions store the file is the saved state, so the
        // document is no longer edited once it is safe there.
        recordFileModificationDate();
        updateChangeCount(DocumentChangeType::ChangeCleared);
        break;
    case SaveOperationType::AutosaveElsewhere:
        // The URL is remembered so that later autosaves reuse the file. The change count is left
        // alone, so the document still counts as edited.
        autosavedContentsFileURL_ = url;
        updateChangeCount(DocumentChangeType::ChangeAutosaved);
        break;
    }
}

void Document::recordFileModificationDate()
{
    if (!fileURL_)
        return;
    auto attributes = FileSystem::attributesOfItem(fileURL_->path());
    // If the attributes can't be read the date is cleared, and the next save then skips the
    // comparison.
    fileModificationDate_ = attributes ? std::optional<Date>(attributes->modificationDate) : std::nullopt;
}

void Document::saveDocumentWithDelegate(std::function<void(bool)> didSave)
{
    // A document whose type can be read but not written goes to the save panel, even though it has
    // a file.
    if (fileURL_ && writableTypes().contains(fileType_)) {
        // Capturing by reference relies on saveToURL running its completion before it returns; an
        // override must keep to that.
        saveToURL(*fileURL_, fileType_, SaveOperationType::Save, [&](const std::optional<DocumentError>& error) {
            if (error)
                presentError(*error);
            if (didSave)
                didSave(!error);
        });
        return;
    }
    runModalSavePanelForSaveOperation(SaveOperationType::Save, std::move(didSave));
}

void Document::runModalSavePanelForSaveOperation(SaveOperationType operation, std::function<void(bool)> didSave)
{
    // Each way out of this method reports through here, so the caller gets its answer even when no
    // panel was shown.
    auto finish = [&](bool saved) {
        if (didSave)
            didSave(saved);
    };
    const QStringList types = writableTypes();
    if (types.isEmpty()) {
        presentError(DocumentError::couldNotSave(displayName(), localized("No file type can be written.")));
        return finish(false);
    }
    auto controller = DocumentController::sharedDocumentController();
    QStringList extensions;
    // The panel accepts the extensions of all writable types, not just the current one.
    for (const QString& type : types)
        extensions += controller->fileExtensionsFromType(type);
    auto panel = SavePanel::savePanel();
    panel->setAllowedFileTypes(extensions);
    panel->setNameFieldStringValue(displayName());
    if (fileURL_)
        panel->setDirectoryURL(fileURL_->URLByDeletingLastPathComponent());
    else
        panel->setDirectoryURL(
            Url::fileURLWithPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), true));
    // The order matters: prepareSavePanel may veto before the panel appears, and the URL is read
    // only after it was confirmed. These exits report false without an alert.
    if (!prepareSavePanel(panel) || panel->runModal() != SavePanel::ModalResponseOK || !panel->URL())
        return finish(false);
    const Url url = *panel->URL();
    // The extension chosen picks the type; otherwise the document keeps its own.
    QString type = controller->typeForContentsOfURL(url, nullptr).value_or(QString());
    // With writable types T1 and T2, an extension matching neither keeps the document's type if
    // that is T2, but gives T1 if it is an unwritable T3.
    if (!types.contains(type))
        type = types.contains(fileType_) ? fileType_ : types.front();
    saveToURL(url, type, operation, [&](const std::optional<DocumentError>& error) {
        if (error)
            presentError(*error);
        finish(!error);
    });
}

void Document::saveDocument(const ObjectPtr&)
{
    saveDocumentWithDelegate(nullptr);
}

void Document::saveDocumentAs(const ObjectPtr&)
{
    runModalSavePanelForSaveOperation(SaveOperationType::SaveAs, nullptr);
}

void Document::saveDocumentTo(const ObjectPtr&)
{
    runModalSavePanelForSaveOperation(SaveOperationType::SaveTo, nullptr);
}

// ---- change count ----

void Document::updateChangeCount(DocumentChangeType change)
{
    // The count is the distance from the saved state in undo steps. Saved at 0, one undo gives -1
    // and a new edit brings it back to 0, although the contents differ from the file.
    // savedStateUnreachable_ keeps the document edited in that case until ChangeCleared.
    switch (change) {
    case DocumentChangeType::ChangeDone:
        // A new change after undoing past the saved state: no sequence of
        // undo and redo leads back to what is on disk any more.
        if (changeCount_ < 0)
            savedStateUnreachable_ = true;
        ++changeCount_;
        unautosaved_ = true;
        break;
    case DocumentChangeType::ChangeUndone:
        --changeCount_;
        unautosaved_ = true;
        break;
    case DocumentChangeType::ChangeRedone:
        ++changeCount_;
        unautosaved_ = true;
        break;
    case DocumentChangeType::ChangeCleared:
        changeCount_ = 0;
        savedStateUnreachable_ = false;
        unautosaved_ = false;
        break;
    case DocumentChangeType::ChangeReadOtherContents:
        // This marks the document edited whatever the count says, and by itself makes no autosave
        // due.
        savedStateUnreachable_ = true;
        break;
    case DocumentChangeType::ChangeAutosaved:
        // Only the need for an autosave ends here; the count stays because the document's own file
        // was not written.
        unautosaved_ = false;
        break;
    }
    if (unautosaved_)
        scheduleAutosave();
    else if (autosaveTimer_) {
        // Nothing is left to autosave, so a pending timer would fire for no purpose.
        autosaveTimer_->invalidate();
        autosaveTimer_.reset();
    }
}

std::shared_ptr<UndoManager> Document::undoManager() const
{
    // The manager is made on first use and observed at once, so that its first undo group is
    // already counted.
    if (!undoManager_ && hasUndoManager_) {
        undoManager_ = std::make_shared<UndoManager>();
        observeUndoManager(undoManager_.get());
    }
    return undoManager_;
}

void Document::setUndoManager(const std::shared_ptr<UndoManager>& manager)
{
    // Naming the old manager limits the removal to its notifications; the window-closing observer
    // must stay.
    if (undoManager_)
        NotificationCenter::defaultCenter().removeObserver(this, QString(), undoManager_.get());
    undoManager_ = manager;
    if (undoManager_)
        observeUndoManager(undoManager_.get());
}

void Document::setHasUndoManager(bool has)
{
    // Turning this on creates nothing yet, as undoManager does that on demand. Turning it off also
    // drops the current manager.
    hasUndoManager_ = has;
    if (!has)
        setUndoManager(nullptr);
}

void Document::observeUndoManager(UndoManager* manager) const
{
    // undoManager is const because it creates the manager lazily, but the observers have to change
    // the count.
    auto* self = const_cast<Document*>(this);
    auto& center = NotificationCenter::defaultCenter();
    const std::pair<QString, DocumentChangeType> kinds[] = {
        {UndoManager::DidCloseUndoGroupNotification, DocumentChangeType::ChangeDone},
        {UndoManager::DidUndoChangeNotification, DocumentChangeType::ChangeUndone},
        {UndoManager::DidRedoChangeNotification, DocumentChangeType::ChangeRedone},
    };
    // The change is copied into the lambda because the lambda outlives the kinds array, and C++17
    // does not allow capturing a structured binding by its plain name.
    for (const auto& [name, change] : kinds)
        center.addObserver(self, name, manager, [self, change = change](const Notification&) {
            self->updateChangeCount(change);
        });
}

// ---- autosave ----

QString Document::autosaveFolder()
{
    // The folder sits beside the documents directory: "/x/Documents" gives "/x/Autosave
    // Information".
    return path::deletingLastPathComponent(FileSystem::documentsDirectory()) + QStringLiteral("/Autosave Information");
}

void Document::scheduleAutosave()
{
    // A running timer is left alone rather than restarted, so the delay counts from the first
    // change and steady typing can't postpone the autosave forever.
    if (closed_ || !autosavesInPlace() || (autosaveTimer_ && autosaveTimer_->isValid()))
        return;
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(weak_from_this().lock());
    if (weak.expired())
        return;  // not owned yet (being constructed); the next change schedules it
    autosaveTimer_ = Timer::scheduledTimer(DocumentController::sharedDocumentController()->autosavingDelay(), false,
                                           [weak] {
                                               // The timer holds the document weakly, so a pending
                                               // autosave does not keep it alive.
                                               if (auto document = weak.lock()) {
                                                   // The fired timer is let go first, so a change made
                                                   // during the save can schedule the next one.
                                                   document->autosaveTimer_.reset();
                                                   document->autosaveDocumentWithDelegate(nullptr);
                                               }
                                           });
}

void Document::autosaveDocumentWithDelegate(std::function<void(bool)> didAutosave)
{
    auto report = [&](bool done) {
        if (didAutosave)
            didAutosave(done);
    };
    // Nothing changed since the last save or autosave, which counts as success without writing.
    if (!unautosaved_)
        return report(true);
    const QStringList types = writableTypes();
    const bool inPlace = autosavesInPlace() && fileURL_ && types.contains(fileType_);
    // With no writable types, value(0) gives an empty string instead of failing, and the check
    // below stops there.
    const QString type = types.contains(fileType_) ? fileType_ : types.value(0);
    std::optional<Url> target = inPlace ? fileURL_ : autosaveElsewhereURL(type);
    if (type.isEmpty() || !target) {
        log(QStringLiteral("Autosave of “%1” skipped: no file type can be written").arg(displayName()));
        return report(false);
    }
    bool saved = false;
    // Failures go to the log instead of an alert, and a refused overwrite is not logged. In both
    // cases unautosaved_ stays set, so the next call tries again.
    saveToURL(*target, type, inPlace ? SaveOperationType::AutosaveInPlace : SaveOperationType::AutosaveElsewhere,
              [&](const std::optional<DocumentError>& error) {
                  saved = !error;
                  if (error && !error->isUserCancelled())
                      log(QStringLiteral("Autosave of “%1” failed: %2").arg(displayName(), error->reason()));
              });
    report(saved);
}

std::optional<Url> Document::autosaveElsewhereURL(const QString& typeName)
{
    // Later autosaves overwrite the document's earlier one instead of leaving a trail of files.
    if (autosavedContentsFileURL_)
        return autosavedContentsFileURL_;
    const QString extension = DocumentController::sharedDocumentController()->fileExtensionsFromType(typeName).value(0);
    if (extension.isEmpty())
        return std::nullopt;
    // Never over an autosave another document (or an earlier run) left there.
    const QString folder = autosaveFolder();
    const QString base = fileNameSafe(displayName());
    // With base "Draft" and extension "txt" the candidates are "Draft.txt", "Draft 2.txt", "Draft
    // 3.txt" and so on until one is free.
    for (int n = 1;; ++n) {
        const QString name = (n == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(n)) + QLatin1Char('.') + extension;
        const QString candidate = folder + QLatin1Char('/') + name;
        if (!FileSystem::attributesOfItem(candidate))
            return Url::fileURLWithPath(candidate);
    }
}

void Document::discardAutosavedContents()
{
    if (!autosavedContentsFileURL_)
        return;
    // If the user saved over the autosave file itself, it is now the document's own file and must
    // not be deleted. Only the link to it is dropped.
    if (!fileURL_ || !isSameFile(*autosavedContentsFileURL_, *fileURL_))
        FileSystem::removeItem(autosavedContentsFileURL_->path());
    autosavedContentsFileURL_.reset();
}

// ---- windows ----

void Document::makeWindowControllers()
{
    const QString nib = windowNibName();
    if (nib.isEmpty()) {
        log(QStringLiteral("A document without a window interface file makes no window controller"));
        return;
    }
    addWindowController(std::make_shared<WindowController>(nib, weak_from_this().lock()));
}

void Document::addWindowController(const std::shared_ptr<WindowController>& controller)
{
    // A null controller or one already in the list is ignored.
    if (!controller || std::find(windowControllers_.begin(), windowControllers_.end(), controller)
                           != windowControllers_.end())
        return;
    windowControllers_.push_back(controller);
    // This passes null while no shared_ptr owns the document, so controllers should be added after
    // construction.
    controller->setDocument(weak_from_this().lock());
}

void Document::removeWindowController(const std::shared_ptr<WindowController>& controller)
{
    auto it = std::find(windowControllers_.begin(), windowControllers_.end(), controller);
    if (it == windowControllers_.end())
        return;
    // Erasing destroys the list's own pointer, so callers pass a copy and not a reference into
    // windowControllers_.
    windowControllers_.erase(it);
    // A controller that was meanwhile given to another document keeps that link.
    if (controller->document().get() == this)
        controller->setDocument(nullptr);
}

void Document::showWindows()
{
    auto self = weak_from_this().lock();
    // The loop runs over a copy, because showing a window can run code that changes the list.
    for (const auto& controller : std::vector(windowControllers_))
        controller->showWindow(self);
}

void Document::setWindow(const std::shared_ptr<Window>& window)
{
    if (auto controller = loadingController_.lock())
        controller->setWindow(window);
    else
        log(QStringLiteral("A document's window was set while no window controller was loading"));
}

void Document::windowControllerWillLoadWindow(WindowController* controller)
{
    auto shared = controller->sharedAs<WindowController>();
    // From here until windowControllerDidLoadWindow, setWindow knows which controller the
    // interface file's window belongs to.
    loadingController_ = shared;
    windowControllerWillLoadNib(shared);
}

void Document::windowControllerDidLoadWindow(WindowController* controller)
{
    auto shared = controller->sharedAs<WindowController>();
    // Cleared once loading ends, so a late setWindow is logged and does not replace this
    // controller's window.
    loadingController_.reset();
    // The title is set before the subclass's hook runs, so the hook can still change it.
    if (auto window = shared->window())
        window->setTitle(displayName());
    windowControllerDidLoadNib(shared);
}

void Document::synchronizeWindowTitles()
{
    // Controllers without a loaded window get their title in windowControllerDidLoadWindow.
    for (const auto& controller : windowControllers_)
        if (controller->isWindowLoaded())
            controller->window()->setTitle(displayName());
}

bool Document::shouldCloseWindowController(WindowController*)
{
    // Closing one of several windows leaves the document open.
    return windowControllers_.size() > 1 || canCloseNow();
}

void Document::windowWillClose(const Object* window)
{
    // close sets closed_ before it shuts the windows, so the notifications these send come back
    // here and do nothing.
    if (closed_)
        return;
    for (const auto& controller : windowControllers_) {
        // The notification may concern a window of another document, hence the comparison. After a
        // match the method returns at once, as the list it was walking has changed.
        if (controller->isWindowLoaded() && controller->window().get() == window) {
            const auto closing = controller;  // the list changes below
            if (windowControllers_.size() == 1)
                close();
            else
                removeWindowController(closing);
            return;
        }
    }
}

// ---- closing ----

void Document::canCloseDocumentWithDelegate(const std::function<void(bool)>& shouldClose)
{
    const bool answer = canCloseNow();
    if (shouldClose)
        shouldClose(answer);
}

bool Document::canCloseNow()
{
    if (!isDocumentEdited()) {
        discardAutosavedContents();  // nothing in it the file (or an empty document) lacks
        return true;
    }
    if (autosavesInPlace() && fileURL_ && writableTypes().contains(fileType_)) {
        bool saved = false;
        saveToURL(*fileURL_, fileType_, SaveOperationType::AutosaveInPlace,
                  [&](const std::optional<DocumentError>& error) { saved = !error; });
        // If the silent save failed, the question below follows, so the changes are not dropped
        // without asking.
        if (saved)
            return true;
    }
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(localized("Do you want to save the changes made to the document “%1”?").arg(displayName()));
    alert->setInformativeText(localized("Your changes will be lost if you don’t save them."));
    alert->addButtonWithTitle(localized("Save"));
    alert->addButtonWithTitle(localized("Cancel"));
    alert->addButtonWithTitle(localized("Don’t Save"));
    switch (alert->runModal()) {
    case AnswerSave: {
        bool saved = false;
        // A cancelled save panel or a failed write leaves this false, and the document stays open.
        saveDocumentWithDelegate([&](bool didSave) { saved = didSave; });
        return saved;
    }
    case AnswerDontSave:
        discardAutosavedContents();
        return true;
    // Cancel and any unexpected answer keep the document open.
    default:
        return false;
    }
}

void Document::close()
{
    if (closed_)
        return;
    // Set before anything else, because the steps below can lead back here through
    // windowWillClose. It also stops scheduleAutosave from starting a new timer.
    closed_ = true;
    auto keepAlive = weak_from_this().lock();
    if (autosaveTimer_) {
        autosaveTimer_->invalidate();
        autosaveTimer_.reset();
    }
    // Closing and removing change windowControllers_, so both loops walk a copy.
    const auto controllers = windowControllers_;
    for (const auto& controller : controllers)
        controller->close();
    for (const auto& controller : controllers)
        removeWindowController(controller);
    // Removal from the controller may drop the last other reference; keepAlive holds the document
    // until this method ends.
    if (keepAlive)
        DocumentController::sharedDocumentController()->removeDocument(std::static_pointer_cast<Document>(keepAlive));
}

void Document::presentError(const DocumentError& error)
{
    if (error.isUserCancelled())
        return;
    auto alert = std::make_shared<Alert>();
    alert->setMessageText(error.localizedDescription);
    alert->setInformativeText(error.localizedFailureReason);
    alert->runModal();
}

const ActionTable& Document::actionTable() const
{
    // The table is built on first use and shared by all documents. Responder's table is passed in
    // as the base.
    static const ActionTable table = ActionTable::of<Document>(&Responder::actionTable(),
                                                               {{"saveDocument:", &Document::saveDocument},
                                                                {"saveDocumentAs:", &Document::saveDocumentAs},
                                                                {"saveDocumentTo:", &Document::saveDocumentTo},
                                                                {"revertDocumentToSaved:", &Document::revertDocumentToSaved}});
    return table;
}

}  // namespace platform
