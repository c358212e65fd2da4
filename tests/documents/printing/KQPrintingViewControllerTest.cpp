/*
 * Checks the geometry and content of the print layout without drawing or printing it. A test sets
 * the editor's title, zoom or filter, loads items and categories, and calls layOut, which prepares
 * the printing and returns the editor's print view. The helpers then sort that view's subviews
 * into item blocks, title fields and the closing legend, whose frames and texts are compared with
 * values worked out by hand. Editor state has to be set before layOut, because the frames are read
 * from the view that call produces.
 */
#include "documents/KQPrintingViewController.h"

#include "accessories/KQCategoriesSymbolTextView.h"
#include "documents/printing/KQPrintView.h"
#include "documents/printing/KQPrintingItemView.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextView.h"
#include "tests/documents/ExportsTestFixture.h"

#include <cmath>

using platform::Rect;

namespace {

struct Paper {
    // Becomes part of the generated test names, where GoogleTest accepts only letters, digits and
    // underscores, and it has to be unique among the papers.
    const char* name;
    platform::Size size;
};

const Paper Papers[] = {{"A4", platform::PrintInfo::A4PaperSize}, {"Letter", {612, 792}}};

}  // namespace

class KQPrintingViewControllerTest : public ExportsTestFixture, public ::testing::WithParamInterface<Paper> {
protected:
    // Sets the paper on the shared print info before preparing, so the layout is made for the
    // current parameter and not for a size left by an earlier test. Can be called repeatedly in
    // one test; each call prepares the printing again from the editor's current state.
    std::shared_ptr<KQPrintView> layOut(bool includeFolded = false)
    {
        platform::PrintInfo::sharedPrintInfo()->setPaperSize(GetParam().size);
        document->preparePrintingIncludeFoldedItems(includeFolded);
        return editor->printView();
    }
    // The layout width: the paper width over the 0.75 print scaling, at 86 %.
    double layoutWidth() const { return double(float(GetParam().size.width) * (0.86f / 0.75f)); }

    // The printed items' blocks, top to bottom, and the legend below them.
    std::vector<std::shared_ptr<platform::View>> blocks(const KQPrintView& view) const
    {
        std::vector<std::shared_ptr<platform::View>> found;
        for (const auto& sub : view.subviews())
            if (std::dynamic_pointer_cast<KQPrintingItemView>(sub))
                found.push_back(sub);
        return found;
    }
    // Relies on the legend being the last subview added; the view must have at least one subview.
    std::shared_ptr<platform::View> legend(const KQPrintView& view) const { return view.subviews().back(); }
    std::vector<std::shared_ptr<KQCategoriesSymbolTextView>> labels(const KQPrintView& view) const
    {
        std::vector<std::shared_ptr<KQCategoriesSymbolTextView>> found;
        for (const auto& sub : legend(view)->subviews())
            if (auto label = std::dynamic_pointer_cast<KQCategoriesSymbolTextView>(sub))
                found.push_back(label);
        return found;
    }
    // Looks only at direct subviews, so text views nested inside the legend or an item block are
    // not counted as titles.
    static int titleFields(const KQPrintView& view)
    {
        int count = 0;
        for (const auto& sub : view.subviews())
            count += std::dynamic_pointer_cast<platform::TextView>(sub) ? 1 : 0;
        return count;
    }
};

INSTANTIATE_TEST_SUITE_P(Papers, KQPrintingViewControllerTest, ::testing::ValuesIn(Papers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(KQPrintingViewControllerTest, TitleItemsAndLegendStackDownTheLayoutWidth)
{
    editor->title = QStringLiteral("Quarterly plan");
    editor->zoom = 1.5f;
    load({item(QStringLiteral("One"), 0), item(QStringLiteral("Two"), 1), item(QStringLiteral("Three"), 0)});
    const auto view = layOut();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isFlipped());
    // For Letter this is 612 * 0.86 / 0.75 = 701.76. The helper multiplies in float and widens
    // afterwards; EXPECT_DOUBLE_EQ tolerates only a few units in the last place of a double, so a
    // calculation done wholly in double could miss the expected value.
    const double W = layoutWidth();
    EXPECT_DOUBLE_EQ(view->frame().size.width, W);

    const auto title = editor->printingTitleTextField();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->superview().get(), view.get());
    // The height is taken from the field itself, so this line pins only the origin and the width:
    // 650.76 on Letter paper.
    EXPECT_EQ(title->frame(), Rect(36, 20, W - 51, title->frame().size.height));
    EXPECT_EQ(title->string(), QStringLiteral("Quarterly plan"));
    const double titleHeight = title->intrinsicContentSize().height;
    EXPECT_GT(titleHeight, 0);

    const auto printed = blocks(*view);
    ASSERT_EQ(printed.size(), 3u);
    // The two gaps of 10 points grow with the zoom, the 23 points do not: at zoom 1.5 the first
    // block starts at 23 + 15 + 15 = 53 plus the title's height. From there the blocks must follow
    // each other without gaps.
    double y = 23 + 10 * 1.5 + titleHeight + 10 * 1.5;
    for (const auto& block : printed) {
        EXPECT_DOUBLE_EQ(block->frame().origin.x, 0);
        EXPECT_DOUBLE_EQ(block->frame().origin.y, y);
        EXPECT_GT(block->frame().size.height, 0);
        y += block->frame().size.height;
    }
    const auto footer = legend(*view);
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, y + 40);
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 15);
    // The view ends exactly at the legend's bottom edge: the 40 point gap above the legend plus
    // its 15 points of height.
    EXPECT_DOUBLE_EQ(view->frame().size.height, y + 15 + 40);
}

TEST_P(KQPrintingViewControllerTest, NoTitleOrThePlaceholderStartsTheItemsHigher)
{
    for (const QString& title : {QString(), QStringLiteral("Add a title")}) {
        editor->title = title;
        loadItems(2);
        const auto view = layOut();
        EXPECT_EQ(titleFields(*view), 0) << title.toStdString();
        ASSERT_FALSE(blocks(*view).empty());
        // With no title field the first block starts at 25 at zoom 1. The placeholder text has to
        // give the same result as an empty title.
        EXPECT_DOUBLE_EQ(blocks(*view).front()->frame().origin.y, 15 + 10 * 1.0) << title.toStdString();
    }
}

TEST_P(KQPrintingViewControllerTest, TheFilterHeaderEndsTheTitleInBold)
{
    editor->title = QStringLiteral("Plan");
    editor->zoom = 2.0f;
    editor->filterActive = true;
    editor->filterHeader = QStringLiteral("Urgent");
    loadItems(1);
    layOut();
    const auto title = editor->printingTitleTextField();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), QStringLiteral("Plan: Urgent"));
    const platform::AttributedString text = title->textStorage()->attributedString();
    // Index 6 is the U of "Urgent", since "Plan: " takes up positions 0 to 5. The font is
    // therefore read from the filter's part of the title.
    const auto font = text.attributesAtIndex(6).value(platform::NSFontAttributeName).as<platform::Font>();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName(), QStringLiteral("Helvetica Neue Bold"));
    EXPECT_DOUBLE_EQ(font->pointSize(), 36.0);
}

TEST_P(KQPrintingViewControllerTest, PrintingTwiceLeavesOneTitleInAFreshView)
{
    editor->title = QStringLiteral("Plan");
    loadItems(2);
    const auto first = layOut();
    const auto second = layOut();
    // Both pointers are still held, so differing addresses really mean two views and not a reused
    // allocation.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(titleFields(*second), 1);
    EXPECT_EQ(blocks(*second).size(), 2u);
    EXPECT_TRUE(blocks(*first).empty()) << "the items' blocks moved to the new view";
}

TEST_P(KQPrintingViewControllerTest, FoldedItemsAndTheirCategoriesPrintOnlyWhenIncluded)
{
    load({item(QStringLiteral("Group"), 0, 0, true), item(QStringLiteral("Inside"), 1, 1),
          item(QStringLiteral("After"), 0)},
         {category(QStringLiteral("Seen"), 0), category(QStringLiteral("Folded away"), 1)});
    // Makes sure the fold has hidden the subitem; otherwise the two layouts below would not differ
    // for the reason being tested.
    ASSERT_FALSE(editorView().outlineList()[1]->itemIsVisible());

    auto view = layOut(false);
    EXPECT_EQ(blocks(*view).size(), 2u);
    ASSERT_EQ(labels(*view).size(), 1u);
    EXPECT_EQ(labels(*view)[0]->string(), QStringLiteral("Seen"));

    view = layOut(true);
    EXPECT_EQ(blocks(*view).size(), 3u);
    ASSERT_EQ(labels(*view).size(), 2u);
    EXPECT_EQ(labels(*view)[1]->string(), QStringLiteral("Folded away"));
}

TEST_P(KQPrintingViewControllerTest, ALegendWiderThanTheLayoutWrapsIntoRows)
{
    std::vector<platform::Dictionary> items;
    std::vector<platform::Dictionary> records;
    for (int c = 0; c < 8; ++c) {
        records.push_back(category(QStringLiteral("A rather long category name %1").arg(c), c));
        items.push_back(item(QStringLiteral("Item %1").arg(c), 0, c));
    }
    load(items, records);
    const auto view = layOut();
    const auto shown = labels(*view);
    ASSERT_EQ(shown.size(), 8u);
    const double W = layoutWidth();
    const double indent = double(editorView().outlineList().front()->baseLayerIndent_Indicator());
    // Only the very first label stands 2 points right of the indent; labels that open a later row
    // start at the indent itself.
    EXPECT_DOUBLE_EQ(shown[0]->frame().origin.x, indent + 2);
    int rows = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect frame = shown[i]->frame();
        EXPECT_DOUBLE_EQ(frame.size.height, 14);
        // Lets a label's right edge pass the layout width by at most 2 points.
        EXPECT_LE(frame.origin.x + frame.size.width - 2, W) << i;
        // A label lower than its predecessor opens a new row. Otherwise it must follow on the same
        // row, 8 points after the previous label's right edge.
        if (i > 0 && frame.origin.y > shown[i - 1]->frame().origin.y) {
            ++rows;
            EXPECT_DOUBLE_EQ(frame.origin.y - shown[i - 1]->frame().origin.y, 21);
            EXPECT_DOUBLE_EQ(frame.origin.x, indent) << "a new row starts at the indent";
        } else if (i > 0) {
            const Rect before = shown[i - 1]->frame();
            EXPECT_DOUBLE_EQ(frame.origin.x, before.origin.x + before.size.width + 8);
        }
    }
    // Two breaks or more, so that wrapping out of an already wrapped row is covered too.
    EXPECT_GE(rows, 2);
    const auto footer = legend(*view);
    // rows counts the breaks, not the rows: no break gives the 15 points of a one-row legend, two
    // breaks give 15 + 44 = 59. The legend grows by 22 per break although the labels step down by
    // 21.
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 15 + 22 * rows);
    EXPECT_DOUBLE_EQ(footer->frame().size.width, GetParam().size.width);
    EXPECT_DOUBLE_EQ(view->frame().size.height, footer->frame().origin.y + footer->frame().size.height);
}

TEST_P(KQPrintingViewControllerTest, UnusedCategoriesStayOutOfTheLegend)
{
    load({item(QStringLiteral("Only B"), 0, 1)},
         {category(QStringLiteral("A"), 0), category(QStringLiteral("B"), 1), category(QStringLiteral("C"), 2)});
    const auto view = layOut();
    const auto shown = labels(*view);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->string(), QStringLiteral("B"));
    const platform::Color colour = categories().categoryColorForId(platform::Value::int32(1));
    EXPECT_EQ(shown[0]->backgroundColor(), colour);
}

TEST_P(KQPrintingViewControllerTest, UnderTheFilterOnlyShownItemsPrintAndAHoistedGroupPrintsWhole)
{
    load({item(QStringLiteral("Group"), 0, -1, true), item(QStringLiteral("Inside"), 1), item(QStringLiteral("Filtered out"), 0)});
    const auto& items = editorView().outlineList();
    // Hides the item by hand in place of a real filter run; the flag stays set for all the cases
    // below.
    items[2]->setItemIsHidden(true);
    // Lays out afresh and maps each block back to its item by comparing view pointers, which gives
    // the printed texts in block order.
    auto printedTexts = [&](bool includeFolded) {
        QStringList texts;
        const auto view = layOut(includeFolded);
        for (const auto& block : blocks(*view))
            for (const auto& it : items)
                if (it->printingItemView() == block)
                    texts << it->getItemString();
        return texts;
    };
    editor->filterActive = true;
    EXPECT_EQ(printedTexts(true), QStringList{QStringLiteral("Group")}) << "hidden items stay out under the filter";
    editor->filterActive = false;
    // Without the filter, including folded items prints every hidden item, even the one hidden by
    // hand.
    EXPECT_EQ(printedTexts(true), (QStringList{QStringLiteral("Group"), QStringLiteral("Inside"), QStringLiteral("Filtered out")}));
    EXPECT_EQ(printedTexts(false), QStringList{QStringLiteral("Group")});

    editor->hoisted = items[0];
    EXPECT_EQ(printedTexts(true), (QStringList{QStringLiteral("Group"), QStringLiteral("Inside")}))
        << "the hoisted group's folded subitems print with it, nothing outside it";
}
