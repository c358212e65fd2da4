/*
 * Runs print operations over a tall test view and checks where the pages are cut and where the
 * output ends up: a PDF file, a recording spooler or a preview. outlinePrintInfo fills the shared
 * settings and makeSaveJob points them at a file; an operation then joins view and settings,
 * pageRects gives the slices and runOperation delivers them. The print panel is answered by the
 * script given to the InteractionBroker, and printer jobs are caught by the spooler from
 * recordingSpooler, so both have to be in place before the run.
 */
#include "platform/core/base/FileSystem.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintOperation.h"
#include "platform/ui/printing/PrintSpooler.h"
#include "platform/ui/printing/PrintingView.h"
#include "platform/ui/printing/RecordingPrintSpooler.h"
#include "platform/ui/views/View.h"
#include "platform/ui/workspace/Workspace.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A4 with the outline's print margins: 842 - 50 - 50 = 742 points of page
// height, 595 - 40 = 555 of width.
constexpr double PageHeight = 742;

// A tall print view, flipped like the outline's, with one labelled band per
// 100 points so each page shows which part of the view it holds.
class TallView : public View, public PrintingView {
public:
    TallView(double width, double height, bool flipped = true) : View(Rect(0, 0, width, height)), flipped_(flipped) {}
    // Decides the end from which pages are cut: the smallest y first when flipped, the largest y
    // first when not.
    bool isFlipped() const override { return flipped_; }

    void drawRect(Painter& painter, Rect dirtyRect) override
    {
        Dictionary attributes;
        attributes.setObject(NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Helvetica"), 12)));
        for (int band = 0; band * 100 < bounds().height(); ++band) {
            const double y = band * 100.0;
            // Bands that only touch the edge of the dirty rect are left out. For a page from 1484
            // to 1600, band 13 ends at 1400 and is skipped, while band 14 reaches to 1500 and is
            // drawn.
            if (y + 100 <= dirtyRect.minY() || y >= dirtyRect.maxY())
                continue;
            painter.setColor(ColorBridge::fromRGBA(0.2, 0.4, 0.8, 1));
            // The square goes before the label, and tests that take a page's first paint operation
            // rely on that being a fill. Its y also names the band: 1500 is band 15.
            painter.fillRect(Rect(0, y, 20, 20));
            painter.drawAttributedString(AttributedString(QStringLiteral("Band %1").arg(band), attributes),
                                         Point{30, y});
        }
    }

    void adjustPageHeightNew(double* newBottom, double, double, double) override
    {
        // newBottom stays as proposed unless a test asks for another value. The answer does not
        // depend on the page being cut, so a pull to 700 is also given for later pages.
        ++adjustCalls;
        if (pullsBottomTo)
            *newBottom = *pullsBottomTo;
    }
    bool knowsPageRange(Range& range) override
    {
        if (ownPages.empty())
            return false;
        range = Range{1, qint64(ownPages.size())};
        return true;
    }
    // Pages are numbered from 1, the vector from 0. A page outside the list makes at() throw; page
    // 0 wraps to a huge index and throws as well.
    Rect rectForPage(long page) override { return ownPages.at(std::size_t(page - 1)); }

    std::optional<double> pullsBottomTo;
    std::vector<Rect> ownPages;
    int adjustCalls = 0;

private:
    bool flipped_;
};

// The layout the outline's print step sets up: A4, not centred, margins
// 50/50/40/0, automatic pagination.
std::shared_ptr<PrintInfo> outlinePrintInfo(double scaling = 1.0)
{
    // This edits the shared PrintInfo rather than a copy, so an operation made without settings
    // sees the same values. Disposition and saving URL are left as they are. The scaling is
    // written on each call, so a loop over cases does not carry one case's factor into the next.
    auto info = PrintInfo::sharedPrintInfo();
    info->setHorizontalPagination(PrintingPaginationMode::Automatic);
    info->setVerticalPagination(PrintingPaginationMode::Automatic);
    // Centring is on by default; with it off, the content starts right at the margins, which the
    // expected coordinates count on.
    info->setHorizontallyCentered(false);
    info->setVerticallyCentered(false);
    info->setTopMargin(50);
    info->setBottomMargin(50);
    info->setLeftMargin(40);
    info->setRightMargin(0);
    info->setScalingFactor(scaling);
    return info;
}

void makeSaveJob(PrintInfo& info, const QString& path)
{
    info.dictionary().setObject(PrintInfo::PrintJobDisposition, PrintInfo::PrintSaveJob);
    info.dictionary().setObject(PrintInfo::PrintJobSavingURL, Url::fileURLWithPath(path));
}

// Pages as the file's page objects count them ("/Type /Page", not "/Pages").
int pdfPageCount(const QByteArray& pdf)
{
    // The pair matches with or without white space between its two names. Only page objects that
    // stand uncompressed in the file can be counted this way.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

RecordingPrintSpooler& recordingSpooler()
{
    // Puts a fresh spooler in the shared slot, so the job list starts empty. The returned
    // reference owns nothing: it is good only while something still holds this spooler.
    auto spooler = std::make_shared<RecordingPrintSpooler>();
    PrintSpooler::setShared(spooler);
    return *spooler;
}

class PrintOperationTest : public ::testing::Test {
protected:
    void SetUp() override { InteractionBroker::shared().resetForTesting(); }
    void TearDown() override
    {
        InteractionBroker::shared().resetForTesting();
        // The hook is global and may hold references to a test's locals, so it must not outlast
        // the test.
        FileSystem::setWriteFailureInjector(nullptr);
    }
};

TEST_F(PrintOperationTest, ATallFlippedViewSavesAsAThreePagePDFWithItsText)
{
    const QString folder = kqtest::makeTemporaryFolder();
    const QString path = folder + QStringLiteral("/Outline.pdf");
    auto info = outlinePrintInfo();
    makeSaveJob(*info, path);
    auto view = std::make_shared<TallView>(500, PageHeight * 2 + 300);
    auto operation = PrintOperation::printOperationWithView(view, info);
    operation->setShowsPrintPanel(false);
    operation->setShowsProgressPanel(false);
    operation->setJobTitle(QStringLiteral("Plans"));

    ASSERT_TRUE(operation->runOperation()) << operation->errorText().toStdString();
    const std::optional<QByteArray> pdf = FileSystem::readFile(path);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(*pdf), 3);
    EXPECT_EQ(pdf->count("/MediaBox [0 0 595.000000 842.000000]"), 3);
    // Text stays text: an embedded font, no page turned into a picture.
    EXPECT_TRUE(pdf->contains("/FontFile2") || pdf->contains("/FontFile"));
    EXPECT_FALSE(pdf->contains("/Subtype /Image"));
    EXPECT_EQ(InteractionBroker::shared().countOf(InteractionKind::PrintPanel), 0);
    // Nothing but the PDF is left in the folder.
    EXPECT_EQ(FileSystem::contentsOfDirectory(folder), QStringList{QStringLiteral("Outline.pdf")});
}

TEST_F(PrintOperationTest, PagesAreSlicesOfTheImageableHeightAtTheScaling)
{
    struct Case {
        const char* name;
        double scaling;
        double width;
        double height;
        bool flipped;
        std::vector<Rect> pages;
    };
    // Scaling divides: at 75 % a page also takes 555 / 0.75 = 740 points across, so the 600 wide
    // view stays in one column. The third slice is the 21.33 points left of 2000.
    const double scaled = PageHeight / 0.75;  // 989.33…
    // The cases cover the edges of the cut: a height of exactly 742 must not add an empty second
    // page, 1000 unflipped starts at 1000 - 742 = 258, 700 across leaves 145 for a second column,
    // and an empty view still gives one empty page.
    const Case cases[] = {
        {"flipped, full scale", 1.0, 500, 1600, true,
         {Rect(0, 0, 500, 742), Rect(0, 742, 500, 742), Rect(0, 1484, 500, 116)}},
        {"exactly one page", 1.0, 500, 742, true, {Rect(0, 0, 500, 742)}},
        {"flipped at 75 %", 0.75, 600, 2000, true,
         {Rect(0, 0, 600, scaled), Rect(0, scaled, 600, scaled), Rect(0, 2 * scaled, 600, 2000 - 2 * scaled)}},
        // Unflipped views are cut from their top (the largest y) down.
        {"unflipped", 1.0, 500, 1000, false, {Rect(0, 258, 500, 742), Rect(0, 0, 500, 258)}},
        // Wider than the page: a second column, printed after the first in each row.
        {"two columns", 1.0, 700, 800, true,
         {Rect(0, 0, 555, 742), Rect(555, 0, 145, 742), Rect(0, 742, 555, 58), Rect(555, 742, 145, 58)}},
        {"empty view", 1.0, 0, 0, true, {Rect(0, 0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<TallView>(c.width, c.height, c.flipped);
        const std::vector<Rect> pages = PrintOperation::printOperationWithView(view, outlinePrintInfo(c.scaling))->pageRects();
        // A wrong count ends the whole test here, since the loop below uses the actual pages'
        // index on the expected ones.
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NEAR(pages[i].origin.x, c.pages[i].origin.x, 1e-6) << i;
            EXPECT_NEAR(pages[i].origin.y, c.pages[i].origin.y, 1e-6) << i;
            EXPECT_NEAR(pages[i].width(), c.pages[i].width(), 1e-6) << i;
            EXPECT_NEAR(pages[i].height(), c.pages[i].height(), 1e-6) << i;
        }
    }
}

TEST_F(PrintOperationTest, TheViewMayPullAPageBottomUpButNotPastTheLimit)
{
    auto view = std::make_shared<TallView>(500, 1600);
    auto operation = PrintOperation::printOperationWithView(view, outlinePrintInfo());
    view->pullsBottomTo = 700;  // above the proposed 742, within the 20 % allowed
    // pageRects asks the view again on each call, which lets one operation serve all four answers
    // in this test. Only the first page and the start of the second are pinned, as the view
    // answers 700 for later pages too.
    std::vector<Rect> pages = operation->pageRects();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0], Rect(0, 0, 500, 700));
    EXPECT_EQ(pages[1].origin.y, 700);
    EXPECT_GT(view->adjustCalls, 0);

    // Asking for more than the limit gives the limit (80 % of the page), and a
    // bottom below the proposal keeps the proposal.
    view->pullsBottomTo = 10;
    EXPECT_NEAR(operation->pageRects()[0].height(), PageHeight * 0.8, 1e-9);
    view->pullsBottomTo = 5000;
    EXPECT_EQ(operation->pageRects()[0].height(), PageHeight);
    // NaN compares false with any number, so a simple range check can let it through; it has to
    // count as no wish at all.
    view->pullsBottomTo = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(operation->pageRects()[0].height(), PageHeight);
}

TEST_F(PrintOperationTest, AViewThatKnowsItsPagesGetsThemAsItSays)
{
    auto view = std::make_shared<TallView>(500, 1600);
    // The second page is 1300 points tall, well over the 742 that fit, and is still taken as
    // given. Automatic cutting would have made three pages of the 1600 points.
    view->ownPages = {Rect(0, 0, 500, 300), Rect(0, 300, 500, 1300)};
    auto& spooler = recordingSpooler();
    auto operation = PrintOperation::printOperationWithView(view, outlinePrintInfo());
    operation->setShowsPrintPanel(false);
    EXPECT_EQ(operation->pageRects(), view->ownPages);
    ASSERT_TRUE(operation->runOperation());
    ASSERT_EQ(spooler.jobs().size(), 1u);
    EXPECT_EQ(spooler.jobs()[0].pages.size(), 2u);
}

TEST_F(PrintOperationTest, APrinterJobHandsEachPageToTheSpoolerAtTheMargins)
{
    auto& spooler = recordingSpooler();
    auto view = std::make_shared<TallView>(500, 1600);
    auto operation = PrintOperation::printOperationWithView(view, outlinePrintInfo(0.5));
    operation->setShowsPrintPanel(false);
    operation->setJobTitle(QStringLiteral("Plans"));
    ASSERT_TRUE(operation->runOperation());

    ASSERT_EQ(spooler.jobs().size(), 1u);
    const auto& job = spooler.jobs()[0];
    EXPECT_EQ(job.title, QStringLiteral("Plans"));
    EXPECT_EQ(job.paperSize, PrintInfo::A4PaperSize);
    // At 50 % a page holds 1484 points of the view: two pages.
    ASSERT_EQ(job.pages.size(), 2u);
    std::vector<QString> secondPage;
    for (const PaintOperation& op : job.pages[1]) {
        if (op.kind == PaintOperation::Kind::Text)
            secondPage.push_back(op.text);
    }
    // Band 14 starts at 1400, inside the first page; page two begins at 1484
    // with band 14's remainder and band 15.
    ASSERT_FALSE(secondPage.empty());
    EXPECT_EQ(secondPage.back(), QStringLiteral("Band 15"));
    // Band 15 (view y 1500) lands 16 view points below the page top: 8 paper
    // points under the top margin, 40 in from the left.
    const PaintOperation* band15 = nullptr;
    for (const PaintOperation& op : job.pages[1]) {
        // userBounds is in view points and canvasBounds in paper points, so the square is found by
        // where the view drew it and judged by where it landed. The exact comparison works because
        // 15 * 100.0 has no rounding. At half scale its 20 points become 10.
        if (op.kind == PaintOperation::Kind::FillPath && op.userBounds().origin.y == 1500)
            band15 = &op;
    }
    ASSERT_NE(band15, nullptr);
    EXPECT_NEAR(band15->canvasBounds().origin.x, 40, 1e-9);
    EXPECT_NEAR(band15->canvasBounds().origin.y, 50 + 8, 1e-9);
    EXPECT_NEAR(band15->canvasBounds().width(), 10, 1e-9);
}

TEST_F(PrintOperationTest, ConfirmingThePrintPanelTurnsAnEarlierPDFExportBackIntoAPrinterJob)
{
    // A PDF export left the shared settings on "save" into its file.
    const QString folder = kqtest::makeTemporaryFolder();
    const QString oldExport = kqtest::writeFile(folder, QStringLiteral("Export.pdf"), "old export");
    auto info = outlinePrintInfo();
    makeSaveJob(*info, oldExport);
    auto& spooler = recordingSpooler();

    InteractionBroker::shared().script(InteractionAnswer::ok());
    // No settings are passed, so the operation takes the shared ones, which still say save.
    auto operation = PrintOperation::printOperationWithView(std::make_shared<TallView>(500, 800));
    operation->setJobTitle(QStringLiteral("Plans"));
    EXPECT_TRUE(operation->runOperation());

    EXPECT_EQ(InteractionBroker::shared().countOf(InteractionKind::PrintPanel), 1);
    EXPECT_EQ(InteractionBroker::shared().lastRecord()->details.value(QStringLiteral("jobTitle")), Value("Plans"));
    EXPECT_EQ(spooler.jobs().size(), 1u);
    EXPECT_EQ(FileSystem::readFile(oldExport), QByteArray("old export"));
    EXPECT_EQ(PrintInfo::sharedPrintInfo()->jobDisposition(), PrintInfo::PrintSpoolJob);
    EXPECT_FALSE(PrintInfo::sharedPrintInfo()->jobSavingURL());
}

TEST_F(PrintOperationTest, CancellingThePrintPanelPrintsNothingAndKeepsTheSettings)
{
    const QString path = kqtest::makeTemporaryFolder() + QStringLiteral("/Export.pdf");
    auto info = outlinePrintInfo();
    makeSaveJob(*info, path);
    auto& spooler = recordingSpooler();
    InteractionBroker::shared().script(InteractionAnswer::cancel());
    auto operation = PrintOperation::printOperationWithView(std::make_shared<TallView>(500, 800));
    EXPECT_FALSE(operation->runOperation());
    EXPECT_TRUE(spooler.jobs().empty());
    EXPECT_FALSE(FileSystem::fileExists(path));
    // info is the shared object; confirming the panel would have turned it into a printer job,
    // cancelling must not.
    EXPECT_EQ(info->jobDisposition(), PrintInfo::PrintSaveJob);
}

TEST_F(PrintOperationTest, AsASheetTheResultArrivesAfterThePanelHasAnswered)
{
    auto& spooler = recordingSpooler();
    InteractionBroker::shared().script(InteractionAnswer::ok());
    int calls = 0;
    bool success = false;
    {
        // The inner block drops the caller's only reference before the result arrives. The
        // callback captures calls and success by reference, so both are declared outside the
        // block.
        auto operation = PrintOperation::printOperationWithView(std::make_shared<TallView>(500, 800));
        operation->runOperationModalForWindow(nullptr, [&](PrintOperation& op, bool ok) {
            ++calls;
            success = ok;
            EXPECT_EQ(op.printInfo(), PrintInfo::sharedPrintInfo());
        });
        EXPECT_EQ(calls, 0);
    }
    // The operation outlives its caller's reference until the sheet ends.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_EQ(spooler.jobs().size(), 1u);
}

TEST_F(PrintOperationTest, AFailedPDFWriteReportsFailureAndLeavesNoFile)
{
    const QString folder = kqtest::makeTemporaryFolder();
    auto view = std::make_shared<TallView>(500, 1600);

    struct Case {
        const char* name;
        QString path;
        bool injectFailure;
        std::optional<QByteArray> before;
    };
    const Case cases[] = {
        {"disk full while writing", folder + QStringLiteral("/New.pdf"), true, std::nullopt},
        {"disk full over an older export", folder + QStringLiteral("/Old.pdf"), true, QByteArray("old export")},
        {"folder missing", folder + QStringLiteral("/missing/New.pdf"), false, std::nullopt},
        {"a folder in the way", folder + QStringLiteral("/Taken.pdf"), false, std::nullopt},
    };
    QDir().mkpath(folder + QStringLiteral("/Taken.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            kqtest::writeFile(folder, QStringLiteral("Old.pdf"), *c.before);
        // The hook fails only the write whose path is the case's own target. Each pass replaces
        // the one before, and the last is removed after the loop because it refers to the loop's
        // case.
        FileSystem::setWriteFailureInjector([&](const QString& p) { return c.injectFailure && p == c.path; });
        auto info = outlinePrintInfo();
        makeSaveJob(*info, c.path);
        auto operation = PrintOperation::printOperationWithView(view, info);
        operation->setShowsPrintPanel(false);
        EXPECT_FALSE(operation->runOperation());
        EXPECT_FALSE(operation->errorText().isEmpty());
        // A file that was there keeps its old bytes; otherwise no file may appear. The directory
        // check lets Taken.pdf pass, which exists but is a folder.
        if (c.before)
            EXPECT_EQ(FileSystem::readFile(c.path), c.before);
        else
            EXPECT_FALSE(FileSystem::fileExists(c.path) && !FileSystem::isDirectory(c.path));
    }
    FileSystem::setWriteFailureInjector(nullptr);
    // No temporary file is left behind either.
    QStringList expected{QStringLiteral("Old.pdf"), QStringLiteral("Taken.pdf")};
    // The folder called "missing" is not in the list either: a failed save does not create parent
    // folders.
    EXPECT_EQ(FileSystem::contentsOfDirectory(folder), expected);
}

TEST_F(PrintOperationTest, JobsThatCannotRunAnswerNo)
{
    auto view = std::make_shared<TallView>(500, 800);
    auto& spooler = recordingSpooler();
    struct Case {
        const char* name;
        std::function<void(PrintInfo&)> setUp;
    };
    // Top and bottom margins of 500 add up to 1000, more than the 842 of the paper. The web
    // address is a valid URL, but not one that names a file.
    const Case cases[] = {
        {"cancelled job", [](PrintInfo& i) { i.setJobDisposition(PrintInfo::PrintCancelJob); }},
        {"save job without a file", [](PrintInfo& i) { i.setJobDisposition(PrintInfo::PrintSaveJob); }},
        {"save job to a web address",
         [](PrintInfo& i) {
             i.setJobDisposition(PrintInfo::PrintSaveJob);
             i.setJobSavingURL(Url::URLWithString(QStringLiteral("https://example.org/out.pdf")));
         }},
        {"margins leave no room", [](PrintInfo& i) { i.setTopMargin(500), i.setBottomMargin(500); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = std::make_shared<PrintInfo>();
        c.setUp(*info);
        auto operation = PrintOperation::printOperationWithView(view, info);
        operation->setShowsPrintPanel(false);
        EXPECT_FALSE(operation->runOperation());
        EXPECT_FALSE(operation->errorText().isEmpty());
    }
    EXPECT_TRUE(spooler.jobs().empty());

    // A printer that refuses the job is a failure too.
    spooler.setAcceptsJobs(false);
    // Default settings describe a printer job, so this run gets as far as the spooler, which turns
    // it down.
    auto operation = PrintOperation::printOperationWithView(view, std::make_shared<PrintInfo>());
    operation->setShowsPrintPanel(false);
    EXPECT_FALSE(operation->runOperation());
}

TEST_F(PrintOperationTest, APreviewIsAPDFTheDesktopOpens)
{
    auto info = std::make_shared<PrintInfo>();
    info->setJobDisposition(PrintInfo::PrintPreviewJob);
    auto operation = PrintOperation::printOperationWithView(std::make_shared<TallView>(500, 1600), info);
    operation->setShowsPrintPanel(false);
    ASSERT_TRUE(operation->runOperation());
    const auto& requests = Workspace::sharedWorkspace().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, WorkspaceRequest::Kind::OpenFile);
    const std::optional<QByteArray> pdf = FileSystem::readFile(requests[0].urls[0].path());
    ASSERT_TRUE(pdf);
    // Default margins (90 top and bottom) leave 662 points a page: three pages.
    EXPECT_EQ(pdfPageCount(*pdf), 3);
}

TEST_F(PrintOperationTest, CentringPlacesASinglePageInTheMiddleOfThePaper)
{
    auto& spooler = recordingSpooler();
    auto info = std::make_shared<PrintInfo>();  // centred both ways by default
    auto view = std::make_shared<TallView>(100, 100);
    auto operation = PrintOperation::printOperationWithView(view, info);
    operation->setShowsPrintPanel(false);
    ASSERT_TRUE(operation->runOperation());
    // A view 100 points high has only band 0, whose square sits at the view's origin, so its place
    // on the paper is that of the view: 247.5 across and 371 down.
    const PaintOperation& square = spooler.jobs().at(0).pages.at(0).at(0);
    ASSERT_EQ(square.kind, PaintOperation::Kind::FillPath);
    // Imageable 451 × 662 at (72, 90 from the top); the 100 × 100 view sits in its middle.
    EXPECT_NEAR(square.canvasBounds().origin.x, 72 + (451 - 100) / 2.0, 1e-9);
    EXPECT_NEAR(square.canvasBounds().origin.y, 90 + (662 - 100) / 2.0, 1e-9);
}

TEST_F(PrintOperationTest, FitPaginationShrinksTheViewOntoOnePage)
{
    auto info = outlinePrintInfo();
    info->setHorizontalPagination(PrintingPaginationMode::Fit);
    info->setVerticalPagination(PrintingPaginationMode::Fit);
    auto& spooler = recordingSpooler();
    // Fitting takes the tighter side: 742 / 1484 = 0.5 in height against 555 / 500 = 1.11 in
    // width, so the whole view is scaled by 0.5.
    auto view = std::make_shared<TallView>(500, PageHeight * 2);
    auto operation = PrintOperation::printOperationWithView(view, info);
    operation->setShowsPrintPanel(false);
    ASSERT_EQ(operation->pageRects().size(), 1u);
    ASSERT_TRUE(operation->runOperation());
    // Band 0's square, 20 points in the view, is printed at half size.
    const PaintOperation& square = spooler.jobs().at(0).pages.at(0).at(0);
    EXPECT_NEAR(square.canvasBounds().width(), 10, 1e-9);
}

}  // namespace
