/*
 * Checks the small page that stands for a document: its width and centring, the stack of title,
 * lines and image placeholders, and its accessibility label. Views are built from a bare frame,
 * with no window, and read back through their frames and strings. The order of calls matters: a
 * title has to come before the first line, and an added line or image lowers the place of the next
 * one.
 */
#include "platform/core/base/Log.h"
#include "platform/core/text/Color.h"
#include "platform/ui/controls/TextField.h"
#include "shell/home/KQMiniatureDocumentView.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

// A frame's vertical span, bottom to top, as the page reads.
std::pair<double, double> spanOf(const std::shared_ptr<platform::View>& view)
{
    // Coordinates grow upwards, so origin.y is the bottom edge and a later line has smaller
    // numbers than an earlier one.
    return {view->frame().origin.y, view->frame().maxY()};
}

TEST(KQMiniatureDocumentViewTest, ThePageIsEightTenthsOfTheHeightWideAndCentred)
{
    struct Case {
        double width, height, docWidth, docPosX;
    };
    // docWidth is 0.8 times the height in whole points: 0.8 * 122 = 97.6 gives 98. docPosX is half
    // the leftover width, with a half going up, plus 0.5: (110 - 98) / 2 = 6 gives 6.5, and (81 -
    // 80) / 2 = 0.5 becomes 1 and gives 1.5.
    const Case cases[] = {
        {100, 125, 100, 0.5},
        {120, 100, 80, 20.5},
        {110, 122, 98, 6.5},
        {81, 100, 80, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        auto page_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, c.width, c.height));
    auto& page = *page_;
        EXPECT_EQ(page.docWidth(), c.docWidth);
        EXPECT_EQ(page.docPosX(), c.docPosX);
        EXPECT_EQ(page.posY(), c.height - 2);
        auto dashed_ = std::make_shared<KQMiniatureTemplateDocView>(Rect(0, 0, c.width, c.height));
    auto& dashed = *dashed_;
        EXPECT_EQ(dashed.docPosX(), c.docPosX + 0.5) << "its border is two points wide";
        EXPECT_EQ(dashed.alphaValue(), 0.5);
    }
}

TEST(KQMiniatureDocumentViewTest, TitleAndLinesStackDownThePageUntilItIsFull)
{
    auto page_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 100, 100));
    auto& page = *page_;
    page.setTitle("Plan");
    EXPECT_EQ(spanOf(page.titleLabel()), std::pair(87.0, 98.0));
    for (int i = 0; i < 12; ++i)
        page.addItemAtLevel(0, QStringLiteral("Line %1").arg(i), std::nullopt);
    const auto& lines = page.itemLabels();
    // Lines are 9 points high and 10 apart, so their bottoms run from 80 down to 10 for the
    // eighth. A ninth would have its top at 9, so the remaining calls add nothing.
    ASSERT_EQ(lines.size(), 8u) << "lines stop once the next would start at 10 points or lower";
    EXPECT_EQ(spanOf(lines[0]), std::pair(80.0, 89.0));
    EXPECT_EQ(spanOf(lines[1]), std::pair(70.0, 79.0));
    EXPECT_EQ(spanOf(lines[5]), std::pair(30.0, 39.0));
    EXPECT_EQ(lines[0]->frame().origin.x, 13.0) << "the page at 10.5, rounded up, plus the margin";
    EXPECT_EQ(lines[0]->frame().size.width, page.docWidth() - 5);
    EXPECT_FALSE(page.canAccecptMoreItems());

    // Lines are placed when they are added, so a later title is refused: the old text stays and
    // the log gets a message.
    page.setTitle("Too late");
    EXPECT_EQ(page.titleLabel()->stringValue(), "Plan");
    EXPECT_TRUE(platform::LogCapture::contains("setTitle: has to be called before adding items!"));

    auto untitled_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 100, 100));
    auto& untitled = *untitled_;
    untitled.addItemAtLevel(0, "First", std::nullopt);
    EXPECT_EQ(spanOf(untitled.itemLabels()[0]), std::pair(88.0, 97.0));
}

TEST(KQMiniatureDocumentViewTest, LinesCarryTheirLevelsBulletAndCategoryColour)
{
    struct Case {
        unsigned level;
        QString expected;
    };
    // Deeper levels take three spaces per level before their bullet, so level 7 has 3 * 7 = 21.
    const Case cases[] = {
        {0, "- Plan"},
        {1, QString::fromUtf8("   \u2043 Plan")},
        {2, QString::fromUtf8("      \u2022 Plan")},
        {3, QString::fromUtf8("         \u25E6 Plan")},
        {7, QString(21, ' ') + QString::fromUtf8("\u30FB Plan")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQMiniatureDocumentView::labelStringForLevel(c.level, "Plan"), c.expected) << c.level;

    auto page_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 100, 125));
    auto& page = *page_;
    const auto red = platform::Color::colorWithDeviceRed(1, 0, 0, 1);
    page.addItemAtLevel(0, "White", std::nullopt);
    page.addItemAtLevel(1, "Red", red);
    EXPECT_EQ(page.itemLabels()[0]->backgroundColor(), platform::Color::whiteColor());
    EXPECT_EQ(page.itemLabels()[1]->backgroundColor(), red);
    EXPECT_TRUE(page.itemLabels()[1]->drawsBackground());
}

TEST(KQMiniatureDocumentViewTest, ImagePlaceholdersIndentByLevelAndStepDownSixteenPoints)
{
    auto page_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 110, 122));
    auto& page = *page_;
    page.addItemAtLevel(1, "With images", std::nullopt);
    page.addImagePlaceholder();
    page.addImagePlaceholder();
    const auto& views = page.subviews();
    ASSERT_EQ(views.size(), 3u);
    const double line = views[0]->frame().origin.y;
    // A placeholder is 15 points high, so a step of 16 leaves one point free between two of them.
    EXPECT_EQ(views[1]->frame(), Rect(7 + 13, line - 16, 25, 15)) << "docPosX rounded up + 13";
    EXPECT_EQ(views[2]->frame().origin.y, views[1]->frame().origin.y - 16);

    // Deep levels stop at the page's right edge.
    auto narrow_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 40, 40));
    auto& narrow = *narrow_;
    narrow.addItemAtLevel(9, "Deep", std::nullopt);
    narrow.addImagePlaceholder();
    // The page is 0.8 * 40 = 32 wide, so the 25-point image is held at 32 - 25 = 7.
    EXPECT_EQ(narrow.subviews().back()->frame().origin.x, narrow.docWidth() - 25);
}

TEST(KQMiniatureDocumentViewTest, TheAccessibilityLabelNamesTheTitleElseTheFirstLine)
{
    auto empty_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 100, 125));
    auto& empty = *empty_;
    EXPECT_EQ(empty.accessibilityLabel(), "Document ");
    auto lines_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 100, 125));
    auto& lines = *lines_;
    lines.addItemAtLevel(0, "Milk", std::nullopt);
    // The line's label is used with its bullet, hence the hyphen before Milk.
    EXPECT_EQ(lines.accessibilityLabel(), "Document - Milk");
    auto titled_ = std::make_shared<KQMiniatureDocumentView>(Rect(0, 0, 100, 125));
    auto& titled = *titled_;
    titled.setTitle("Groceries");
    titled.addItemAtLevel(0, "Milk", std::nullopt);
    EXPECT_EQ(titled.accessibilityLabel(), "Document Groceries");
}

}  // namespace
