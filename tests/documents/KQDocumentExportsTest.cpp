/*
 * Runs the document's export commands from start to finish and looks at what they leave behind:
 * files in a temporary folder, a mail request, the pasteboard or a new document. The answers to
 * panels are scripted in the interaction broker before a command starts, and the main loop is then
 * run until it is idle. Success shows as a message in the fixture's editor and failure as an alert
 * in the broker's records. The last two tests use the application's own editor adapters, to check
 * a created outline and the messages in the real notification queue.
 */
#include "accessories/KQNotificationsQueueController.h"
#include "accessories/KQStandardEditorServices.h"
#include "documents/KQEditorExporter.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/SavePanel.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/workspace/Workspace.h"
#include "documents/KQDocumentExportsSheets.h"
#include "tests/documents/ExportsTestFixture.h"

#include <QProcess>
#include <QRegularExpression>

using platform::InteractionAnswer;
using platform::InteractionBroker;

namespace {

// Commands with a panel finish on the main loop, so their results are read after this. The mail
// and pasteboard tests do without it, as those commands are done when they return.
void runPendingEvents()
{
    platform::RunLoop::main().runUntilIdle();
}

// The same headline serves both text formats; the cause of the failure goes into the alert's
// second text.
const QString WriteError =
    QStringLiteral("Error: Could not save file to this location. Try another export location in the file system.");

}  // namespace

class KQDocumentExportsTest : public ExportsTestFixture {
protected:
    // Answers the save panel of an export command with the file.
    void exportTo(void (KQDocument::*command)(const platform::ObjectPtr&), const platform::Url& file)
    {
        // The answer has to be waiting before the command shows its panel. Taking the command as a
        // member pointer lets one helper serve the exports that need no settings of their own.
        InteractionBroker::shared().script(InteractionAnswer::ok({file}));
        (document.get()->*command)(nullptr);
        runPendingEvents();
    }

    // Searches from the newest record back, because the save panels are on the same list. Null
    // when no alert was shown. The pointer leads into the broker's records, so it should be read
    // before anything else is asked.
    const platform::InteractionRequest* lastAlert() const
    {
        const auto& records = InteractionBroker::shared().records();
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->kind == platform::InteractionKind::Alert)
                return &*it;
        return nullptr;
    }
};

TEST_F(KQDocumentExportsTest, RTFAtZoomTwoSetsAllTextAt28Points)
{
    editor->title = QStringLiteral("Plan");
    editor->zoom = 2.0f;
    load({item(QStringLiteral("First"), 0), item(QStringLiteral("Second"), 1)});
    exportTo(&KQDocument::exportRTF, url(QStringLiteral("plan.rtf")));
    // The save panel is the last thing asked, so no alert came after it. It proposes the outline's
    // title without an extension.
    const auto* panel = InteractionBroker::shared().lastRecord();
    ASSERT_TRUE(panel);
    EXPECT_EQ((*panel)["nameFieldStringValue"].string(), QStringLiteral("Plan"));
    EXPECT_EQ(editor->messages, QStringList{QStringLiteral("1:Saved RTF file, with current view")});

    // The file is judged by another program reading it, so the test needs unrtf installed. The
    // wait also fails when the program cannot be started.
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path(QStringLiteral("plan.rtf"))});
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
    EXPECT_TRUE(html.contains(QStringLiteral("First"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Second")));
    // Captures the number alone: "font-size:28pt" gives 28.
    const QRegularExpression size(QStringLiteral("font-size:(\\d+)pt"));
    QStringList sizes;
    for (auto it = size.globalMatch(html); it.hasNext();)
        sizes << it.next().captured(1);
    // With repeats removed, a single entry means that the title, the top row and the nested row
    // all have one size. Normal text of 14 points at zoom 2 gives 28.
    sizes.removeDuplicates();
    EXPECT_EQ(sizes, QStringList{QStringLiteral("28")}) << html.toStdString();
}

TEST_F(KQDocumentExportsTest, PlainTextIsTheExportersTextInUTF8)
{
    editor->title = QStringLiteral("Reise");
    load({item(QStringLiteral("Grüße"), 0), item(QStringLiteral("Weiter"), 1)});
    exportTo(&KQDocument::exportTXT, url(QStringLiteral("reise.txt")));
    // The title is followed by an empty line. Each layer adds two spaces, and the nested row has a
    // different bullet from the top one. The umlauts take two bytes each in UTF-8, so another
    // encoding would not read back equal.
    EXPECT_EQ(QString::fromUtf8(contents(QStringLiteral("reise.txt"))),
              QStringLiteral("Reise\n\n- Grüße\n  ⁃ Weiter\n"));
    EXPECT_EQ(editor->messages, QStringList{QStringLiteral("1:Saved text file, with current view")});
}

TEST_F(KQDocumentExportsTest, AFailedWriteShowsTheAlertWithTheReasonAndKeepsTheOldFile)
{
    loadItems(2);
    const struct {
        const char* name;
        void (KQDocument::*command)(const platform::ObjectPtr&);
    } commands[] = {{"rtf", &KQDocument::exportRTF}, {"txt", &KQDocument::exportTXT}};
    // The same checks run for both commands, with the name serving as the file extension and as
    // the label of a failure.
    for (const auto& c : commands) {
        const QString name = QStringLiteral("kept.") + QLatin1String(c.name);
        writeFile(name, "the old contents");
        editor->messages.clear();
        // Fails every write, so it goes in after the old file has been prepared and comes out
        // before the results are checked.
        platform::FileSystem::setWriteFailureInjector([](const QString&) { return true; });
        exportTo(c.command, url(name));
        platform::FileSystem::setWriteFailureInjector(nullptr);
        const auto* alert = lastAlert();
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ((*alert)["messageText"].string(), WriteError) << c.name;
        // The wording of the reason is left open; it just has to be there.
        EXPECT_FALSE((*alert)["informativeText"].string().isEmpty()) << "the reason: " << c.name;
        EXPECT_TRUE(editor->messages.isEmpty()) << c.name;
        // The old file must be whole, so a failed export may not truncate or remove it first.
        EXPECT_EQ(contents(name), QByteArray("the old contents")) << c.name;
    }
}

TEST_F(KQDocumentExportsTest, TheMailCarriesThePlainTextAsItsBody)
{
    load({item(QStringLiteral("Tom & Jerry"), 0), item(QStringLiteral("a=b"), 0)});
    document->exportPlaintextMail(nullptr);
    // The mail is checked as the request handed to the workspace: a single one with a single URL.
    const auto& requests = platform::Workspace::sharedWorkspace().requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].urls.size(), 1u);
    // Spaces become %20 and line ends %0A. The ampersand has to become %26, since a bare one would
    // end the body field, while the equals sign may stay inside the value. The subject is empty
    // because the outline has no title.
    EXPECT_EQ(requests[0].urls[0].absoluteString(),
              QStringLiteral("mailto:?SUBJECT=&BODY=-%20Tom%20%26%20Jerry%0A-%20a=b%0A"));
}

TEST_F(KQDocumentExportsTest, ThePasteboardGetsPlainTextOrLaTeX)
{
    editorView().setCheckBoxesShown(true);
    // The third argument puts the first row into the category at index 0, "Work"; the second row
    // has none.
    load({item(QStringLiteral("Alpha"), 0, 0), item(QStringLiteral("Beta"), 1)}, {category(QStringLiteral("Work"), 0)});
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    document->clipPlainText(nullptr);
    // The exact list matters: plain text is the one type offered.
    EXPECT_EQ(pasteboard->types(), QStringList{platform::PasteboardType::String});
    // The category follows the text after two spaces. The check boxes are shown in the editor but
    // leave no trace in the text.
    EXPECT_EQ(pasteboard->stringForType(platform::PasteboardType::String).value_or(QString()),
              QStringLiteral("- Alpha  [Work]\n  ⁃ Beta\n"));

    document->clipLatex(nullptr);
    // LaTeX goes out under the same string type, so it takes the place of the text copied before.
    const QString latex = pasteboard->stringForType(platform::PasteboardType::String).value_or(QString());
    EXPECT_TRUE(latex.contains(QStringLiteral("\\begin{itemize}")));
    EXPECT_TRUE(latex.contains(QStringLiteral("Alpha  [Work]"))) << "categories always included";
}

TEST_F(KQDocumentExportsTest, TheOPMLSheetsChoicesGoIntoTheFileAndAreKept)
{
    editor->title = QStringLiteral("Ideas");
    // A row with both a category and a note, so the file shows which choices of the sheet were
    // followed.
    auto withNote = item(QStringLiteral("Alpha"), 0, 0);
    withNote.setObject(QStringLiteral("notesText"), platform::Value(QStringLiteral("a note")));
    load({withNote}, {category(QStringLiteral("Work"), 0)});

    document->exportOPML(nullptr);
    EXPECT_EQ(document->docwindow()->attachedSheet(), document->exportSheets().exportPanelOPML);
    // Row 1 of the matrix is note option 1, which puts the note in brackets behind the row's text.
    document->exportSheets().exportOPMLNoteStettingMatrix->clickCellAtRow_column(1, 0);
    // One click turns the categories on. The box for check boxes is left alone, so that choice
    // must come back as false.
    document->exportSheets().exportOPMLCheckboxCategories->performClick();
    InteractionBroker::shared().script(InteractionAnswer::ok({url(QStringLiteral("ideas.opml"))}).withAccessoryState(1));
    // Continuing closes the sheet and brings up the save panel, for which the answer is already
    // scripted.
    document->pushContinueExportOPML(nullptr);
    runPendingEvents();

    EXPECT_FALSE(document->docwindow()->attachedSheet());
    const auto* panel = InteractionBroker::shared().lastRecord();
    ASSERT_TRUE(panel);
    EXPECT_EQ((*panel)["nameFieldStringValue"].string(), QStringLiteral("Ideas"));
    EXPECT_EQ(document->lastNoteOption(), 1);
    EXPECT_TRUE(document->lastIncludeCategories());
    EXPECT_FALSE(document->lastIncludeCheckboxes());
    const QString opml = QString::fromUtf8(contents(QStringLiteral("ideas.opml")));
    // All parts end up in one attribute: the text "Alpha", then the category after two spaces,
    // then the note in brackets.
    EXPECT_TRUE(opml.contains(QStringLiteral("text=\"Alpha  [Work] (a note)\""))) << opml.toStdString();
    ASSERT_TRUE(document->opmlExportURL());
    EXPECT_EQ(document->opmlExportURL()->path(), path(QStringLiteral("ideas.opml")));
    // Picking the file in the panel confirms it, so later saves need no question.
    EXPECT_TRUE(document->opmlExportConfirmed());
    EXPECT_TRUE(questions().filter(QStringLiteral("alert")).isEmpty());

    // Another export with the box off: the earlier file is no longer updated.
    InteractionBroker::shared().script(InteractionAnswer::ok({url(QStringLiteral("other.opml"))}).withAccessoryState(0));
    document->exportOPMLFileWithNoteOption_includeCategories_includeCheckBoxes(0, false, false);
    runPendingEvents();
    // The user is told once that the earlier file is given up. The new file is not kept in its
    // place, so no export is left.
    EXPECT_EQ(questions().filter(QStringLiteral("alert: No longer updates previous OPML export")).size(), 1);
    EXPECT_FALSE(document->opmlExportURL());
}

TEST_F(KQDocumentExportsTest, TheSelfUpdateBoxStartsAsThePreferenceSays)
{
    loadItems(1);
    // The preference is worded the other way round from the box: true has to give an unticked box,
    // false a ticked one.
    for (const bool doNotUpdate : {true, false}) {
        KQAppPrefsController prefs;
        prefs.setPrefBool(doNotUpdate, QStringLiteral("doNotAutoupdateOPML"));
        // The command gets no preferences passed in, so they are written out before it builds the
        // panel.
        prefs.writePrefsToDisk();
        // Cancelling is enough here. The document still holds its panel afterwards, and the box
        // can be read from it.
        InteractionBroker::shared().script(InteractionAnswer::cancel());
        document->exportOPMLFileWithNoteOption_includeCategories_includeCheckBoxes(0, false, false);
        runPendingEvents();
        auto box = std::dynamic_pointer_cast<platform::Button>(document->savePanel()->accessoryView());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title(), QStringLiteral("Try to automatically update content of this OPML export, on document save"));
        EXPECT_EQ(box->state() == platform::ControlStateValue::On, !doNotUpdate);
    }
    EXPECT_FALSE(document->opmlExportURL()) << "a cancelled panel changes nothing";
}

TEST_F(KQDocumentExportsTest, ImagesGoToTheChosenFolder)
{
    loadItems(1);
    // The answer is the folder itself, marked as a directory, because this export asks for a place
    // and not for a file name. An open panel is expected for that reason.
    InteractionBroker::shared().script(InteractionAnswer::ok({platform::Url::fileURLWithPath(folder.path(), true)}));
    document->exportImages(nullptr);
    runPendingEvents();
    const auto* panel = InteractionBroker::shared().lastRecord();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->kind, platform::InteractionKind::OpenPanel);
    EXPECT_EQ((*panel)["prompt"].string(), QStringLiteral("Export images"));
    EXPECT_TRUE(panel->sheet);
}

TEST_F(KQDocumentExportsTest, AnOutlineFromTheFilterOpensRepairedInANewDocument)
{
    // The controller makes the new document itself, so the test cannot equip it directly. It
    // replaces the class function of each document type instead, and the types must be set before
    // the outline is created.
    std::vector<platform::DocumentType> types = KQDocument::documentTypes();
    for (auto& type : types)
        type.documentClass = [] {
            auto made = std::make_shared<KQDocument>();
            // An editor that runs its operations, as the application's do.
            made->setEditorMaker([base = KQDocumentEditorAdapter::maker({})](KQDocument& document) {
                // The standard maker builds the editor first. The proxy is added before the editor
                // is handed back, so the document gets it complete.
                auto editor = base(document);
                const auto view = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(editor)->editorViewController();
                view->setOperationsProxy(KQEditorOperationsProxy::make(view));
                return editor;
            });
            return made;
        };
    controller->setDocumentTypes(types);
    editor->title = QStringLiteral("Plan");
    editor->filterActive = true;
    editor->filterHeader = QStringLiteral("Work");
    // Layers 0, 1 and 2, with the middle row hidden below. Leaving that row out makes "Deep"
    // follow "Top" with a jump from 0 to 2, which must be repaired to 0 and 1.
    load({item(QStringLiteral("Top"), 0), item(QStringLiteral("Filtered out"), 1), item(QStringLiteral("Deep"), 2)});
    editorView().outlineList()[1]->setItemIsHidden(true);
    // The new document is found even while the application is in the background.
    platform::Application::sharedApplication().setActive(false);

    // Other documents may be open already, so one more is expected, and the newest is taken from
    // the end of the list.
    const std::size_t before = controller->documents().size();
    editor->editorExporter()->createOutlineFromFilter();
    ASSERT_EQ(controller->documents().size(), before + 1);
    auto made = std::dynamic_pointer_cast<KQDocument>(controller->documents().back());
    ASSERT_TRUE(made);
    auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(made->editor());
    ASSERT_TRUE(adapter);
    QStringList outline;
    for (const auto& it : adapter->editorViewController()->outlineList())
        outline << QStringLiteral("%1:%2").arg(it->getItemString()).arg(it->getLayerIndex());
    EXPECT_EQ(outline, (QStringList{QStringLiteral("Top:0"), QStringLiteral("Deep:1")})) << "no level jump left";
    // The new title joins the outline's title and the filter's heading with a colon.
    EXPECT_EQ(adapter->getTitle().string(), QStringLiteral("Plan: Work"));
    // The outline exists nowhere on disk yet, so the document counts as edited although there is
    // nothing to undo.
    EXPECT_TRUE(made->isDocumentEdited());
    EXPECT_FALSE(made->undoManager() && made->undoManager()->canUndo()) << "the repair is no step to undo";
}

TEST_F(KQDocumentExportsTest, TheApplicationsEditorShowsTheExportsMessages)
{
    // The standard services give the editor a real notification queue, where the other tests read
    // messages recorded by the fixture.
    makeDocument(KQStandardEditorServices());
    // The document's own view of its editor, not the test's.
    document->setExportsEditor(nullptr);
    // With the test's editor taken out, the document has to supply its own adapter, and the cast
    // below confirms that it did.
    auto exports = document->exportsEditor();
    auto adapter = std::dynamic_pointer_cast<KQDocumentExportsEditorAdapter>(exports);
    ASSERT_TRUE(adapter);
    EXPECT_FALSE(exports->categoriesFilterActive());
    InteractionBroker::shared().script(InteractionAnswer::ok({url(QStringLiteral("shown.txt"))}));
    document->exportTXT(nullptr);
    runPendingEvents();
    auto queue = std::dynamic_pointer_cast<KQNotificationsQueueController>(
        adapter->editorViewController()->notificationsQueueController());
    ASSERT_TRUE(queue);
    // The queue keeps text and kind apart: what the other tests see as "1:Saved text file" is this
    // text together with the kind 1 below.
    EXPECT_EQ(queue->notificationTextQueue(), QStringList{QStringLiteral("Saved text file, with current view")});
    EXPECT_EQ(queue->notificationKinds(), std::vector<unsigned>{1});
}
