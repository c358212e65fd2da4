#include "host/qt/QtPrinterSpool.h"
#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Painter.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

int pageObjects(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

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
    EXPECT_FALSE(pdfSpool(folder + QStringLiteral("/none.pdf"))->spoolJob(job(0, &drawn)));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/none.pdf")));
    EXPECT_FALSE(pdfSpool(folder + QStringLiteral("/missing/folder/job.pdf"))->spoolJob(job(2, &drawn)));
    EXPECT_TRUE(drawn.empty());
}

}  // namespace
