/*
 * Checks timed autosaving against files on disk, with a virtual clock so that the delay costs no
 * real waiting. A test opens or creates a note, switches on its autosaves flag, edits it and
 * advances the clock; whatever falls due has happened by the time the clock returns. A titled note
 * is then written into its own file, an untitled one into the autosave folder, and these leave
 * different states behind. That folder outlives a single test, so the set-up empties it after the
 * shared fixture has built the controller.
 */
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "tests/platform/ui/documents/NoteDocument.h"

#include <QDir>

using namespace platform;
using namespace kqtest;

namespace {

class AutosaveTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The cast gives null when the main run loop runs on another kind of clock. The assertion
        // then fails the set-up, and the test body, which would use the pointer, does not run.
        clock = std::dynamic_pointer_cast<VirtualClock>(RunLoop::main().sharedClock());
        ASSERT_TRUE(clock);
        // The base set-up has just created this controller, so the delay has to be set after it
        // and again for each test.
        controller->setAutosavingDelay(Delay);
        // The folder lives in the run's data home, shared by every test.
        QDir(Document::autosaveFolder()).removeRecursively();
    }
    QStringList autosaveFolderEntries() const { return QDir(Document::autosaveFolder()).entryList(QDir::Files); }

    // Given both to the controller and to the clock, so the two must count in the same unit.
    static constexpr double Delay = 15.0;
    std::shared_ptr<VirtualClock> clock;
};

TEST_F(AutosaveTest, ATitledDocumentAutosavesIntoItsFileAfterTheDelay)
{
    const Url url = noteFile(QStringLiteral("in place.note"), QStringLiteral("before"));
    auto doc = open(url, true);
    doc->autosaves = true;
    doc->edit(QStringLiteral("first"));
    clock->advance(5);
    doc->edit(QStringLiteral("second"));  // does not push the autosave back

    // The delay runs from the first edit. 5 + 9.99 = 14.99 is just short of 15, so the file is
    // still untouched; the 0.02 that follows reaches 15.01. Had the second edit restarted the
    // delay, nothing would be written before 20.
    clock->advance(Delay - 5 - 0.01);
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:before"));
    EXPECT_TRUE(doc->isDocumentEdited());

    clock->advance(0.02);
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:second"));
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(doc->hasUnautosavedChanges());
    EXPECT_EQ(doc->fileURL(), url);

    // Nothing changed since: the next period writes nothing.
    clock->advance(Delay * 2);
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:second"));
}

TEST_F(AutosaveTest, AnUntitledDocumentAutosavesElsewhereAndStaysUntitled)
{
    auto doc = newNote();
    doc->autosaves = true;
    doc->edit(QStringLiteral("draft"));
    clock->advance(Delay);

    // Stops the test here if nothing was autosaved, since the next line dereferences the optional.
    ASSERT_TRUE(doc->autosavedContentsFileURL());
    const QString autosaved = doc->autosavedContentsFileURL()->path();
    // The path is spelled out instead of taken from autosaveFolder(), so a change of the place on
    // disk makes this fail.
    EXPECT_EQ(autosaved, qEnvironmentVariable("XDG_DATA_HOME") + "/kelquor/Autosave Information/Untitled.note");
    EXPECT_EQ(contentsOf(autosaved), QByteArray("NOTE:draft"));
    EXPECT_FALSE(doc->fileURL());
    EXPECT_TRUE(doc->isDocumentEdited()) << "closing it still asks to save";
    EXPECT_FALSE(doc->hasUnautosavedChanges());

    // Later autosaves reuse the same file; a real save removes it.
    doc->edit(QStringLiteral("draft 2"));
    clock->advance(Delay);
    EXPECT_EQ(contentsOf(autosaved), QByteArray("NOTE:draft 2"));
    // save() returns the error, if there is one, so a false result means the save succeeded.
    EXPECT_FALSE(save(*doc, fileURL(QStringLiteral("kept.note")), SaveOperationType::Save));
    EXPECT_FALSE(FileSystem::fileExists(autosaved));
    EXPECT_FALSE(doc->autosavedContentsFileURL());
}

TEST_F(AutosaveTest, AnAutosaveNeverOverwritesAnotherOnesFile)
{
    // The set-up removed the whole folder, so it has to exist again before a file can be put
    // there.
    QDir().mkpath(Document::autosaveFolder());
    writeFile(Document::autosaveFolder(), QStringLiteral("Untitled.note"), "NOTE:left from before");
    auto doc = newNote();
    doc->autosaves = true;
    doc->edit(QStringLiteral("new"));
    clock->advance(Delay);
    EXPECT_EQ(contentsOf(Document::autosaveFolder() + "/Untitled.note"), QByteArray("NOTE:left from before"));
    // "Untitled.note" is taken by the file on disk, so the autosave goes to the next number
    // although no other document is open.
    EXPECT_EQ(doc->autosavedContentsFileURL()->lastPathComponent(), QStringLiteral("Untitled 2.note"));
}

TEST_F(AutosaveTest, DontSaveDiscardsTheAutosave)
{
    auto doc = newNote();
    doc->autosaves = true;
    doc->edit(QStringLiteral("throwaway"));
    clock->advance(Delay);
    // Proves that there is an autosave to discard; without it the empty folder at the end would
    // show nothing.
    ASSERT_EQ(autosaveFolderEntries().size(), 1);
    broker.script(InteractionAnswer::buttonTitled(QStringLiteral("Don’t Save")));
    doc->windowControllers().front()->window()->performClose();
    EXPECT_TRUE(autosaveFolderEntries().isEmpty());
    EXPECT_TRUE(controller->documents().empty());
}

TEST_F(AutosaveTest, DocumentsThatDoNotAutosaveAndClosedOnesWriteNothing)
{
    const Url url = noteFile(QStringLiteral("manual.note"), QStringLiteral("before"));
    // This note keeps autosaves at false, so only an explicit save may write it.
    auto manual = open(url);
    manual->edit(QStringLiteral("after"));

    auto closed = newNote();
    closed->autosaves = true;
    closed->edit(QStringLiteral("gone"));
    closed->close();

    clock->advance(Delay * 3);
    // The file's bytes answer for the manual note, and the empty folder below for the closed
    // untitled one.
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:before"));
    EXPECT_TRUE(manual->isDocumentEdited());
    EXPECT_TRUE(autosaveFolderEntries().isEmpty());
}

TEST_F(AutosaveTest, AFailedAutosaveKeepsTheChangesPending)
{
    const Url url = noteFile(QStringLiteral("full disk.note"), QStringLiteral("before"));
    auto doc = open(url);
    doc->autosaves = true;
    doc->edit(QStringLiteral("after"));
    // Returning true for every path makes each write fail. It is set after the note file was
    // created, and the fixture's TearDown removes it.
    FileSystem::setWriteFailureInjector([](const QString&) { return true; });
    clock->advance(Delay);
    EXPECT_EQ(contentsOf(url.path()), QByteArray("NOTE:before"));
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_TRUE(doc->hasUnautosavedChanges());
    // Kept in a variable so that begin() and end() belong to the same list, which is also printed
    // if no line matches.
    const QStringList lines = LogCapture::lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("Autosave of “full disk” failed: The file couldn’t be saved"));
    })) << lines.join("\n").toStdString();
}

}  // namespace
