/*
 * Prints into PDF files instead of onto paper and counts the pages that come out. The first tests
 * hand a PrintJob straight to a QtPrinterSpool, one that should print and two that should be
 * refused. The last goes the whole way: a view is split into pages by a PrintOperation, the print
 * dialog is accepted through the presenter's hook, and the shared spool writes the file.
 */
#include "HostFixture.h"
#include "host/qt/QtInteractionPresenter.h"
#include "host/qt/QtPrinterSpool.h"
#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintOperation.h"
#include "tests/support/TestEnvironment.h"

#include <QPrintDialog>
#include <QTimer>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Counts page objects in the raw PDF. The lookahead keeps "/Type /Pages", the page tree node, from
// counting as a page. Latin-1 turns each byte into one character, so binary streams can't upset
// the conversion.
int pageObjects(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Builds a job that records the index of each page it draws. The vector behind drawn must outlive
// the job, which keeps the bare pointer.
PrintJob job(int pages, std::vector<int>* drawn)
{
    PrintJob j;
    j.title = QStringLiteral("Groceries");
    j.paperSize = Size{595, 842};
    j.pageCount = pages;
    j.drawPage = [drawn](int index, Painter& painter) {
        drawn->push_back(index);
        painter.setFillColor(Color::colorWithSRGBRed(0.2, 0.4, 0.6, 1));
        painter.fillRect(Rect(40, 50, 200, 20));
    };
    return j;
}

// The printer writes PDF into a file, so the pages can be counted.
std::shared_ptr<host::QtPrinterSpool> pdfSpool(const QString& path)
{
    auto spool = std::make_shared<host::QtPrinterSpool>();
    spool->printer()->setOutputFormat(QPrinter::PdfFormat);
    spool->printer()->setOutputFileName(path);
    return spool;
}

TEST(PrinterSpoolTest, EveryPageOfTheJobReachesThePrinter)
{
    const QString path = kqtest::makeTemporaryFolder(QStringLiteral("spool")) + QStringLiteral("/job.pdf");
    auto spool = pdfSpool(path);
    std::vector<int> drawn;
    ASSERT_TRUE(spool->spoolJob(job(3, &drawn)));
    // Page indexes start at 0 and each page is drawn once, in order.
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(pageObjects(pdf), 3);
    // The job's paper in points, edge to edge.
    static const QRegularExpression a4(QStringLiteral("/MediaBox \\[0 0 595(\\.0+)? 842(\\.0+)?\\]"));
    EXPECT_EQ(int(QString::fromLatin1(pdf).count(a4)), 3);
    EXPECT_EQ(spool->printer()->docName(), QStringLiteral("Groceries"));
}

TEST(PrinterSpoolTest, JobsThePrinterCannotTakeAreRefused)
{
    std::vector<int> drawn;
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("spool"));
    // A job without pages is refused before the output file is created.
    EXPECT_FALSE(pdfSpool(folder + QStringLiteral("/none.pdf"))->spoolJob(job(0, &drawn)));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/none.pdf")));
    // The folder doesn't exist, so the printer can't open its file; the job is refused before a
    // page is drawn.
    EXPECT_FALSE(pdfSpool(folder + QStringLiteral("/missing/folder/job.pdf"))->spoolJob(job(2, &drawn)));
    EXPECT_TRUE(drawn.empty());
}

// A flipped view two and a half A4 pages tall (742 points of page height
// between the margins).
class TallView : public View {
public:
    // Two and a half times 742 is 1855 points, which needs three pages, the last half full.
    TallView() : View(Rect(0, 0, 500, 742 * 2.5)) {}
    bool isFlipped() const override { return true; }
    void drawRect(Painter& painter, Rect) override
    {
        painter.setFillColor(Color::colorWithSRGBRed(0.1, 0.5, 0.2, 1));
        // Bars 100 points apart put something to draw on all three pages.
        for (double y = 0; y < bounds().height(); y += 100)
            painter.fillRect(Rect(0, y, 50, 20));
    }
};

using PrintThroughHostTest = HostFixture;

TEST_F(PrintThroughHostTest, ConfirmedPrintPanelSendsThePagesToThePrinter)
{
    // Shows that the host has installed its Qt spool as the shared one; the output is then
    // redirected on that same printer.
    auto spool = std::dynamic_pointer_cast<host::QtPrinterSpool>(PrintSpooler::shared());
    ASSERT_NE(spool, nullptr);
    const QString path = kqtest::makeTemporaryFolder(QStringLiteral("print")) + QStringLiteral("/printed.pdf");
    spool->printer()->setOutputFormat(QPrinter::PdfFormat);
    spool->printer()->setOutputFileName(path);
    auto info = PrintInfo::sharedPrintInfo();
    // The paper height of 842 less two margins of 50 leaves 742 points. Across, 595 less 40 leaves
    // 555, so the 500-point view isn't split sideways.
    info->setPaperSize(Size{595, 842});
    info->setTopMargin(50);
    info->setBottomMargin(50);
    info->setLeftMargin(40);
    info->setRightMargin(0);
    info->setScalingFactor(1.0);
    int panels = 0;
    host::QtInteractionPresenter::setDialogShownHook([&panels](QDialog* dialog) {
        if (qobject_cast<QPrintDialog*>(dialog))
            ++panels;
        // Queued so that the hook returns before the dialog is accepted.
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    auto operation = PrintOperation::printOperationWithView(std::make_shared<TallView>(), info);
    operation->setShowsProgressPanel(false);
    operation->setJobTitle(QStringLiteral("Plans"));
    const bool printed = operation->runOperation();
    // The hook refers to the local panels, so it is cleared before an assertion below can leave
    // the test.
    host::QtInteractionPresenter::setDialogShownHook(nullptr);

    ASSERT_TRUE(printed) << operation->errorText().toStdString();
    EXPECT_EQ(panels, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(pageObjects(file.readAll()), 3);
}

}  // namespace
