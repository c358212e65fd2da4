/*
 * Checks the exports that a document rewrites on its own when it is saved. An export made through
 * the panel in this session counts as confirmed and is rewritten silently, while a path that came
 * with a document file has to be confirmed by the user or is dropped. exportKept() sets up the
 * first case and restore() the second; save() then runs the document's save and the events it
 * queued. PDF updates also wait for the virtual clock, which moves when a test advances it. The
 * interaction broker is shared and collects its records until it is reset, so tests either reset
 * it or compare counts.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "tests/documents/ExportsTestFixture.h"

#include <QDir>

using platform::InteractionAnswer;
using platform::InteractionBroker;
using platform::SaveOperationType;

namespace {

// Runs what a save or an export has queued on the main loop, so the checks that follow see the
// finished result. The virtual clock stays where it is: a delayed PDF update is still waiting
// afterwards.
void runPendingEvents()
{
    platform::RunLoop::main().runUntilIdle();
}

// The two self-updating exports, told apart where they differ.
struct ExportKind {
    // Used to label failed checks. The helpers below tell the two kinds apart by the extension.
    const char* name;
    QString extension;
    // The number before the colon is the kind of the message: updates that worked are recorded
    // with 1, failed and ended ones with 2.
    QString endedMessage;
};

const ExportKind OPML{"opml", QStringLiteral("opml"), QStringLiteral("2:No longer updates OPML export")};
const ExportKind PDF{"pdf", QStringLiteral("pdf"), QStringLiteral("2:No longer updates PDF export")};

}  // namespace

class KQDocumentExportSelfUpdateTest : public ExportsTestFixture {
protected:
    void SetUp() override
    {
        ExportsTestFixture::SetUp();
        // The shared clock has to be the virtual one. With a real clock the two-second delay could
        // not be stepped through, so the setup stops here if the cast fails.
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
        ASSERT_TRUE(clock);
        editor->title = QStringLiteral("Plan");
        // The text is what the tests look for in an export file to tell which state of the outline
        // was written.
        load({item(QStringLiteral("First version"), 0)});
        // save() dereferences the file URL, so the document needs one before its first save.
        document->setFileURL(url(QStringLiteral("plan.kq2doc")));
    }

    // Stands for the user's own save unless a test passes another operation. The difference
    // matters: an autosave does not ask about an unconfirmed export.
    void save(SaveOperationType operation = SaveOperationType::Save)
    {
        bool failed = false;
        document->saveToURL(*document->fileURL(), KQDocument::Kq2docType, operation,
                            [&](const std::optional<platform::DocumentError>& error) { failed = bool(error); });
        runPendingEvents();
        EXPECT_FALSE(failed);
    }

    // An export made here with the self-update box on.
    void exportKept(const ExportKind& kind, const QString& name)
    {
        // Scripted before the command runs, so the answer is ready when the panel asks. The
        // accessory state 1 is the ticked box, which makes the document remember the file.
        InteractionBroker::shared().script(InteractionAnswer::ok({url(name)}).withAccessoryState(1));
        if (kind.extension == OPML.extension) {
            document->exportOPMLFileWithNoteOption_includeCategories_includeCheckBoxes(0, false, false);
        } else {
            // A PDF export has a settings step before the save panel, so it takes two calls where
            // OPML takes one.
            document->exportPDF(nullptr);
            document->pushSelectSettingsPDFExport(nullptr);
        }
        runPendingEvents();
        // The first PDF is there although the clock has not moved: the delay belongs to later
        // updates, not to the export itself.
        ASSERT_TRUE(platform::FileSystem::fileExists(path(name)));
        // Leaves just the messages of later saves for the tests to compare. The broker's records
        // stay, so tests using this helper count them from here.
        editor->messages.clear();
    }

    // A path as a document file brings it, not confirmed in this session.
    void restore(const ExportKind& kind, const QString& storedPath)
    {
        // Carries the path and nothing else, so the export is known but not confirmed.
        const platform::Dictionary attributes{{QStringLiteral("path"), platform::Value(storedPath)}};
        if (kind.extension == OPML.extension)
            document->setOPMLExportAttributes(attributes);
        else
            document->setPDFExportAttributes(attributes);
    }

    // An empty result means that the document has no export to update, which is how the tests see
    // that one was dropped.
    std::optional<platform::Url> exportURL(const ExportKind& kind) const
    {
        return kind.extension == OPML.extension ? document->opmlExportURL() : document->pdfExportURL();
    }

    void changeOutline() { load({item(QStringLiteral("Second version"), 0)}); }

    // A PDF self-update prints two seconds after the save.
    void letThePDFTimerFire() { clock->advance(2.0); }

    std::shared_ptr<platform::VirtualClock> clock;
};

TEST_F(KQDocumentExportSelfUpdateTest, AKeptOPMLExportIsRewrittenOnEverySaveWithoutAsking)
{
    exportKept(OPML, QStringLiteral("plan.opml"));
    changeOutline();
    // The panel of the first export is already on record, so asking nothing means an unchanged
    // count, not an empty list.
    const long asked = long(InteractionBroker::shared().records().size());
    save();
    EXPECT_TRUE(contents(QStringLiteral("plan.opml")).contains("Second version"));
    EXPECT_EQ(long(InteractionBroker::shared().records().size()), asked);
    EXPECT_EQ(editor->messages, QStringList{QStringLiteral("1:Updated OPML export")});

    // So is it by an autosave, the file being confirmed in this session.
    load({item(QStringLiteral("Third version"), 0)});
    save(SaveOperationType::AutosaveInPlace);
    EXPECT_TRUE(contents(QStringLiteral("plan.opml")).contains("Third version"));
}

TEST_F(KQDocumentExportSelfUpdateTest, AKeptPDFExportIsPrintedTwoSecondsAfterTheSave)
{
    exportKept(PDF, QStringLiteral("plan.pdf"));
    const QByteArray first = contents(QStringLiteral("plan.pdf"));
    // A much longer outline, so the new PDF cannot have the same bytes as the one with a single
    // row.
    loadItems(60);
    save();
    // The steps of 1.9 and 0.1 seconds put the check on both sides of the two-second mark: the old
    // file and no message before it, the new file and one message on it.
    clock->advance(1.9);
    EXPECT_EQ(contents(QStringLiteral("plan.pdf")), first);
    EXPECT_TRUE(editor->messages.isEmpty());
    clock->advance(0.1);
    EXPECT_NE(contents(QStringLiteral("plan.pdf")), first);
    EXPECT_EQ(editor->messages, QStringList{QStringLiteral("1:Updated PDF export, with current document view")});

    // A print that fails is reported, never as an update.
    editor->messages.clear();
    // Fails PDF files alone. The document's own save has to succeed, because save() checks that
    // and the update follows from it.
    platform::FileSystem::setWriteFailureInjector([](const QString& file) { return file.endsWith(QStringLiteral(".pdf")); });
    save();
    letThePDFTimerFire();
    // Removed after the timer has fired, since the print happens then and not during save(). The
    // injector is global and would otherwise fail later writes.
    platform::FileSystem::setWriteFailureInjector(nullptr);
    EXPECT_EQ(editor->messages, QStringList{QStringLiteral("2:Could not update export")});
}

TEST_F(KQDocumentExportSelfUpdateTest, AMissingExportFileEndsUpdatingWithoutAsking)
{
    for (const ExportKind& kind : {OPML, PDF}) {
        const QString name = QStringLiteral("gone.") + kind.extension;
        exportKept(kind, name);
        // Deleted after it was confirmed: the confirmation does not entitle a save to create the
        // file anew.
        ASSERT_TRUE(platform::FileSystem::removeItem(path(name)));
        const long asked = long(InteractionBroker::shared().records().size());
        save();
        // Lets a PDF update run if one was still scheduled, so the checks below would notice a
        // late print.
        letThePDFTimerFire();
        EXPECT_FALSE(exportURL(kind)) << kind.name;
        EXPECT_EQ(editor->messages, QStringList{kind.endedMessage}) << kind.name;
        EXPECT_EQ(long(InteractionBroker::shared().records().size()), asked) << kind.name;
        EXPECT_FALSE(platform::FileSystem::fileExists(path(name))) << kind.name;
        editor->messages.clear();
    }
}

TEST_F(KQDocumentExportSelfUpdateTest, ARestoredPathIsAskedForOnTheFirstSaveThenKept)
{
    // A document file saved with a kept export, opened again after a relaunch.
    exportKept(OPML, QStringLiteral("plan.opml"));
    save();
    // A second document stands for the relaunch: it knows the path from the file but none of the
    // first one's confirmations.
    makeDocument();
    editor->title = QStringLiteral("Plan");
    platform::DocumentError error;
    ASSERT_TRUE(document->readFromURL(url(QStringLiteral("plan.kq2doc")), KQDocument::Kq2docType, &error));
    // Reading a file directly does not go through the controller, so the test assigns the URL that
    // save() needs.
    document->setFileURL(url(QStringLiteral("plan.kq2doc")));
    ASSERT_TRUE(document->opmlExportURL());
    EXPECT_FALSE(document->opmlExportConfirmed());
    // A marker in place of the real export, so a write shows up as changed contents.
    writeFile(QStringLiteral("plan.opml"), "before");

    // An autosave neither asks nor writes.
    InteractionBroker::shared().resetForTesting();
    save(SaveOperationType::AutosaveInPlace);
    EXPECT_TRUE(InteractionBroker::shared().records().empty());
    EXPECT_EQ(contents(QStringLiteral("plan.opml")), QByteArray("before"));

    // The user's save: the question, then the panel, then the export and a second save.
    InteractionBroker::shared().script({InteractionAnswer::button(0), InteractionAnswer::ok({url(QStringLiteral("plan.opml"))})});
    // The scripted answers are taken in order: button 0 is "Continue updating", and the panel then
    // gets the same file again.
    save();
    runPendingEvents();
    EXPECT_EQ(questions(), (QStringList{QStringLiteral("alert: Continue updating the exported file %1?").arg(path(QStringLiteral("plan.opml"))),
                                        QStringLiteral("save panel: Keep updating this OPML file")}));
    const auto& alert = InteractionBroker::shared().records()[0];
    EXPECT_EQ(alert["informativeText"].string(),
              QStringLiteral("Do you want to continue updating the exported file, with contents of this document? You "
                             "need to grant file access permission to do this."));
    // The order of the buttons counts, as other answers here pick the first one by its index.
    EXPECT_EQ(alert["buttons"].array().size(), 2);
    EXPECT_EQ(alert["buttons"].array().at(0).string(), QStringLiteral("Continue updating"));
    EXPECT_EQ(alert["buttons"].array().at(1).string(), QStringLiteral("End updating"));
    const auto& panel = InteractionBroker::shared().records()[1];
    EXPECT_EQ(panel["nameFieldStringValue"].string(), QStringLiteral("plan.opml"));
    EXPECT_TRUE(panel.sheet);
    EXPECT_TRUE(contents(QStringLiteral("plan.opml")).contains("First version"));
    EXPECT_TRUE(document->opmlExportConfirmed());
    EXPECT_EQ(editor->messages, (QStringList{QStringLiteral("1:Updated OPML export"), QStringLiteral("1:Updated OPML export")}))
        << "the export, then the save that follows it";

    // Confirmed: the next save writes at once.
    InteractionBroker::shared().resetForTesting();
    // The marker is put back, so finding the outline's text below proves that this save wrote it.
    writeFile(QStringLiteral("plan.opml"), "before");
    save();
    EXPECT_TRUE(InteractionBroker::shared().records().empty());
    EXPECT_TRUE(contents(QStringLiteral("plan.opml")).contains("First version"));
}

TEST_F(KQDocumentExportSelfUpdateTest, EndingOrCancellingTheQuestionDropsTheExportAndKeepsTheFile)
{
    // Two ways to decline: the alert's second button, or agreeing first and then cancelling the
    // panel. Both must end the same way.
    const struct {
        const char* name;
        std::vector<InteractionAnswer> answers;
    } cases[] = {{"End updating", {InteractionAnswer::buttonTitled(QStringLiteral("End updating"))}},
                 {"panel cancelled", {InteractionAnswer::button(0), InteractionAnswer::cancel()}}};
    for (const ExportKind& kind : {OPML, PDF})
        for (const auto& c : cases) {
            const QString name = QStringLiteral("theirs.") + kind.extension;
            // Written and restored anew for each case, because the case before has dropped the
            // path.
            writeFile(name, "their file");
            restore(kind, path(name));
            editor->messages.clear();
            for (const auto& answer : c.answers)
                InteractionBroker::shared().script(answer);
            save();
            letThePDFTimerFire();
            EXPECT_FALSE(exportURL(kind)) << kind.name << ", " << c.name;
            EXPECT_EQ(editor->messages, QStringList{kind.endedMessage}) << kind.name << ", " << c.name;
            EXPECT_EQ(contents(name), QByteArray("their file")) << kind.name << ", " << c.name;
            // No answer is left, so each expected question was asked: one in the first case, two
            // in the second. A leftover would answer a question of the next case.
            EXPECT_EQ(InteractionBroker::shared().pendingAnswerCount(), 0) << kind.name << ", " << c.name;
        }
}

TEST_F(KQDocumentExportSelfUpdateTest, AHostileStoredPathIsNeverWritten)
{
    const QString home = QDir::homePath();
    // The files and folders are really created, so these paths are not turned down merely for
    // being missing.
    ASSERT_TRUE(platform::FileSystem::writeFileAtomically(home + QStringLiteral("/.profile"), "export PATH"));
    ASSERT_TRUE(platform::FileSystem::createDirectory(path(QStringLiteral("folder.opml"))));
    ASSERT_TRUE(platform::FileSystem::createDirectory(path(QStringLiteral("folder.PDF"))));
    writeFile(QStringLiteral("notes.txt"), "notes");
    const struct {
        const char* name;
        QString stored;
    } cases[] = {{"a file in the home folder", home + QStringLiteral("/.profile")},
                 {"another extension", path(QStringLiteral("notes.txt"))},
                 {"a directory (OPML)", path(QStringLiteral("folder.opml"))},
                 {"a directory (PDF)", path(QStringLiteral("folder.PDF"))},
                 {"a directory by its trailing slash", folder.path() + QStringLiteral("/")},
                 {"a relative path", QStringLiteral("notes.opml")}};
    // Each of the six paths is tried for both kinds, twelve rounds in all, so a path that suits
    // one kind by its extension is also seen by the other.
    for (const ExportKind& kind : {OPML, PDF})
        for (const auto& c : cases) {
            InteractionBroker::shared().resetForTesting();
            editor->messages.clear();
            restore(kind, c.stored);
            // Setting the path does not judge it; the export is still there and gets dropped when
            // a save looks at it.
            ASSERT_TRUE(exportURL(kind)) << c.name;
            // Both kinds of save run, yet exactly one ending message is expected: after the path
            // is dropped, a further save has nothing to report.
            for (const auto operation : {SaveOperationType::AutosaveInPlace, SaveOperationType::Save}) {
                save(operation);
                letThePDFTimerFire();
            }
            EXPECT_FALSE(exportURL(kind)) << kind.name << ", " << c.name;
            EXPECT_TRUE(InteractionBroker::shared().records().empty()) << kind.name << ", " << c.name;
            EXPECT_EQ(editor->messages, QStringList{kind.endedMessage}) << kind.name << ", " << c.name;
        }
    EXPECT_EQ(platform::FileSystem::readFile(home + QStringLiteral("/.profile")).value_or(""), QByteArray("export PATH"));
    EXPECT_EQ(contents(QStringLiteral("notes.txt")), QByteArray("notes"));
    EXPECT_TRUE(platform::FileSystem::isDirectory(path(QStringLiteral("folder.opml"))));
    // The folder is still empty, so nothing was written into it either.
    EXPECT_TRUE(platform::FileSystem::contentsOfDirectory(path(QStringLiteral("folder.opml"))).isEmpty());
}

TEST_F(KQDocumentExportSelfUpdateTest, AnExportFileInTheHomeFolderFromAFileIsAskedForNeverJustWritten)
{
    // Unlike the profile file above, this one has the right extension. It is worth a question, but
    // not a write without one.
    const QString target = QDir::homePath() + QStringLiteral("/shared.opml");
    ASSERT_TRUE(platform::FileSystem::writeFileAtomically(target, "someone's outline"));
    restore(OPML, target);
    save(SaveOperationType::AutosaveInPlace);
    EXPECT_TRUE(InteractionBroker::shared().records().empty());
    InteractionBroker::shared().script(InteractionAnswer::buttonTitled(QStringLiteral("End updating")));
    // The alert still comes here, so the autosave before it left the path in place.
    save();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("alert: Continue updating the exported file %1?").arg(target)});
    EXPECT_EQ(platform::FileSystem::readFile(target).value_or(""), QByteArray("someone's outline"));
}

TEST_F(KQDocumentExportSelfUpdateTest, AnotherFileConfirmedInThePanelBecomesTheExportFile)
{
    writeFile(QStringLiteral("stored.opml"), "stored");
    restore(OPML, path(QStringLiteral("stored.opml")));
    // The panel is answered with a different file from the stored one, and that file does not
    // exist yet.
    InteractionBroker::shared().script({InteractionAnswer::button(0), InteractionAnswer::ok({url(QStringLiteral("chosen.opml"))})});
    save();
    runPendingEvents();
    ASSERT_TRUE(document->opmlExportURL());
    // The document goes over to the chosen file for good, and the stored one keeps its contents.
    EXPECT_EQ(document->opmlExportURL()->path(), path(QStringLiteral("chosen.opml")));
    EXPECT_TRUE(contents(QStringLiteral("chosen.opml")).contains("First version"));
    EXPECT_EQ(contents(QStringLiteral("stored.opml")), QByteArray("stored"));
}
