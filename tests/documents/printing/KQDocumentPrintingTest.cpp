/*
 * Drives printing and PDF export the way a user would: open the settings sheet, move its controls,
 * confirm or cancel, then answer the panel that follows. Panel answers are scripted beforehand
 * through the shared InteractionBroker, and print jobs land in a recording spooler in place of a
 * printer. Part of the work finishes only on the run loop, so most tests run pending events before
 * looking at the outcome. What they look at is the editor's zoom, the recorded jobs, the files
 * written and the shared print settings.
 */
#include "documents/KQPrintingViewController.h"

#include "documents/printing/KQPrintView.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintSpooler.h"
#include "platform/ui/printing/RecordingPrintSpooler.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Window.h"
#include "documents/KQDocumentExportsSheets.h"
#include "tests/documents/ExportsTestFixture.h"

#include <QRegularExpression>
#include <cmath>

using platform::InteractionAnswer;
using platform::InteractionBroker;

namespace {

// Pages as the file's page objects count them ("/Type /Page", not "/Pages").
int pdfPageCount(const QByteArray& pdf)
{
    // The lookahead turns down a name that goes on after "/Page", which keeps the page tree node
    // "/Pages" out of the count. Latin-1 maps every byte to one character, so binary streams in
    // the file cannot upset the conversion. Page objects must stand uncompressed in the file to be
    // found.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Closing a sheet and restoring the zoom can wait on the main run loop; checks made before this
// call may still see the state from before.
void runPendingEvents()
{
    platform::RunLoop::main().runUntilIdle();
}

}  // namespace

// Adds a recording spooler to the export fixture, so a test can tell a job that was spooled from
// one that was cancelled or written to a file.
class KQDocumentPrintingTest : public ExportsTestFixture {
protected:
    void SetUp() override
    {
        // The base comes first, so that the spooler set here is the one in force when the test
        // body starts.
        ExportsTestFixture::SetUp();
        spooler = std::make_shared<platform::RecordingPrintSpooler>();
        platform::PrintSpooler::setShared(spooler);
    }

    std::shared_ptr<platform::Window> attachedSheet() const { return document->docwindow()->attachedSheet(); }

    // The PDF export through its sheet and save panel, the slider at the value.
    void exportPDFThroughTheSheets(double slider, const InteractionAnswer& panelAnswer)
    {
        // The order matters: the slider is set after the sheet has opened, and the answer is
        // scripted before the push, because the save panel takes it from the broker.
        document->exportPDF(nullptr);
        document->exportSheets().pdfExportTextSizeSlider->userSetValue(slider);
        InteractionBroker::shared().script(panelAnswer);
        document->pushSelectSettingsPDFExport(nullptr);
        runPendingEvents();
    }

    // Kept under its concrete type because the tests read jobs(), and it is the same object that
    // is installed as the shared spooler.
    std::shared_ptr<platform::RecordingPrintSpooler> spooler;
};

TEST_F(KQDocumentPrintingTest, ThePrintSheetZoomsLiveAndCancelGivesTheOldZoomBack)
{
    loadItems(3);
    // A value other than the slider's 100 %, so that restoring the old zoom can be told apart from
    // a reset to 1.0.
    editor->zoom = 1.25f;
    document->printDocument(nullptr);
    EXPECT_EQ(attachedSheet(), document->exportSheets().printingSettingsPanel);
    EXPECT_DOUBLE_EQ(editor->zoom, 1.0) << "the slider's 100 % applies at once";
    document->exportSheets().printingTextSizeSlider->userSetValue(150);
    EXPECT_FLOAT_EQ(editor->zoom, 1.5f);
    for (const auto& call : editor->zoomCalls)
        EXPECT_FALSE(call.second) << "the sheet zooms without a notice";

    document->pushSelectSettingsPrintCancel(nullptr);
    runPendingEvents();
    EXPECT_FLOAT_EQ(editor->zoom, 1.25f);
    EXPECT_FALSE(attachedSheet());
    EXPECT_TRUE(spooler->jobs().empty());
}

TEST_F(KQDocumentPrintingTest, PrintingSpoolsTheLayoutAndRestoresTheZoomWhateverThePanelSays)
{
    editor->title = QStringLiteral("Weekly");
    loadItems(3);
    for (const bool confirm : {true, false}) {
        editor->zoom = 1.0f;
        // A fresh spooler each round starts the job count at zero; otherwise the job from the
        // confirmed round would still be there when the cancelled one expects none.
        spooler = std::make_shared<platform::RecordingPrintSpooler>();
        platform::PrintSpooler::setShared(spooler);
        document->printDocument(nullptr);
        document->exportSheets().printingTextSizeSlider->userSetValue(200);
        InteractionBroker::shared().script(confirm ? InteractionAnswer::ok() : InteractionAnswer::cancel());
        document->pushSelectSettingsPrinting(nullptr);
        runPendingEvents();
        EXPECT_FALSE(attachedSheet());
        EXPECT_FLOAT_EQ(editor->zoom, 1.0f) << confirm;
        ASSERT_EQ(spooler->jobs().size(), confirm ? 1u : 0u);
        if (confirm) {
            EXPECT_EQ(spooler->jobs()[0].title, QStringLiteral("Weekly"));
            EXPECT_EQ(spooler->jobs()[0].paperSize, platform::PrintInfo::A4PaperSize);
        }
    }
    // The settings survive both rounds because they sit on the shared print info itself, as the
    // pointer comparison shows, not on a copy. Whoever reads the shared object later gets these
    // margins and this scaling.
    const auto info = document->printingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info.get(), platform::PrintInfo::sharedPrintInfo().get());
    EXPECT_DOUBLE_EQ(info->topMargin(), 50);
    EXPECT_DOUBLE_EQ(info->bottomMargin(), 50);
    EXPECT_DOUBLE_EQ(info->leftMargin(), 40);
    EXPECT_DOUBLE_EQ(info->rightMargin(), 0);
    EXPECT_DOUBLE_EQ(info->scalingFactor(), 0.75);
    EXPECT_FALSE(info->isHorizontallyCentered());
    EXPECT_FALSE(info->isVerticallyCentered());
}

TEST_F(KQDocumentPrintingTest, TheFoldedItemsCheckboxDecidesWhatPrints)
{
    // "Group" is folded and "Inside" lies one level below it, so only "Inside" depends on the
    // checkbox.
    load({item(QStringLiteral("Group"), 0, -1, true), item(QStringLiteral("Inside"), 1), item(QStringLiteral("After"), 0)});
    for (const bool include : {false, true}) {
        document->printDocument(nullptr);
        document->exportSheets().printingExpandFoldedCheckbox->setState(include ? platform::ControlStateValue::On
                                                                   : platform::ControlStateValue::Off);
        // Cancelling is enough here: the print view is laid out before the panel answers, and its
        // subviews can be counted without any job.
        InteractionBroker::shared().script(InteractionAnswer::cancel());
        document->pushSelectSettingsPrinting(nullptr);
        runPendingEvents();
        EXPECT_EQ(document->exportsEditor()->printingController()->includeFolded(), include);
        // Without the folded item the view holds "Group", "After" and the legend, three in all;
        // "Inside" makes it four.
        EXPECT_EQ(editor->printView()->subviews().size(), include ? 4u : 3u) << "items and the legend";
    }
}

TEST_F(KQDocumentPrintingTest, ATallOutlineGivesAPDFOfTheRightPageCount)
{
    loadItems(150);
    exportPDFThroughTheSheets(100, InteractionAnswer::ok({url(QStringLiteral("tall.pdf"))}).withAccessoryState(0));
    const QByteArray pdf = contents(QStringLiteral("tall.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Read after the export, when the view has the height it was laid out with for printing.
    const double viewHeight = editor->printView()->frame().size.height;
    // A page holds the paper's height inside the margins, over the 75 % scaling.
    const double pageHeight = (platform::PrintInfo::A4PaperSize.height - 50 - 50) / 0.75;
    // A4 is about 842 points high, so a page takes roughly (842 - 100) / 0.75 = 989 points of the
    // view. A last page that is only partly filled still counts, hence the rounding up.
    const int expected = int(std::ceil(viewHeight / pageHeight));
    // Guards the test itself: an outline that fitted on one page would match without showing that
    // the page breaks work.
    EXPECT_GE(expected, 3);
    EXPECT_EQ(pdfPageCount(pdf), expected);
    EXPECT_FALSE(document->pdfExportURL()) << "the self-update box was off";
    EXPECT_TRUE(questions().filter(QStringLiteral("alert")).isEmpty());
}

TEST_F(KQDocumentPrintingTest, ThePDFSheetZoomsLiveAndEveryEndRestoresTheZoom)
{
    loadItems(2);
    const struct {
        const char* name;
        QString file;
        bool confirm;
    } cases[] = {{"saved", QStringLiteral("zoomed.pdf"), true}, {"panel cancelled", QStringLiteral("none.pdf"), false}};
    for (const auto& c : cases) {
        // Both rounds must start from the same zoom, since this is the value the end of the export
        // has to bring back.
        editor->zoom = 1.0f;
        editor->zoomCalls.clear();
        document->exportPDF(nullptr);
        EXPECT_EQ(attachedSheet(), document->exportSheets().pdfExportSettingsPanel) << c.name;
        document->exportSheets().pdfExportTextSizeSlider->userSetValue(150);
        EXPECT_FLOAT_EQ(editor->zoom, 1.5f) << c.name;
        InteractionBroker::shared().script(c.confirm ? InteractionAnswer::ok({url(c.file)}) : InteractionAnswer::cancel());
        document->pushSelectSettingsPDFExport(nullptr);
        // Checked before the events run. Restoring the zoom any earlier would lay the PDF out at
        // 100 % instead of the 150 % chosen in the sheet.
        EXPECT_FLOAT_EQ(editor->zoom, 1.5f) << "printed at the sheet's zoom: " << c.name;
        runPendingEvents();
        EXPECT_FLOAT_EQ(editor->zoom, 1.0f) << c.name;
        // The cancelled round names a file too, so the test can show that nothing was written
        // under it.
        EXPECT_EQ(platform::FileSystem::fileExists(path(c.file)), c.confirm) << c.name;
    }
    // Cancelling the sheet itself.
    document->exportPDF(nullptr);
    document->exportSheets().pdfExportTextSizeSlider->userSetValue(70);
    EXPECT_FLOAT_EQ(editor->zoom, 0.7f);
    // No events are run after this, so cancelling has to restore the zoom and take the sheet down
    // before it returns.
    document->pushSelectSettingsPDFExportCancel(nullptr);
    EXPECT_FLOAT_EQ(editor->zoom, 1.0f);
    EXPECT_FALSE(attachedSheet());
}

TEST_F(KQDocumentPrintingTest, APDFThatCannotBeWrittenShowsTheAlertAndNoNotice)
{
    loadItems(2);
    // The parent folder is not there, which makes the write fail although the panel was confirmed.
    const platform::Url missing = platform::Url::fileURLWithPath(path(QStringLiteral("no such folder/out.pdf")));
    // The accessory box is on this time, so the empty message list below shows that the failure
    // kept the notice away, not the setting.
    exportPDFThroughTheSheets(100, InteractionAnswer::ok({missing}).withAccessoryState(1));
    const auto* alert = InteractionBroker::shared().lastRecord();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->kind, platform::InteractionKind::Alert);
    EXPECT_EQ((*alert)["messageText"].string(),
              QStringLiteral("Error: Could not save file to this location. Try another export location in the file system."));
    EXPECT_EQ((*alert)["informativeText"].string(), QString());
    EXPECT_EQ((*alert)["alertStyle"].intValue(), int(platform::AlertStyle::Warning));
    EXPECT_TRUE(editor->messages.isEmpty());
    // The writing step also reports the failure to its direct caller through its return value.
    EXPECT_FALSE(document->writePDFFileToURL(missing));
}

TEST_F(KQDocumentPrintingTest, APrintAfterAPDFExportGoesToThePrinterNotIntoTheFile)
{
    loadItems(3);
    exportPDFThroughTheSheets(100, InteractionAnswer::ok({url(QStringLiteral("export.pdf"))}));
    // Keeps the bytes of the first export, to be compared once the print has run.
    const QByteArray exported = contents(QStringLiteral("export.pdf"));
    ASSERT_TRUE(exported.startsWith("%PDF"));

    // A much longer outline, so that a print run going into the old file by mistake would change
    // its contents and be noticed.
    loadItems(40);
    document->printDocument(nullptr);
    InteractionBroker::shared().script(InteractionAnswer::ok());
    document->pushSelectSettingsPrinting(nullptr);
    runPendingEvents();
    ASSERT_EQ(spooler->jobs().size(), 1u);
    EXPECT_EQ(contents(QStringLiteral("export.pdf")), exported);
    // Printing uses the shared print info, so a save disposition or file URL left over from the
    // export would steer the next job into that file. Both have to be back to plain spooling.
    EXPECT_EQ(document->printingInfo()->jobDisposition(), platform::PrintInfo::PrintSpoolJob);
    EXPECT_FALSE(document->printingInfo()->jobSavingURL());
}
