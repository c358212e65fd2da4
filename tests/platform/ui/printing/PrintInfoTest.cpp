/*
 * Pins how print settings behave as typed getters and setters over one dictionary. The tests write
 * through one side and read through the other, feed in malformed entries and check the defaults.
 * Several work on the process-wide shared PrintInfo, so a change made there is seen by whoever
 * fetches it next.
 */
#include "platform/ui/printing/PrintInfo.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PrintInfo, StartsOnA4AsAPrinterJob)
{
    const PrintInfo info;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(info.paperSize(), (Size{595, 842}));
    EXPECT_EQ(info.orientation(), PaperOrientation::Portrait);
    EXPECT_EQ(info.jobDisposition(), PrintInfo::PrintSpoolJob);
    EXPECT_FALSE(info.jobSavingURL());
    EXPECT_EQ(info.scalingFactor(), 1.0);
    // Side margins of 72 and top and bottom margins of 90 leave 451 by 662 points.
    EXPECT_EQ(info.imageablePageBounds(), Rect(72, 90, 595 - 144, 842 - 180));
}

TEST(PrintInfo, TheSettingsDictionaryIsThePrintInfo)
{
    // The document edits the job through the dictionary, as the PDF export does.
    auto info = PrintInfo::sharedPrintInfo();
    const Url pdf = Url::fileURLWithPath(QStringLiteral("/tmp/out.pdf"));
    info->dictionary().setObject(QStringLiteral("NSSavePath"), QStringLiteral("/tmp/old.pdf"));
    info->dictionary().removeObjectForKey(QStringLiteral("NSSavePath"));
    info->dictionary().setObject(PrintInfo::PrintJobDisposition, PrintInfo::PrintSaveJob);
    info->dictionary().setObject(PrintInfo::PrintJobSavingURL, pdf);
    EXPECT_EQ(PrintInfo::sharedPrintInfo()->jobDisposition(), PrintInfo::PrintSaveJob);
    EXPECT_EQ(PrintInfo::sharedPrintInfo()->jobSavingURL(), pdf);

    // Set up again from its own settings, the way a layout step does it.
    const PrintInfo again(info->dictionary());
    EXPECT_EQ(again.jobSavingURL(), pdf);
    // Going back to a printer job also removes the URL entry itself, as the last check shows, so
    // no file target lingers in the dictionary.
    info->resetToSpoolJob();
    EXPECT_EQ(info->jobDisposition(), PrintInfo::PrintSpoolJob);
    EXPECT_FALSE(info->jobSavingURL());
    EXPECT_FALSE(info->dictionary().contains(PrintInfo::PrintJobSavingURL));
}

TEST(PrintInfo, ADocumentsCopyIsIndependentOfTheSharedOne)
{
    auto shared = PrintInfo::sharedPrintInfo();
    shared->setTopMargin(50);
    auto copy = shared->copy();
    copy->setTopMargin(10);
    copy->setJobDisposition(PrintInfo::PrintSaveJob);
    EXPECT_EQ(shared->topMargin(), 50);
    EXPECT_EQ(shared->jobDisposition(), PrintInfo::PrintSpoolJob);
    EXPECT_EQ(copy->topMargin(), 10);
    EXPECT_NE(copy.get(), shared.get());
}

TEST(PrintInfo, LandscapeTurnsThePaper)
{
    PrintInfo info;
    info.setOrientation(PaperOrientation::Landscape);
    EXPECT_EQ(info.paperSize(), (Size{842, 595}));
    EXPECT_EQ(info.orientation(), PaperOrientation::Landscape);
    // Asking for the orientation it already has must not swap the sides again, or the paper would
    // return to 595 by 842.
    info.setOrientation(PaperOrientation::Landscape);
    EXPECT_EQ(info.paperSize(), (Size{842, 595}));
    info.setOrientation(PaperOrientation::Portrait);
    EXPECT_EQ(info.paperSize(), (Size{595, 842}));
}

TEST(PrintInfo, MalformedSettingsReadAsTheDefaults)
{
    // Settings come back from a dictionary anyone may have written into.
    PrintInfo info(Dictionary{{QStringLiteral("NSPaperSize"), QStringLiteral("A4")},
                              {QStringLiteral("NSScalingFactor"), 0.0},
                              {QStringLiteral("NSTopMargin"), -20.0},
                              {QStringLiteral("NSVerticalPagination"), 7},
                              {PrintInfo::PrintJobDisposition, QStringLiteral("NSPrintFaxJob")},
                              {PrintInfo::PrintJobSavingURL, 12}});
    EXPECT_EQ(info.paperSize(), PrintInfo::A4PaperSize);
    EXPECT_EQ(info.scalingFactor(), 1.0);
    // Not each bad value goes back to its default: -20 is clamped to 0, not to the default margin
    // of 90, while the zero scale above reads as the default 1.
    EXPECT_EQ(info.topMargin(), 0.0);
    EXPECT_EQ(info.verticalPagination(), PrintingPaginationMode::Automatic);
    EXPECT_EQ(info.jobDisposition(), PrintInfo::PrintSpoolJob);
    EXPECT_FALSE(info.jobSavingURL());

    // Margins wider than the paper leave nothing to print on, not a negative page.
    info.setLeftMargin(400);
    info.setRightMargin(400);
    // 595 - 400 - 400 is -205, which has to come out as 0.
    EXPECT_EQ(info.imageablePageBounds().width(), 0.0);
}

TEST(PrintInfo, TheSharedPrintInfoIsMadeOnceAndReplaceable)
{
    auto first = PrintInfo::sharedPrintInfo();
    EXPECT_EQ(PrintInfo::sharedPrintInfo(), first);
    auto mine = std::make_shared<PrintInfo>();
    PrintInfo::setSharedPrintInfo(mine);
    EXPECT_EQ(PrintInfo::sharedPrintInfo(), mine);
    // Setting null takes the replacement away, and the next fetch still has to give an object.
    PrintInfo::setSharedPrintInfo(nullptr);
    EXPECT_NE(PrintInfo::sharedPrintInfo(), nullptr);
}

}  // namespace
