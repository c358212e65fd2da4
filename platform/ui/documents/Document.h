#pragma once

#include "platform/core/base/Date.h"
#include "platform/core/base/Url.h"
#include "platform/ui/documents/DocumentChangeType.h"
#include "platform/ui/documents/DocumentError.h"
#include "platform/ui/documents/SaveOperationType.h"
#include "platform/ui/views/Responder.h"
#include "platform/ui/views/WindowDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class SavePanel;
class Timer;
class UndoManager;
class Window;
class WindowController;

// A document of the document architecture: its file and type, contents read
// from and written as data of a type (subclasses override readFromData and
// dataOfType), the change count its undo manager drives, saving (every save,
// autosaves included, goes through saveToURL and writes atomically, so a
// failure leaves the old file as it was and the document edited), revert,
// closing with the save question, and the window controllers showing it.
// Everything runs on the main thread; saves and questions finish before
// the call that started them returns.
class Document : public Responder, public WindowDocument {
public:
    using SaveCompletion = std::function<void(const std::optional<DocumentError>& error)>;

    Document();
    ~Document() override;
    QString className() const override { return QStringLiteral("NSDocument"); }

    // The file and its type.
    std::optional<Url> fileURL() const { return fileURL_; }
    virtual void setFileURL(const std::optional<Url>& url);
    QString fileType() const { return fileType_; }
    virtual void setFileType(const QString& type) { fileType_ = type; }
    // When the file was last read or written by this document.
    std::optional<Date> fileModificationDate() const { return fileModificationDate_; }
    void setFileModificationDate(const std::optional<Date>& date) { fileModificationDate_ = date; }
    // The file name without its extension; "Untitled", "Untitled 2" … for a
    // document without a file.
    virtual QString displayName() const;

    // The types this document reads and writes (the controller's registered ones).
    virtual QStringList readableTypes() const;
    virtual QStringList writableTypes() const;

    // Reading.
    virtual bool readFromURL(const Url& url, const QString& typeName, DocumentError* error);
    virtual bool readFromData(const QByteArray& data, const QString& typeName, DocumentError* error);
    // Reads the file again; on success the undo actions are gone and the
    // document is unedited, on failure nothing changes.
    virtual bool revertToContentsOfURL(const Url& url, const QString& typeName, DocumentError* error);

    // Writing. No data is a failed save.
    virtual std::optional<QByteArray> dataOfType(const QString& typeName, DocumentError* error);
    virtual bool writeSafelyToURL(const Url& url, const QString& typeName, SaveOperationType operation,
                                  DocumentError* error);
    // The one entry point of every save. Before writing over its own file
    // when that changed on disk since it was read or saved, asks whether to
    // overwrite it. The completion runs last, with the error of a failure.
    virtual void saveToURL(const Url& url, const QString& typeName, SaveOperationType operation,
                           SaveCompletion completion);
    // A titled document saves in place; otherwise the save panel asks where.
    void saveDocumentWithDelegate(std::function<void(bool didSave)> didSave);
    // Runs the save panel (prepared by prepareSavePanel) and saves to the choice.
    void runModalSavePanelForSaveOperation(SaveOperationType operation, std::function<void(bool didSave)> didSave);
    virtual bool prepareSavePanel(const std::shared_ptr<SavePanel>& /*panel*/) { return true; }

    // Change count.
    virtual void updateChangeCount(DocumentChangeType change);
    bool isDocumentEdited() const { return changeCount_ != 0 || savedStateUnreachable_; }
    bool hasUnautosavedChanges() const { return unautosaved_; }
    std::shared_ptr<UndoManager> undoManager() const override;
    void setUndoManager(const std::shared_ptr<UndoManager>& manager);
    bool hasUndoManager() const { return hasUndoManager_; }
    void setHasUndoManager(bool has);

    // Autosave: after the controller's autosaving delay following a change.
    // In place, a titled document saves into its own file; otherwise it is
    // written elsewhere, into the autosave folder, and stays untitled.
    virtual bool autosavesInPlace() const { return false; }
    std::optional<Url> autosavedContentsFileURL() const { return autosavedContentsFileURL_; }
    void setAutosavedContentsFileURL(const std::optional<Url>& url) { autosavedContentsFileURL_ = url; }
    void autosaveDocumentWithDelegate(std::function<void(bool didAutosave)> didAutosave = nullptr);
    // $XDG_DATA_HOME/kelquor/Autosave Information
    static QString autosaveFolder();

    // Windows.
    virtual QString windowNibName() const { return {}; }
    // One window controller for windowNibName, owned by the document.
    virtual void makeWindowControllers();
    const std::vector<std::shared_ptr<WindowController>>& windowControllers() const { return windowControllers_; }
    void addWindowController(const std::shared_ptr<WindowController>& controller);
    void removeWindowController(const std::shared_ptr<WindowController>& controller);
    virtual void showWindows();
    virtual void windowControllerWillLoadNib(const std::shared_ptr<WindowController>& /*controller*/) {}
    virtual void windowControllerDidLoadNib(const std::shared_ptr<WindowController>& /*controller*/) {}
    // The interface file's window outlet: goes to the controller being loaded.
    void setWindow(const std::shared_ptr<Window>& window);

    // Closing. An edited document asks "Do you want to save…" (save, cancel,
    // don't save); one that autosaves in place saves silently instead.
    void canCloseDocumentWithDelegate(const std::function<void(bool shouldClose)>& shouldClose);
    // Closes the windows and leaves the controller, without asking.
    virtual void close();

    // Shows the error in an alert; a cancellation shows nothing.
    static void presentError(const DocumentError& error);

    // Actions.
    void saveDocument(const ObjectPtr& sender);
    void saveDocumentAs(const ObjectPtr& sender);
    void saveDocumentTo(const ObjectPtr& sender);
    void revertDocumentToSaved(const ObjectPtr& sender);
    const ActionTable& actionTable() const override;

private:
    friend class DocumentController;
    void windowControllerWillLoadWindow(WindowController* controller) override;
    void windowControllerDidLoadWindow(WindowController* controller) override;
    bool shouldCloseWindowController(WindowController* controller) override;
    bool canCloseNow();
    bool fileChangedOnDiskAllowsSaving(const Url& url, SaveOperationType operation);
    void didSave(const Url& url, const QString& typeName, SaveOperationType operation);
    void recordFileModificationDate();
    void scheduleAutosave();
    void discardAutosavedContents();
    std::optional<Url> autosaveElsewhereURL(const QString& typeName);
    void observeUndoManager(UndoManager* manager) const;
    void windowWillClose(const Object* window);
    void synchronizeWindowTitles();
    int untitledNumber() const;

    std::optional<Url> fileURL_;
    QString fileType_;
    std::optional<Date> fileModificationDate_;
    std::optional<Url> autosavedContentsFileURL_;
    int changeCount_ = 0;
    bool savedStateUnreachable_ = false;
    bool unautosaved_ = false;
    bool hasUndoManager_ = true;
    bool closed_ = false;
    mutable int untitledNumber_ = 0;
    mutable std::shared_ptr<UndoManager> undoManager_;
    std::shared_ptr<Timer> autosaveTimer_;
    std::vector<std::shared_ptr<WindowController>> windowControllers_;
    std::weak_ptr<WindowController> loadingController_;
};

using DocumentPtr = std::shared_ptr<Document>;

}  // namespace platform
