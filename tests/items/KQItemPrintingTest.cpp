/*
 * Lays out items for printing and checks the frames, pictures, colours and subviews that come out.
 * A test sets up an item, calls redrawPrintingViewForWidth_includeImages() and then reads the
 * printing views the item holds; a later change shows in them after another such call. Zoom and
 * categories come from the fake editor, which the fixture shares with its attached items. The
 * block isn't flipped, so y grows upwards and places measured from the top are subtracted from its
 * height. The last test paints the block and compares the drawing with those frames.
 */
#include "FakeItemEditor.h"
#include "TestImageData.h"
#include "documents/printing/KQPrintingItemView.h"
#include "foundation/KQAttributedStringHelper.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQNotesTextView.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/text/TextView.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

using platform::AttributedString;
using platform::Color;
using platform::Font;
using platform::Rect;
using platform::Size;

namespace {

// The row's measures as its interface file gives them: text view at x 44 in a
// 600 x 30 row with 24-point text (3 above and below, 36 right of it), the
// indicator at x 20 with 7 above it; levels are 25 points deep.
constexpr float TextIndent = 44;
constexpr float IndicatorIndent = 20;
constexpr float SpaceRight = 36;
constexpr float SpaceTop = 3;
constexpr float IndicatorSpaceTop = 7;
constexpr float FrameSpace = 3;
constexpr float NoteSpace = 3;
constexpr float LevelDepth = 25;

// An image as attached, in pixels with its own scale, and the size in points it should have on
// paper after zoom and clamping. The size stays empty where images are left out, as it is not read
// then.
struct PrintedImage {
    int pixelsWide;
    int pixelsHigh;
    float scale;
    Size printed;
};

class ItemPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Category ids count from zero into this list, so id 1 means "Work" and its blue is the
        // colour the category tests expect.
        editor = std::make_shared<FakeItemEditor>();
        editor->categories->categories = {{QStringLiteral("Home"), Color::redColor()},
                                          {QStringLiteral("Work"), Color::colorWithDeviceRed(0.2, 0.6, 1.0, 1.0)}};
    }

    KQItemViewControllerPtr attachedItem(const QString& text, int layer = 0)
    {
        auto made = makeAttachedItem(editor, text, layer);
        // Every level has a mark unless a case hides some.
        made->indicator()->setHiddenFromLevel(10000);
        return made;
    }

    // Expected text heights come from the same helper at the same width, so they follow the fonts
    // at hand and no height has to be written down as a number.
    static float measured(const AttributedString& text, float width)
    {
        return KQAttributedStringHelper::calcAttributedStringSize_forWidth(text, width);
    }

    static std::vector<QString> imageNames(const std::vector<std::shared_ptr<platform::ImageView>>& views)
    {
        std::vector<QString> names;
        for (const auto& view : views)
            names.push_back(view->image().name());
        return names;
    }

    std::shared_ptr<FakeItemEditor> editor;
};

TEST_F(ItemPrintingTest, BlockStacksTextNoteAndImagesFromTheTop)
{
    struct Case {
        const char* name;
        float zoom;
        int level;
        bool checked;
        bool checkboxShown;
        QString note;
        std::vector<PrintedImage> images;
        bool includeImages;
        float width;
    };
    // An image is sized as pixels times scale times zoom, then shrunk in proportion if it is wider
    // than the space from the text's x to the block's right edge. The 800 x 40 image has 544 - 44
    // = 500 points, so its height becomes 40 * 500 / 800 = 25. At zoom 1.5 the 400 x 20 image
    // would be 600 wide, gets 490, and is 20 * 490 / 400 = 24.5 high.
    const Case cases[] = {
        {"plain", 1.0f, 0, false, false, {}, {}, true, 500},
        {"zoomed", 1.5f, 0, false, false, {}, {}, true, 500},
        {"checked, checkbox shown", 1.0f, 1, true, true, {}, {}, true, 500},
        {"checked, checkbox hidden", 1.0f, 1, true, false, {}, {}, true, 500},
        {"shown checkbox, unchecked", 1.5f, 2, false, true, {}, {}, true, 500},
        {"checked and zoomed", 1.5f, 0, true, true, {}, {}, true, 500},
        {"note", 1.0f, 0, false, false, QStringLiteral("a note under the text"), {}, true, 500},
        {"note zoomed", 1.5f, 3, false, false, QStringLiteral("a note under the text"), {}, true, 500},
        // At level 0, zoom 1 and width 544 the images have 500 points.
        {"wide image clamped, narrow kept",
         1.0f, 0, false, false, {},
         {{800, 40, 1.0f, {500, 25}}, {300, 20, 1.0f, {300, 20}}}, true, 544},
        {"scaled image clamped", 1.0f, 0, false, false, {}, {{300, 20, 2.0f, {500, 500.0 * 20 / 300}}}, true, 544},
        {"half scale", 1.0f, 0, false, false, {}, {{300, 20, 0.5f, {150, 10}}}, true, 544},
        // Zoom 1.5 moves the images 10 points right: 490 points remain.
        {"zoomed image", 1.5f, 0, false, false, {}, {{300, 20, 1.0f, {450, 30}}}, true, 544},
        {"zoomed image clamped", 1.5f, 0, false, false, {}, {{400, 20, 1.0f, {490, 24.5}}}, true, 544},
        {"note and images",
         1.0f, 1, false, false, QStringLiteral("note"),
         {{100, 50, 1.0f, {100, 50}}, {60, 30, 1.0f, {60, 30}}}, true, 544},
        {"images excluded", 1.0f, 0, false, false, QStringLiteral("note"), {{100, 50, 1.0f, {}}}, false, 544},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->zoom = c.zoom;
        editor->checkboxes = c.checkboxShown;
        auto item = attachedItem(QStringLiteral("Printed item text"), c.level);
        item->showCheckbox(c.checkboxShown);
        item->setIsChecked(c.checked);
        if (!c.note.isEmpty())
            item->setNote(c.note);
        for (const PrintedImage& image : c.images)
            ASSERT_TRUE(item->attachImageData_withType_scaling_atPosition_reuseImageView(
                pngImageData(image.pixelsWide, image.pixelsHigh), QStringLiteral("png"), image.scale, std::nullopt,
                nullptr));

        item->redrawPrintingViewForWidth_includeImages(c.width, c.includeImages);

        const double z = c.zoom;
        // Level and zoom both move the text right, but only the level narrows it. At level 3 and
        // zoom 1.5 with width 500, x0 is 75 + 44 = 119, x is 119 + 30 - 20 = 129, and the text is
        // 500 - 119 - 36 = 345 wide.
        const float x0 = float(c.level) * LevelDepth + TextIndent;
        const float textWidth = c.width - x0 - SpaceRight;
        const float x = float(x0 + 20 * z - 20);
        auto text = item->printingTextView();
        // The mark needs both conditions: a checked item whose checkbox is not shown prints its
        // bare text, and so does an unchecked one that shows its checkbox.
        const bool markPrinted = c.checked && c.checkboxShown;
        EXPECT_EQ(text->string(), markPrinted ? QStringLiteral("Printed item text  \u2714")
                                              : QStringLiteral("Printed item text"));
        const AttributedString printed = text->attributedString();
        // Looks at the first and the last character because the check mark is appended at the end
        // and must have the zoomed font size and the black colour too.
        for (qint64 at : {qint64(0), printed.length() - 1}) {
            EXPECT_FLOAT_EQ(printed.attributeAtIndex(platform::NSFontAttributeName, at).as<Font>()->pointSize(),
                            float(14 * z));
            EXPECT_EQ(*printed.attributeAtIndex(platform::NSForegroundColorAttributeName, at).as<Color>(),
                      Color::blackColor());
        }
        EXPECT_FALSE(text->drawsBackground());

        const float textHeight = measured(printed, textWidth);
        EXPECT_EQ(text->frame().size, Size(textWidth, textHeight));
        float noteHeight = 0;
        // The height is summed from the top down. The first 3 points are not zoomed, while the
        // gaps after them are. For "note and images" at zoom 1 with text height t and note height
        // n this gives 3 + t + 3 + n + 5 + (50 + 5) + (30 + 5) + 3 = t + n + 104.
        float expectedHeight = SpaceTop + textHeight;
        if (!c.note.isEmpty()) {
            noteHeight = measured(item->getAttributedNoteStringWithZoom(), textWidth);
            expectedHeight = float(expectedHeight + NoteSpace * z) + noteHeight;
            EXPECT_EQ(item->printingNotesTextView()->frame().size, Size(textWidth, noteHeight));
            EXPECT_EQ(item->printingNotesTextView()->superview(), item->printingItemView());
        }
        // The first gap of 5 points is added whenever images are asked for, even if the item has
        // none. "plain" is therefore 3 + 5 + 3 = 11 points taller than its text, and "zoomed" is 3
        // + 7.5 + 4.5 = 15.
        if (c.includeImages) {
            expectedHeight = float(expectedHeight + 5 * z);
            for (const PrintedImage& image : c.images)
                expectedHeight = float(float(expectedHeight + image.printed.height) + 5 * z);
        }
        expectedHeight = float(expectedHeight + FrameSpace * z);

        auto block = item->printingItemView();
        EXPECT_FALSE(block->isFlipped());
        EXPECT_NEAR(block->frame().height(), expectedHeight, 1e-4);
        EXPECT_EQ(block->frame().width(), c.width);
        // Narrowed to float before the frames are worked out from it. The mark, text and note
        // origins are compared exactly, so where a value is rounded matters here.
        const float height = float(block->frame().height());

        const float markSide = float(9 * z);
        // The mark hangs 7 + 5 points below the top and its side grows with the zoom, from 9 to
        // 13.5 at 1.5. Its x depends on the level alone: 28 at level 0, 53 at level 1.
        EXPECT_EQ(item->printingIndicator()->frame(),
                  Rect(float(c.level) * LevelDepth + IndicatorIndent + 8, height - IndicatorSpaceTop - markSide - 5,
                       markSide, markSide));
        // Zoom lifts the text by 6 * z - 6 points, which is nothing at zoom 1 and 3 points at 1.5.
        const float textY = float(height - SpaceTop - textHeight + (6 * z - 6));
        EXPECT_EQ(text->frame().origin, platform::Point(x, textY));
        // The note's top is 3 + 4 = 7 points under the text's bottom edge at any zoom. Without a
        // note its height is 0 and noteY is simply textY - 7, which the images still hang from.
        const float noteY = textY - NoteSpace - noteHeight - 4;
        if (!c.note.isEmpty()) {
            EXPECT_EQ(item->printingNotesTextView()->frame().origin, platform::Point(x, noteY));
        }

        const auto& views = item->printImageViews();
        // Has to stop the test on a mismatch, since the loop below uses the index of a view to
        // read c.images.
        ASSERT_EQ(views.size(), c.includeImages ? c.images.size() : 0u);
        // Distance from noteY down to the bottom edge of the current image. For "note and images"
        // the 50-point image ends 5 + 50 = 55 below noteY and the 30-point one 55 + 5 + 30 = 90
        // below.
        float hanging = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(i);
            hanging = float(hanging + 5 * z + c.images[i].printed.height);
            EXPECT_NEAR(views[i]->frame().origin.x, x, 1e-4);
            EXPECT_NEAR(views[i]->frame().origin.y, noteY - hanging, 1e-3);
            EXPECT_NEAR(views[i]->frame().width(), c.images[i].printed.width, 1e-3);
            EXPECT_NEAR(views[i]->frame().height(), c.images[i].printed.height, 1e-3);
            EXPECT_EQ(views[i]->superview(), block);
            EXPECT_EQ(views[i]->imageScaling(), platform::ImageScaling::ProportionallyUpOrDown);
        }
    }
}

TEST_F(ItemPrintingTest, EmptyUncheckedItemTakesTheHeightOfItsTextViewOnScreen)
{
    auto item = attachedItem(QString());
    // With no text there is nothing to measure, so the printed height is taken from this view. 31
    // is set by hand to be recognisable in the result.
    item->textView()->setFrameSize(Size(520, 31));
    item->redrawPrintingViewForWidth_includeImages(500, true);
    EXPECT_EQ(item->printingTextView()->frame().height(), 31);
    // 3 + 31 + 5 + 3 = 42 points; the 5 is the gap for images, which are asked for though there
    // are none.
    EXPECT_FLOAT_EQ(item->printingItemView()->frame().height(), SpaceTop + 31 + 5 + FrameSpace);

    // The check mark alone is text to measure.
    editor->checkboxes = true;
    item->showCheckbox(true);
    item->setIsChecked(true);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    // The two spaces before the mark stay even when no text precedes them. The string is no longer
    // empty, so the height is measured at 500 - 44 - 36 = 420 points and the 31 of the screen view
    // no longer counts.
    EXPECT_EQ(item->printingTextView()->string(), QStringLiteral("  \u2714"));
    EXPECT_FLOAT_EQ(item->printingTextView()->frame().height(),
                    measured(item->printingTextView()->attributedString(), 500 - TextIndent - SpaceRight));
}

TEST_F(ItemPrintingTest, ZoomTwoMovesTheTextAndGrowsTheMark)
{
    auto item = attachedItem(QStringLiteral("text"));
    item->redrawPrintingViewForWidth_includeImages(500, false);
    const Rect atOne = item->printingTextView()->frame();
    const float heightAtOne = float(item->printingItemView()->frame().height());
    EXPECT_EQ(atOne.origin.x, TextIndent);
    EXPECT_EQ(item->printingIndicator()->frame().size, Size(9, 9));

    // The item is not told about the new zoom: the next print reads it from the editor and lays
    // out the same views again.
    editor->zoom = 2;
    item->redrawPrintingViewForWidth_includeImages(500, false);
    const Rect atTwo = item->printingTextView()->frame();
    const float heightAtTwo = float(item->printingItemView()->frame().height());
    // x is 44 + 20 * 2 - 20 = 64, the same rule as in the stacking test, and the mark's side is 9
    // * 2 = 18.
    EXPECT_EQ(atTwo.origin.x, TextIndent + 20);
    EXPECT_EQ(item->printingIndicator()->frame().size, Size(18, 18));
    // The text's top edge sits 6 points higher in the taller block.
    EXPECT_FLOAT_EQ(float(heightAtTwo - (atTwo.origin.y + atTwo.height())) + 6,
                    float(heightAtOne - (atOne.origin.y + atOne.height())));
}

TEST_F(ItemPrintingTest, ItemWithoutEditorPrintsAtZoomOne)
{
    // This editor is never given to the item. If its zoom were used after all, the text would
    // start at 64 and the mark would be 18 points wide.
    editor->zoom = 2;
    auto item = KQItemViewController::make();
    item->view();
    item->setItemString(QStringLiteral("loose"));
    item->redrawPrintingViewForWidth_includeImages(500, true);
    EXPECT_EQ(item->printingTextView()->frame().origin.x, TextIndent);
    EXPECT_EQ(item->printingIndicator()->frame().size, Size(9, 9));
    // Categories are looked up through the editor, so an item without one has no colour to print.
    EXPECT_FALSE(item->printingItemView()->categoryColor());
}

TEST_F(ItemPrintingTest, LevelMarkPictureAndHiding)
{
    struct Case {
        int level;
        long hiddenFromLevel;
        const char* mark;
        bool hidden;
    };
    // The picture's number is the level, capped at 4, so level 7 prints "4_print". A mark is
    // hidden once the level is equal to or above the limit: with limit 3, level 2 shows and level
    // 3 does not. A hidden mark still gets its picture.
    const Case cases[] = {
        {0, 10000, "0_print", false}, {1, 10000, "1_print", false}, {3, 10000, "3_print", false},
        {4, 10000, "4_print", false}, {7, 10000, "4_print", false}, {2, 3, "2_print", false},
        {3, 3, "3_print", true},      {7, 3, "4_print", true},      {0, 0, "0_print", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.hiddenFromLevel);
        auto item = attachedItem(QStringLiteral("text"), c.level);
        item->indicator()->setHiddenFromLevel(c.hiddenFromLevel);
        item->redrawPrintingViewForWidth_includeImages(500, true);
        auto mark = item->printingIndicator();
        EXPECT_EQ(mark->image().name(), QString::fromLatin1(c.mark));
        // The name alone doesn't show that a picture was loaded; a width above zero does.
        EXPECT_GT(mark->image().size().width, 0) << "the project ships the mark";
        EXPECT_EQ(mark->imageScaling(), platform::ImageScaling::ProportionallyUpOrDown);
        EXPECT_EQ(mark->isHidden(), c.hidden);
        EXPECT_EQ(mark->superview(), item->printingItemView());
    }

    // A mark hidden by one print comes back when the level no longer hides it.
    auto item = attachedItem(QStringLiteral("text"), 3);
    item->indicator()->setHiddenFromLevel(3);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    item->indicator()->setHiddenFromLevel(10000);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    EXPECT_FALSE(item->printingIndicator()->isHidden());
}

TEST_F(ItemPrintingTest, CategoryColourAndShape)
{
    auto item = attachedItem(QStringLiteral("categorised"), 1);
    item->setCategoryByID(1);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    // Held over both prints. The second print lays out this same view, so the earlier colour would
    // remain on it if printing did not clear it.
    auto block = item->printingItemView();
    ASSERT_TRUE(block->categoryColor());
    EXPECT_EQ(*block->categoryColor(), Color::colorWithDeviceRed(0.2, 0.6, 1.0, 1.0));
    const Rect mark = item->printingIndicator()->frame();
    const Rect text = item->printingTextView()->frame();
    // The shape starts 6 points left of the mark and reaches 4 points past the text above and
    // below. Here the text is 500 - 69 - 36 = 395 wide, so the shape is 395 + 9 + 11 = 415 wide
    // and runs from x 47 to 462.
    EXPECT_EQ(block->categoryShapeRect(),
              Rect(mark.origin.x - 6, text.origin.y - 4, text.width() + mark.width() + 11, text.height() + 8));
    EXPECT_EQ(block->categoryShapeRect().origin.x, 1 * LevelDepth + IndicatorIndent + 8 - 6);

    // No category clears a shape an earlier print had.
    item->setCategoryByID(-1);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    EXPECT_FALSE(block->categoryColor());
}

TEST_F(ItemPrintingTest, CategoryIdPastTheCategoriesPrintsNoShape)
{
    auto item = attachedItem(QStringLiteral("stale"));
    item->setCategoryByID(1);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    ASSERT_TRUE(item->printingItemView()->categoryColor());

    // The categories shrank after the id was set.
    editor->categories->categories.resize(1);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    // With one category left only id 0 has an entry. Printing leaves out the shape for id 1 but
    // does not reset the stored id.
    EXPECT_EQ(item->getCategory(), 1);
    EXPECT_FALSE(item->printingItemView()->categoryColor());
}

TEST_F(ItemPrintingTest, SeparatorTilesCoverTheWidthOnce)
{
    struct Case {
        float width;
        size_t tiles;
        // The x where the last tile ends, counted from the block's left edge and not from the
        // first tile. Width 503 takes 81 tiles, as 80 end at 500, and so gives 20 + 81 * 6 = 506.
        // Width 20 takes none and stays at the start, 20.
        int covered;
    };
    // 6-point tiles from x 20 onwards until the width is reached.
    const Case cases[] = {{500, 80, 500}, {503, 81, 506}, {21, 1, 26}, {20, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto item = attachedItem(QStringLiteral("separated"));
        item->setDrawSeperatorLine(true);
        // The second pass expects the same count as the first, so a print has to replace the tiles
        // of the one before and not add to them.
        for (int pass = 0; pass < 2; ++pass) {
            item->redrawPrintingViewForWidth_includeImages(c.width, true);
            const auto& tiles = item->dottedLineImageViewsPrinting();
            ASSERT_EQ(tiles.size(), c.tiles) << "pass " << pass;
            EXPECT_EQ(item->dottedLineDrawnWidthPrinting(), c.covered);
            for (size_t i = 0; i < tiles.size(); ++i) {
                EXPECT_EQ(tiles[i]->frame(), Rect(20 + 6 * double(i), 1, 6, 2)) << i;
                EXPECT_EQ(tiles[i]->alphaValue(), 0.9);
                EXPECT_EQ(tiles[i]->image().name(), QStringLiteral("dottedLinePartLight_print"));
                EXPECT_EQ(tiles[i]->superview(), item->printingItemView());
            }
        }
        // Counts the tiles in the block itself. The item's own list could be right while tiles
        // from the first pass were still subviews and got painted.
        size_t inBlock = 0;
        for (const auto& view : item->printingItemView()->subviews())
            if (auto image = std::dynamic_pointer_cast<platform::ImageView>(view))
                inBlock += image->image().name() == QStringLiteral("dottedLinePartLight_print");
        EXPECT_EQ(inBlock, c.tiles) << "one row of tiles after two prints";

        item->setDrawSeperatorLine(false);
        item->redrawPrintingViewForWidth_includeImages(c.width, true);
        EXPECT_TRUE(item->dottedLineImageViewsPrinting().empty());
        // Without a line the drawn width is 0, which sets it apart from a line that has no room
        // for a tile and reports its start, 20.
        EXPECT_EQ(item->dottedLineDrawnWidthPrinting(), 0);
    }
}

TEST_F(ItemPrintingTest, TileWithoutWidthEndsTheSeparatorLine)
{
    // A broken tile picture ahead of the shipped one: it decodes to nothing,
    // which is an image without size.
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("broken-artwork"));
    // Has the same file name as the shipped picture, so a lookup that reaches this folder first
    // gets the broken one.
    kqtest::writeFile(folder, QStringLiteral("dottedLinePartLight_print.png"), QByteArray("not a picture"));
    platform::Bundle::main().addResourceDirectory(folder);
    auto item = attachedItem(QStringLiteral("separated"));
    item->setDrawSeperatorLine(true);
    // Has to run while the folder still exists. A tile of width 0 never brings the line nearer to
    // its end, so the layout must stop by itself instead of adding tiles without limit.
    item->redrawPrintingViewForWidth_includeImages(500, true);
    // The folder goes, so later lookups find the shipped picture again.
    QDir(folder).removeRecursively();

    EXPECT_TRUE(item->dottedLineImageViewsPrinting().empty());
    // The line stops at its starting x with no tile placed, and the rest of the block is laid out
    // all the same.
    EXPECT_EQ(item->dottedLineDrawnWidthPrinting(), 20);
    EXPECT_GT(item->printingItemView()->frame().height(), 0);
}

TEST_F(ItemPrintingTest, SecondLayoutReusesTheViewsAndReplacesWhatChanged)
{
    auto item = attachedItem(QStringLiteral("twice"));
    item->setNote(QStringLiteral("first note"));
    item->attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(40, 20), QStringLiteral("png"), 1.0f,
                                                                     std::nullopt, nullptr);
    item->redrawPrintingViewForWidth_includeImages(500, true);
    auto block = item->printingItemView();
    auto text = item->printingTextView();
    auto mark = item->printingIndicator();
    auto note = item->printingNotesTextView();
    ASSERT_EQ(item->printImageViews().size(), 1u);
    // Keeps the old view alive through the next print. Otherwise a new view could be given the
    // same address and the comparison below would mean nothing.
    auto firstImage = item->printImageViews().front();

    item->redrawPrintingViewForWidth_includeImages(500, true);
    EXPECT_EQ(item->printingItemView(), block);
    EXPECT_EQ(item->printingTextView(), text);
    EXPECT_EQ(item->printingIndicator(), mark);
    EXPECT_EQ(item->printingNotesTextView(), note);
    ASSERT_EQ(item->printImageViews().size(), 1u);
    // Image views are made anew by each print, unlike the text, mark and note views, which are
    // kept. The old one must also leave the block, or both would be painted.
    EXPECT_NE(item->printImageViews().front(), firstImage);
    EXPECT_FALSE(firstImage->superview()) << "the earlier image view left the block";
    EXPECT_EQ(block->subviews().size(), 4u) << "text, mark, note, one image";

    // Printing without images leaves none behind.
    item->redrawPrintingViewForWidth_includeImages(500, false);
    EXPECT_TRUE(item->printImageViews().empty());
    // Text, mark and note remain.
    EXPECT_EQ(block->subviews().size(), 3u);

    // A note removed and added again between prints is printed again.
    item->removeNote();
    item->redrawPrintingViewForWidth_includeImages(500, false);
    // Removing the note takes its view out of the block at the next print, but the item keeps the
    // view: the same one comes back below with the new text.
    EXPECT_FALSE(note->superview());
    EXPECT_EQ(block->subviews().size(), 2u);
    item->setNote(QStringLiteral("second note"));
    item->redrawPrintingViewForWidth_includeImages(500, false);
    EXPECT_EQ(item->printingNotesTextView(), note);
    EXPECT_EQ(note->superview(), block);
    EXPECT_EQ(note->string(), QStringLiteral("second note"));
}

TEST_F(ItemPrintingTest, HighContrastNotesPrintInBlack)
{
    for (bool highContrast : {false, true}) {
        SCOPED_TRACE(highContrast);
        // Set before the item and its note are made, and each pass makes a new item, so no colour
        // is carried over from the pass before.
        editor->highContrastNotes = highContrast;
        auto item = attachedItem(QStringLiteral("text"));
        item->setNote(QStringLiteral("note"));
        item->redrawPrintingViewForWidth_includeImages(500, true);
        const AttributedString note = item->printingNotesTextView()->attributedString();
        EXPECT_EQ(*note.attributeAtIndex(platform::NSForegroundColorAttributeName, 0).as<Color>(),
                  highContrast ? Color::blackColor() : Color::windowFrameColor());
        EXPECT_FALSE(item->printingNotesTextView()->drawsBackground());
    }
}

// The block as the page shows it: shape first, then the mark and the text
// where their frames say.
TEST_F(ItemPrintingTest, BlockPaintsTheShapeBehindMarkAndText)
{
    auto item = attachedItem(QStringLiteral("Painted block"), 1);
    item->setCategoryByID(1);
    item->redrawPrintingViewForWidth_includeImages(400, false);
    auto block = item->printingItemView();
    const double height = block->frame().height();
    const Rect shape = block->categoryShapeRect();
    const Rect textFrame = item->printingTextView()->frame();
    const Rect markFrame = item->printingIndicator()->frame();

    // Notes each drawing operation in order, so order, geometry and colour can be checked without
    // looking at pixels.
    platform::RecordingPainter recording(block->frame().size, false);
    block->displayRectIgnoringOpacity(block->bounds(), recording);
    const auto& ops = recording.operations();
    ASSERT_FALSE(ops.empty());
    // The shape has to be the first operation, since whatever is painted later covers what is
    // already there.
    EXPECT_EQ(ops.front().kind, platform::PaintOperation::Kind::FillPath) << recording.dump().toStdString();
    EXPECT_EQ(ops.front().path.shapeKind(), platform::BezierPath::ShapeKind::RoundedRect);
    EXPECT_EQ(ops.front().path.shapeRect(), shape);
    EXPECT_EQ(ops.front().path.xRadius(), 4);
    EXPECT_EQ(ops.front().color(), Color::colorWithDeviceRed(0.2, 0.6, 1.0, 1.0));
    const auto texts = recording.operationsOfKind(platform::PaintOperation::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Painted block"));
    const Rect textOnCanvas = texts[0].canvasBounds();
    EXPECT_GE(textOnCanvas.minX(), textFrame.minX());
    // Canvas y runs down from the top while frames run up from the bottom, so a frame's top edge
    // lies at height - maxY on the canvas.
    EXPECT_NEAR(textOnCanvas.minY(), height - textFrame.maxY(), 1e-6) << "the text starts at its frame's top";
    const auto images = recording.operationsOfKind(platform::PaintOperation::Kind::Image);
    // The print leaves out images and the item has no separator line, so the level mark is the one
    // picture expected.
    ASSERT_EQ(images.size(), 1u);
    const Rect markOnCanvas = images[0].canvasBounds();
    EXPECT_NEAR(markOnCanvas.minX(), markFrame.minX(), 1e-6);
    EXPECT_NEAR(markOnCanvas.minY(), height - markFrame.maxY(), 1e-6);
    EXPECT_NEAR(markOnCanvas.width(), 9, 1e-6);

    // The same block on a bitmap, kept under the build tree to look at.
    const int w = int(block->frame().width());
    // Rounded up so that a fraction of a point at the bottom still has pixels. The canvas has two
    // pixels for each point, matching the 2.0 given to the painter.
    const int h = int(std::ceil(height));
    QImage canvas(w * 2, h * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        // Lives in a block of its own so that it is gone before the canvas is saved and read.
        platform::QtPainter painter(&canvas, block->frame().size, false, 2.0);
        block->displayRectIgnoringOpacity(block->bounds(), painter);
    }
    // The macro has to be a string literal, as it is joined with the file name at compile time.
    // save() returns false if the folder does not exist.
    EXPECT_TRUE(canvas.save(QStringLiteral(KQ_ITEMS_PRINT_OUTPUT_DIR "/printed-item-block.png")));

    // Turns a point in the block into a canvas pixel: two pixels for each point, with y counted
    // from the top. In a block 40 points high, (47, 30) is pixel (94, 20).
    auto pixel = [&](double x, double y) { return canvas.pixelColor(int(x * 2), int((height - y) * 2)); };
    // Left of the mark, inside the shape: the category colour.
    const QColor inShape = pixel(shape.minX() + 2, shape.midY());
    // The mark starts 6 points inside the shape, so 2 points in is still plain fill, and the
    // middle height keeps clear of the rounded corners.
    EXPECT_NEAR(inShape.blueF(), 1.0, 0.02);
    EXPECT_NEAR(inShape.redF(), 0.2, 0.02);
    // Beside the shape the page stays white.
    EXPECT_EQ(pixel(shape.maxX() + 4, shape.midY()), QColor(Qt::white));
    EXPECT_EQ(pixel(shape.minX() - 2, shape.midY()), QColor(Qt::white));
    // Dark glyph pixels exist only inside the text frame (right of the mark).
    int dark = 0;
    // Counted apart so that text painted outside its frame is noticed even if most of it is in
    // place.
    int darkOutside = 0;
    for (int py = 0; py < canvas.height(); ++py)
        for (int px = int((markFrame.maxX() + 1) * 2); px < canvas.width(); ++px) {
            // A pixel is dark only if no channel is above 0.4. White fails this, and so does the
            // category colour with its green of 0.6 and blue of 1.0, which leaves the glyphs.
            const QColor c = canvas.pixelColor(px, py);
            if (c.redF() > 0.4 || c.greenF() > 0.4 || c.blueF() > 0.4)
                continue;
            // The reverse of pixel(): halves the pixel position and counts y from the bottom
            // again, so that it can be held against the frame.
            const platform::Point at(px / 2.0, height - py / 2.0);
            // The negative inset grows the frame by one point on each side, leaving room for
            // smoothed glyph edges.
            if (textFrame.insetBy(-1, -1).contains(at))
                ++dark;
            else
                ++darkOutside;
        }
    // Shows that text was painted at all; on an empty canvas the check for dark pixels outside
    // would pass too.
    EXPECT_GT(dark, 20);
    EXPECT_EQ(darkOutside, 0);
}

}  // namespace
