/*
 * Tests a single document's life: counting changes, saving, reverting, closing, and the names and
 * windows it shows. Each test edits a note through its undo manager and compares the edited state
 * with the bytes in the file, because a failed or cancelled operation must leave both as they
 * were. Answers to alerts and panels are scripted before the call that asks for them. Several
 * tests run a table of cases, and there every round must clean up what it set, such as failure
 * injection, broker records and open untitled notes, so that the next one starts equal.
 */
#include "tests/platform/ui/documents/NoteDocument.h"

#include <QDateTime>
#include <QDir>

using namespace platform;
using namespace kqtest;

namespace {

using DocumentTest = DocumentsTest;

// ---- change count ----

TEST_F(DocumentTest, TheChangeCountFollowsEditsUndoRedoAndSave)
{
    auto doc = open(noteFile(QStringLiteral("count.note"), QStringLiteral("start")));
    ASSERT_TRUE(doc);
    // The helpers hold the note by reference and the steps hold the helpers, so all of them have
    // to stay in scope until the loop below is done.
    auto undo = [&] { doc->undoManager()->undo(); };
    auto redo = [&] { doc->undoManager()->redo(); };
    auto saveInPlace = [&] { EXPECT_FALSE(save(*doc, *doc->fileURL(), SaveOperationType::Save)); };
    struct Step {
        const char* what;
        std::function<void()> run;
        bool edited;
    };
    // The order matters, as each step starts where the previous one ended. Counted from the last
    // clean state: 0, then 1 and 2 by the edits, 1 and 0 by the undos, 1 by the redo. Saving makes
    // it 0 again, so undoing past the save gives -1, which is edited too, and the redo returns to
    // 0.
    const std::vector<Step> steps = {
        {"opened", [] {}, false},
        {"first edit", [&] { doc->edit(QStringLiteral("a")); }, true},
        {"second edit", [&] { doc->edit(QStringLiteral("ab")); }, true},
        {"undo one of two", undo, true},
        {"undo both", undo, false},
        {"redo", redo, true},
        {"save", saveInPlace, false},
        {"undo past the save", undo, true},
        {"redo back to the save", redo, false},
        {"undo past the save again", undo, true},
        // A new change now drops the redo stack: the saved state is gone for good.
        {"edit on the other branch", [&] { doc->edit(QStringLiteral("other")); }, true},
        {"undo that edit", undo, true},
        {"save again", saveInPlace, false},
    };
    // The edit on the other branch is the hard case. From -1 a plain counter would come back to 0
    // and call the note unchanged, although its text is "other" and the file holds "a". It has to
    // stay edited until the next save.
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(doc->isDocumentEdited(), step.edited) << step.what;
    }
}

TEST_F(DocumentTest, UpdateChangeCountKinds)
{
    // Made directly, without the controller, and changed only through updateChangeCount, so no
    // undo manager interferes with the counts.
    auto doc = std::make_shared<NoteDocument>();
    doc->updateChangeCount(DocumentChangeType::ChangeDone);
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_TRUE(doc->hasUnautosavedChanges());
    doc->updateChangeCount(DocumentChangeType::ChangeAutosaved);
    EXPECT_TRUE(doc->isDocumentEdited()) << "an autosave elsewhere does not save the document";
    EXPECT_FALSE(doc->hasUnautosavedChanges());
    // One change done and one undone cancel out. The autosave in between must not have touched
    // this count, or the result would not be unedited.
    doc->updateChangeCount(DocumentChangeType::ChangeUndone);
    EXPECT_FALSE(doc->isDocumentEdited());
    doc->updateChangeCount(DocumentChangeType::ChangeRedone);
    doc->updateChangeCount(DocumentChangeType::ChangeDone);
    // Two changes are pending here, one redone and one done. Clearing drops both at once and the
    // unautosaved state with them.
    doc->updateChangeCount(DocumentChangeType::ChangeCleared);
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(doc->hasUnautosavedChanges());
    // Marks the document edited without any edit, straight after it was cleared.
    doc->updateChangeCount(DocumentChangeType::ChangeReadOtherContents);
    EXPECT_TRUE(doc->isDocumentEdited());
}

// ---- saving ----

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndTheDocumentEdited)
{
    struct Case {
        const char* what;
        bool failWrite;
        bool refuseData;
    };
    // The first case fails while the file is being written, the second before there is anything to
    // write. Both must end in the same state.
    for (const Case& c : {Case{"the disk fails mid-write", true, false}, Case{"the document gives no data", false, true}}) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("%1.note").arg(c.failWrite ? "disk" : "data");
        auto doc = open(noteFile(name, QStringLiteral("old")));
        ASSERT_TRUE(doc);
        doc->edit(QStringLiteral("new"));
        doc->refusesToWrite = c.refuseData;
        // Installed only after the note was created and opened, so that the save is the write that
        // fails.
        if (c.failWrite)
            FileSystem::setWriteFailureInjector([](const QString&) { return true; });
        auto error = save(*doc, *doc->fileURL(), SaveOperationType::Save);
        // Removed before the next round, so that the second case fails because of its missing data
        // and not because of the disk.
        FileSystem::setWriteFailureInjector(nullptr);
        ASSERT_TRUE(error);
        // The message uses the display name: chopping the 5 characters of ".note" turns
        // "disk.note" into "disk".
        EXPECT_EQ(error->localizedDescription, QStringLiteral("The document “%1” could not be saved.").arg(name.chopped(5)));
        EXPECT_FALSE(error->isUserCancelled());
        EXPECT_EQ(contentsOf(folder + "/" + name), QByteArray("NOTE:old"));
        EXPECT_TRUE(doc->isDocumentEdited());
        // The undo stack has to survive as well, otherwise the user could no longer step back from
        // the unsaved edit.
        EXPECT_TRUE(doc->undoManager()->canUndo());
    }
    // Hidden files are listed too, so a leftover with a leading dot would be noticed. The list is
    // sorted by name, so "data" comes first although it was created second.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("data.note"), QStringLiteral("disk.note")}))
        << "no temporary file is left behind";
}

TEST_F(DocumentTest, SaveAsTakesTheNewFileAndSaveToOnlyWritesACopy)
{
    auto doc = open(noteFile(QStringLiteral("first.note"), QStringLiteral("one")));
    doc->edit(QStringLiteral("two"));

    EXPECT_FALSE(save(*doc, fileURL(QStringLiteral("copy.note")), SaveOperationType::SaveTo));
    EXPECT_EQ(contentsOf(folder + "/copy.note"), QByteArray("NOTE:two"));
    // SaveTo wrote the new text, yet the document keeps its old file and stays edited, because
    // that file does not have the text.
    EXPECT_EQ(doc->fileURL(), fileURL(QStringLiteral("first.note")));
    EXPECT_TRUE(doc->isDocumentEdited());

    EXPECT_FALSE(save(*doc, fileURL(QStringLiteral("second.note")), SaveOperationType::SaveAs));
    EXPECT_EQ(doc->fileURL(), fileURL(QStringLiteral("second.note")));
    EXPECT_EQ(doc->displayName(), QStringLiteral("second"));
    EXPECT_FALSE(doc->isDocumentEdited());
    // SaveAs moves the document to the new file without writing the old one, which still holds the
    // text from before the edit.
    EXPECT_EQ(contentsOf(folder + "/first.note"), QByteArray("NOTE:one"));
    EXPECT_EQ(controller->recentDocumentURLs().front(), fileURL(QStringLiteral("second.note")));
}

TEST_F(DocumentTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    const Url url = noteFile(QStringLiteral("shared.note"), QStringLiteral("mine"));
    auto doc = open(url);
    // The save that follows also updates what the document knows of its file; its own write must
    // not later pass for another program's.
    doc->edit(QStringLiteral("my edit"));

    // Unchanged on disk: no question.
    EXPECT_FALSE(save(*doc, url, SaveOperationType::Save));
    EXPECT_EQ(broker.countOf(InteractionKind::Alert), 0);

    // Another program rewrites the file.
    auto changeOnDisk = [&](const QByteArray& bytes, int minutes) {
        writeFile(folder, QStringLiteral("shared.note"), bytes);
        QFile file(url.path());
        // Inside the lambda a failed ASSERT_TRUE leaves only the lambda, not the test.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The time is moved ahead by whole minutes, 5 and later 10, so each change is seen even if
        // the writes follow each other faster than file times can tell apart.
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60 * minutes), QFileDevice::FileModificationTime);
    };
    changeOnDisk("NOTE:theirs", 5);
    doc->edit(QStringLiteral("second edit"));

    broker.script(InteractionAnswer::buttonTitled(QStringLiteral("Cancel")));
    auto error = save(*doc, url, SaveOperationType::Save);
    ASSERT_TRUE(error);
    // Cancelling comes back as an error, so the caller knows that nothing was saved, but one
    // marked as the user's own choice.
    EXPECT_TRUE(error->isUserCancelled());
    EXPECT_EQ(alertText(0),
              QStringLiteral("The file of the document “shared” has been changed by another application since you "
                             "opened or saved it."));
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:theirs"));
    EXPECT_TRUE(doc->isDocumentEdited());

    // The question comes again, since cancelling did not accept the file on disk as known.
    broker.script(InteractionAnswer::buttonTitled(QStringLiteral("Save Anyway")));
    EXPECT_FALSE(save(*doc, url, SaveOperationType::Save));
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:second edit"));
    EXPECT_FALSE(doc->isDocumentEdited());

    // A question nobody answers keeps the other program's changes.
    changeOnDisk("NOTE:theirs again", 10);
    doc->edit(QStringLiteral("third edit"));
    // No answer is scripted here, and the save has to fail rather than overwrite.
    EXPECT_TRUE(save(*doc, url, SaveOperationType::Save));
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:theirs again"));
}

TEST_F(DocumentTest, TheSaveCommandReachesTheDocumentThroughItsWindow)
{
    const Url url = noteFile(QStringLiteral("menu.note"), QStringLiteral("old"));
    auto doc = open(url, true);
    doc->edit(QStringLiteral("new"));
    // No target is given, so the action has to find its way through the windows. That is why the
    // note was opened with its window shown.
    EXPECT_TRUE(Application::sharedApplication().sendAction(QStringLiteral("saveDocument:"), nullptr, nullptr));
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:new"));
    EXPECT_FALSE(doc->isDocumentEdited());
}

// ---- revert ----

TEST_F(DocumentTest, RevertReadsTheFileAgainAndClearsUndo)
{
    const Url url = noteFile(QStringLiteral("revert.note"), QStringLiteral("saved"));
    auto doc = open(url);
    doc->edit(QStringLiteral("changed"));

    // Queued before the command, which asks for confirmation and would find no answer otherwise.
    broker.script(InteractionAnswer::buttonTitled(QStringLiteral("Revert")));
    doc->revertDocumentToSaved(nullptr);
    EXPECT_EQ(doc->text, QStringLiteral("saved"));
    EXPECT_FALSE(doc->undoManager()->canUndo());
    EXPECT_FALSE(doc->isDocumentEdited());

    // A file that can no longer be read leaves the document as it was.
    doc->edit(QStringLiteral("changed again"));
    // Lacks the "NOTE:" prefix, so the read is refused before the note's text is assigned.
    writeFile(folder, QStringLiteral("revert.note"), "damaged");
    DocumentError error;
    EXPECT_FALSE(doc->revertToContentsOfURL(url, NoteType, &error));
    EXPECT_EQ(doc->text, QStringLiteral("changed again"));
    EXPECT_TRUE(doc->undoManager()->canUndo());
    EXPECT_TRUE(doc->isDocumentEdited());
}

// ---- closing ----

TEST_F(DocumentTest, TheCloseQuestionsAnswers)
{
    struct Case {
        const char* answer;
        bool panelConfirms;
        bool closes;
        bool fileWritten;
    };
    // panelConfirms matters only for "Save", because an untitled note then needs a place from the
    // save panel. Cancelling that panel also cancels the close, so nothing is written and the
    // window stays.
    const Case cases[] = {
        {"Save", true, true, true},
        {"Save", false, false, false},  // the save panel cancelled
        {"Cancel", false, false, false},
        {"Don’t Save", false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.panelConfirms ? ", panel confirmed" : ""));
        // Empties the records, so that index 0 below is this round's alert.
        broker.resetForTesting();
        auto doc = newNote();
        doc->edit(QStringLiteral("unsaved work"));
        // Held here because a closed document lets go of its window controllers, and the window is
        // asked for its visibility after that.
        auto window = doc->windowControllers().front()->window();
        // Each round has its own target; a shared name would let the file from the first round
        // satisfy or break the later checks.
        const Url target = fileURL(QStringLiteral("closed %1.note").arg(++n));
        broker.script(InteractionAnswer::buttonTitled(QString::fromUtf8(c.answer)));
        // Answers are used in the order they are queued: the alert comes first, then the save
        // panel that "Save" leads to.
        if (QString::fromUtf8(c.answer) == QStringLiteral("Save"))
            broker.script(c.panelConfirms ? InteractionAnswer::ok({target}) : InteractionAnswer::cancel());

        window->performClose();

        EXPECT_EQ(alertText(0), QStringLiteral("Do you want to save the changes made to the document “Untitled”?"));
        EXPECT_EQ(broker.records()[0]["buttons"],
                  Value(Array{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don’t Save")}));
        const bool stillOpen = std::find(controller->documents().begin(), controller->documents().end(), doc)
                               != controller->documents().end();
        EXPECT_EQ(stillOpen, !c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(FileSystem::fileExists(target.path()), c.fileWritten);
        if (c.fileWritten) {
            EXPECT_EQ(contentsOf(target.path()), QByteArray("NOTE:unsaved work"));
        }
        // Frees the name "Untitled", which the next round expects in its question.
        if (stillOpen)
            doc->close();
    }
}

TEST_F(DocumentTest, ClosingWithoutChangesOrWhileAutosavingInPlaceAsksNothing)
{
    auto clean = open(noteFile(QStringLiteral("clean.note"), QStringLiteral("x")), true);
    clean->windowControllers().front()->window()->performClose();
    EXPECT_TRUE(controller->documents().empty());

    auto doc = open(noteFile(QStringLiteral("autosaved.note"), QStringLiteral("x")), true);
    // Set once the file is open. Nothing advances a clock in this test, so the write checked at
    // the end has to come from closing.
    doc->autosaves = true;
    doc->edit(QStringLiteral("kept"));
    doc->windowControllers().front()->window()->performClose();
    EXPECT_TRUE(controller->documents().empty());
    // Counts records of every kind, so neither an alert nor a save panel may have appeared in
    // either close.
    EXPECT_EQ(broker.records().size(), 0u);
    EXPECT_EQ(contentsOf(folder + "/autosaved.note"), QByteArray("NOTE:kept"));
}

TEST_F(DocumentTest, ClosingTheWindowDirectlyClosesTheDocument)
{
    auto doc = newNote();
    doc->windowControllers().front()->window()->close();
    EXPECT_TRUE(controller->documents().empty());
    // The local pointer keeps the document alive after the controller has dropped it, so it can
    // still be asked.
    EXPECT_TRUE(doc->windowControllers().empty());
}

// ---- windows and names ----

TEST_F(DocumentTest, WindowsLoadFromTheInterfaceFileBeforeTheyShow)
{
    auto doc = open(noteFile(QStringLiteral("Plan A.note"), QStringLiteral("x")), true);
    ASSERT_EQ(doc->windowControllers().size(), 1u);
    auto controllerOfWindow = doc->windowControllers().front();
    auto window = controllerOfWindow->window();
    // The note's own hook adds one entry per load, so this also shows that the window was loaded
    // just once.
    EXPECT_EQ(doc->events, (std::vector<std::string>{"loaded before shown"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), QStringLiteral("Plan A"));
    EXPECT_EQ(controllerOfWindow->document(), doc);
    EXPECT_EQ(DocumentController::documentForWindow(window), doc);
    // The window and its document share one undo manager, so undo from the window steps back the
    // document's edits.
    EXPECT_EQ(window->undoManager(), doc->undoManager());

    EXPECT_FALSE(save(*doc, fileURL(QStringLiteral("Plan B.note")), SaveOperationType::SaveAs));
    EXPECT_EQ(window->title(), QStringLiteral("Plan B"));
}

TEST_F(DocumentTest, DisplayNames)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // Only the last extension is cut off, so "archive.tar.gz" becomes "archive.tar". The leading
    // dot of ".hidden" does not count as the start of an extension, or the name would be empty.
    for (const Case& c : {Case{"/home/u/Plan A.kq2doc", "Plan A"}, Case{"/tmp/archive.tar.gz", "archive.tar"},
                          Case{"/tmp/no extension", "no extension"}, Case{"/tmp/.hidden", ".hidden"}}) {
        Document doc;
        doc.setFileURL(Url::fileURLWithPath(QString::fromUtf8(c.path)));
        EXPECT_EQ(doc.displayName(), QString::fromUtf8(c.name)) << c.path;
    }

    auto first = newNote();
    auto second = newNote();
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    first->close();
    // "Untitled 2" is still open at this point, so the number comes from the gap and not from
    // counting documents.
    EXPECT_EQ(newNote()->displayName(), QStringLiteral("Untitled")) << "the lowest free number is reused";
}

}  // namespace
