/*
 * Tests how the document controller finds types, opens and creates documents, keeps the recent
 * list and closes everything. Most tests call the fixture's controller and compare its documents()
 * list, its current document and the windows with what should follow. Where the controller asks
 * the user something, answers are queued in the broker first and its records are read afterwards,
 * in the order the questions came. Callbacks write into local variables that are checked right
 * after the call, so the tests rely on opening and closing to complete before they return. Notes
 * are real files in the fixture's temporary folder.
 */
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/documents/RecentDocumentList.h"
#include "tests/platform/ui/documents/NoteDocument.h"

#include <thread>

using namespace platform;
using namespace kqtest;

namespace {

using DocumentControllerTest = DocumentsTest;

TEST_F(DocumentControllerTest, TheFirstControllerCreatedIsTheSharedOne)
{
    // The fixture's controller already holds the shared place, so creating another does not take
    // it over.
    auto second = std::make_shared<DocumentController>();
    EXPECT_EQ(DocumentController::sharedDocumentController(), controller);
    // Forgets the shared controller while both earlier ones are still alive. The place goes to the
    // next one created, not back to a living one.
    DocumentController::resetForTesting();
    auto later = std::make_shared<DocumentController>();
    EXPECT_EQ(DocumentController::sharedDocumentController(), later);
}

TEST_F(DocumentControllerTest, TypesComeFromTheRegisteredExtensions)
{
    EXPECT_EQ(controller->defaultType(), NoteType);
    // Notes are registered as Editor and plain text as Viewer, so plain text can be read but is
    // not offered for writing.
    EXPECT_EQ(controller->writableTypes(), QStringList{NoteType});
    EXPECT_EQ(controller->readableTypes(), (QStringList{NoteType, PlainType}));
    struct Case {
        const char* name;
        std::optional<QString> type;
    };
    // Case does not matter, so "B.NOTE" is a note. The bare name "note" has no extension and
    // therefore no type, although the word itself is a registered extension.
    for (const Case& c : {Case{"a.note", NoteType}, Case{"B.NOTE", NoteType}, Case{"c.txt", PlainType},
                          Case{"d.doc", std::nullopt}, Case{"note", std::nullopt}}) {
        DocumentError error;
        EXPECT_EQ(controller->typeForContentsOfURL(fileURL(QString::fromUtf8(c.name)), &error), c.type) << c.name;
        // A reason has to be given exactly when no type was found, so both sides are compared as
        // booleans.
        EXPECT_EQ(error.localizedFailureReason.isEmpty(), c.type.has_value()) << c.name;
    }
}

TEST_F(DocumentControllerTest, NewDocumentIsShownAndCurrentAtOnce)
{
    controller->newDocument(nullptr);
    ASSERT_EQ(controller->documents().size(), 1u);
    auto doc = controller->documents().back();
    EXPECT_EQ(controller->currentDocument(), doc);
    EXPECT_EQ(doc->fileType(), NoteType);
    EXPECT_FALSE(doc->fileURL());
    EXPECT_TRUE(doc->windowControllers().front()->window()->isKeyWindow());

    controller->newDocument(nullptr);
    EXPECT_EQ(controller->documents().back(), controller->currentDocument()) << "the newest is the last";

    // The documents stay open; only the answer to which one is current depends on the application
    // being active.
    Application::sharedApplication().setActive(false);
    EXPECT_EQ(controller->currentDocument(), nullptr) << "nothing is current while the application is inactive";
}

TEST_F(DocumentControllerTest, AnOpenDocumentIsBroughtToTheFrontInsteadOfOpenedTwice)
{
    const Url url = noteFile(QStringLiteral("twice.note"), QStringLiteral("x"));
    auto doc = open(url, true);
    auto other = newNote();
    // Makes sure the first note is really behind another one, so that its return to the front
    // below is a change.
    ASSERT_EQ(controller->currentDocument(), other);

    DocumentPtr reopened;
    bool alreadyOpen = false;
    controller->openDocumentWithContentsOfURL(
        Url::fileURLWithPath(folder + "/./twice.note"), true,
        [&](const DocumentPtr& d, bool already, const std::optional<DocumentError>& error) {
            // The lambda stores into locals by reference, which works because the completion runs
            // before the call returns.
            reopened = d;
            alreadyOpen = already;
            EXPECT_FALSE(error);
        });
    // The URL was spelled with "/./", so the open document is found by the file it stands for, not
    // by the text of the path. The count below stays at 2 for the same reason.
    EXPECT_EQ(reopened, doc);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(controller->documents().size(), 2u);
    EXPECT_EQ(controller->currentDocument(), doc);
    EXPECT_EQ(Application::sharedApplication().orderedWindows().front(), doc->windowControllers().front()->window());
}

TEST_F(DocumentControllerTest, AFileThatCannotBeReadDoesNotOpen)
{
    writeFile(folder, QStringLiteral("damaged.note"), "garbage");
    // The bytes are a valid note, so only the unregistered extension can make this one fail.
    writeFile(folder, QStringLiteral("letter.doc"), "NOTE:x");
    struct Case {
        const char* name;
        const char* reason;
    };
    // Three different causes: unreadable contents, an unknown type and an absent file. A null
    // reason means that the wording is left open and only has to be non-empty.
    for (const Case& c : {Case{"damaged.note", "Not a note."}, Case{"letter.doc", "Files of this type cannot be opened."},
                          Case{"missing.note", nullptr}}) {
        SCOPED_TRACE(c.name);
        std::optional<DocumentError> error;
        bool called = false;
        controller->openDocumentWithContentsOfURL(fileURL(QString::fromUtf8(c.name)), true,
                                                  [&](const DocumentPtr& d, bool, const std::optional<DocumentError>& e) {
                                                      called = true;
                                                      EXPECT_EQ(d, nullptr);
                                                      error = e;
                                                  });
        // Tells a completion that reported no error from one that never ran.
        ASSERT_TRUE(called);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription,
                  QStringLiteral("The document “%1” could not be opened.").arg(QString::fromUtf8(c.name)));
        if (c.reason)
            EXPECT_EQ(error->localizedFailureReason, QString::fromUtf8(c.reason));
        else
            EXPECT_FALSE(error->localizedFailureReason.isEmpty());
    }
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_TRUE(Application::sharedApplication().windows().empty()) << "no empty window appears for a failed open";
}

TEST_F(DocumentControllerTest, ReopeningFromAnAutosaveGivesAnEditedDocument)
{
    const Url autosave = noteFile(QStringLiteral("autosaved.note"), QStringLiteral("rescued"));
    DocumentPtr doc;
    // No document URL is passed, only the autosave, which is the case of a note that was never
    // saved by the user.
    controller->reopenDocumentForURL(std::nullopt, autosave, true,
                                     [&](const DocumentPtr& d, bool, const std::optional<DocumentError>&) { doc = d; });
    ASSERT_TRUE(doc);
    EXPECT_EQ(asNote(doc)->text, QStringLiteral("rescued"));
    // The contents come from the autosave, but that file does not become the document's own. The
    // note stays untitled and edited, so saving it still needs a real place.
    EXPECT_FALSE(doc->fileURL());
    EXPECT_EQ(doc->autosavedContentsFileURL(), autosave);
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_TRUE(doc->windowControllers().front()->window()->isVisible());
}

TEST_F(DocumentControllerTest, LaunchingWithNothingToOpenOpensAnUntitledDocument)
{
    Application::sharedApplication().finishLaunching();
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_FALSE(controller->documents().front()->fileURL());
    EXPECT_TRUE(controller->documents().front()->windowControllers().front()->window()->isVisible());
}

TEST_F(DocumentControllerTest, TheOpenCommandShowsWhyAFileDidNotOpen)
{
    writeFile(folder, QStringLiteral("broken.note"), "garbage");
    const Url good = noteFile(QStringLiteral("good.note"), QStringLiteral("x"));
    // One answer picks both files, the broken one first, so the test also shows that a failure
    // does not keep the rest from opening.
    broker.script(InteractionAnswer::ok({fileURL(QStringLiteral("broken.note")), good}));
    controller->openDocument(nullptr);
    // Record 0 is the open panel and record 1 the alert about the broken file. alertText() uses
    // the same numbering, hence alertText(1).
    EXPECT_EQ(broker.records()[0].kind, InteractionKind::OpenPanel);
    EXPECT_EQ(alertText(1), QStringLiteral("The document “broken.note” could not be opened."));
    EXPECT_EQ(broker.records()[1]["informativeText"], Value("Not a note."));
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(controller->documents().front()->fileURL(), good);
}

// ---- recent documents ----

TEST_F(DocumentControllerTest, RecentDocumentsAreNewestFirstCappedAndPersisted)
{
    std::vector<Url> urls;
    // Twelve files are two more than the list holds.
    for (int i = 0; i < 12; ++i)
        urls.push_back(noteFile(QStringLiteral("recent %1.note").arg(i), QStringLiteral("x")));
    for (const Url& url : urls)
        controller->noteNewRecentDocumentURL(url);
    controller->noteNewRecentDocumentURL(urls[5]);  // noted again: to the front, not twice

    // After the loop the list runs from 11 down to 2, with 0 and 1 pushed out by the limit of 10.
    // Noting 5 again moves it to the front, so the length stays 10 and nothing else drops out.
    const std::vector<Url> expected = {urls[5], urls[11], urls[10], urls[9], urls[8],
                                       urls[7], urls[6],  urls[4],  urls[3], urls[2]};
    EXPECT_EQ(controller->recentDocumentURLs(), expected);
    EXPECT_EQ(controller->maximumRecentDocumentCount(), 10);
    const Array stored = UserDefaults::standardUserDefaults().arrayForKey(RecentDocumentList::DefaultsKey);
    ASSERT_EQ(stored.size(), 10);
    // The defaults hold absolute URL strings in the same newest-first order.
    EXPECT_EQ(stored.first(), Value(urls[5].absoluteString()));

    // A deleted file stays listed until the next note drops it.
    QFile::remove(urls[11].path());
    EXPECT_EQ(controller->recentDocumentURLs(), expected);
    // Noting 0 puts it first and drops the deleted 11, which leaves exactly ten. If 11 had stayed,
    // the limit would have pushed out 2, which is still expected at the end.
    controller->noteNewRecentDocumentURL(urls[0]);
    const std::vector<Url> afterNote = {urls[0], urls[5], urls[10], urls[9], urls[8],
                                        urls[7], urls[6], urls[4],  urls[3], urls[2]};
    EXPECT_EQ(controller->recentDocumentURLs(), afterNote);

    controller->clearRecentDocuments(nullptr);
    EXPECT_TRUE(controller->recentDocumentURLs().empty());
}

TEST_F(DocumentControllerTest, RecentDocumentsIgnoreStoredEntriesThatAreNoFiles)
{
    const Url kept = noteFile(QStringLiteral("kept.note"), QStringLiteral("x"));
    // Written straight into the defaults, past the controller: a number, a string that is no URL,
    // a web address and one file URL. Only the last may come back, and the others must not make
    // reading fail.
    UserDefaults::standardUserDefaults().setObject(
        Array{Value(42), QStringLiteral("not a url"), QStringLiteral("https://example.org/a.note"), kept.absoluteString()},
        RecentDocumentList::DefaultsKey);
    EXPECT_EQ(controller->recentDocumentURLs(), std::vector<Url>{kept});
}

TEST_F(DocumentControllerTest, OpeningAndSavingNoteRecentDocuments)
{
    const Url opened = noteFile(QStringLiteral("opened.note"), QStringLiteral("x"));
    auto doc = open(opened);
    EXPECT_EQ(controller->recentDocumentURLs(), std::vector<Url>{opened});
    const Url copy = fileURL(QStringLiteral("copy.note"));
    // SaveTo writes a copy and leaves the document with its own file, so the recent list must not
    // change.
    save(*doc, copy, SaveOperationType::SaveTo);
    EXPECT_EQ(controller->recentDocumentURLs(), std::vector<Url>{opened}) << "a copy is not a recent document";
}

TEST_F(DocumentControllerTest, RecentDocumentsCanBeNotedFromSeveralThreads)
{
    std::vector<Url> urls;
    // Eight files stay below the limit of 10, so an entry missing at the end can only be a lost
    // update, not one pushed out.
    for (int i = 0; i < 8; ++i)
        urls.push_back(noteFile(QStringLiteral("thread %1.note").arg(i), QStringLiteral("x")));
    std::vector<std::thread> threads;
    for (const Url& url : urls)
        threads.emplace_back([&, url] {
            // Each thread mixes notes and reads for 20 rounds, 160 notes in all, to make
            // overlapping updates likely. The URL is captured by value, so every thread works on
            // its own.
            for (int round = 0; round < 20; ++round) {
                controller->noteNewRecentDocumentURL(url);
                controller->recentDocumentURLs();
            }
        });
    // The threads use locals by reference and the fixture's controller, so they have to end before
    // the result is read and the test returns.
    for (auto& t : threads)
        t.join();
    auto recents = controller->recentDocumentURLs();
    EXPECT_EQ(recents.size(), urls.size()) << "no note was lost to another thread's";
    for (const Url& url : urls)
        EXPECT_NE(std::find(recents.begin(), recents.end(), url), recents.end()) << url.path().toStdString();
}

// ---- closing everything ----

TEST_F(DocumentControllerTest, CloseAllAsksInOrderAndStopsAtCancel)
{
    // An unchanged note among the edited ones: it takes the name "Untitled", which is why the
    // questions below start at "Untitled 2", and it closes without one.
    auto clean = newNote();
    auto first = newNote();
    first->edit(QStringLiteral("one"));
    auto second = newNote();
    second->edit(QStringLiteral("two"));
    auto third = newNote();
    third->edit(QStringLiteral("three"));

    // The first answer goes to "Untitled 2" and the second to "Untitled 3". The cancel ends the
    // run, so "Untitled 4" is never asked about and only two records exist.
    broker.script({InteractionAnswer::buttonTitled(QStringLiteral("Don’t Save")),
                   InteractionAnswer::buttonTitled(QStringLiteral("Cancel"))});
    // Starts as true so that the false below can only come from the callback.
    bool closedAll = true;
    controller->closeAllDocumentsWithDelegate([&](bool all) { closedAll = all; });
    EXPECT_FALSE(closedAll);
    ASSERT_EQ(broker.records().size(), 2u);
    EXPECT_EQ(alertText(0), QStringLiteral("Do you want to save the changes made to the document “Untitled 2”?"));
    EXPECT_EQ(alertText(1), QStringLiteral("Do you want to save the changes made to the document “Untitled 3”?"));
    // Cancelling does not bring back what was closed before it: the clean note and the first
    // edited one are gone.
    EXPECT_EQ(controller->documents(), (std::vector<DocumentPtr>{second, third}));

    // Two notes are left, both edited, so this run needs two answers.
    broker.script({InteractionAnswer::buttonTitled(QStringLiteral("Don’t Save")),
                   InteractionAnswer::buttonTitled(QStringLiteral("Don’t Save"))});
    controller->closeAllDocumentsWithDelegate([&](bool all) { closedAll = all; });
    EXPECT_TRUE(closedAll);
    EXPECT_TRUE(controller->documents().empty());
}

}  // namespace
