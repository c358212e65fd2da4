/*
 * Exercises the row of category chips: where they are placed, how they are coloured and bordered,
 * what a click or a resting pointer does, and how the categories button follows theme and accent.
 * The tests act on the controller the fixture supplies as categories, then read the result from
 * its chips and buttons or from the fixture's editor and filter. Chips and click buttons are
 * parallel arrays in category order, and a redraw replaces them, so most lookups go through the
 * arrays again. Hover delays pass by advancing the fixture's clock, without real waiting.
 */
#include "CategoryPanelsFixture.h"
#include "accessories/KQCategoriesSymbolTextView.h"
#include "foundation/KQColorHelper.h"
#include "foundation/KQImageHelper.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ViewController.h"
#include "tests/support/Printers.h"

using platform::Color;
using platform::Rect;

namespace {

class CategoryBarTest : public CategoryPanelsFixture {
protected:
    void barWidth(double width) { categories->view()->setFrameSize(platform::Size{width, 20}); }

    // Looks the chip up at the time of the call, so after a redraw the same index gives the new
    // chip. A test that needs the earlier one has to keep its own pointer. An index past the end
    // throws instead of reading stray memory.
    std::shared_ptr<KQCategoriesSymbolTextView> chip(size_t i) const { return categories->categoriesSymbolArray().at(i); }

    // The text of the popover's label of that name.
    static QString popoverText(const platform::Popover& popover, int index)
    {
        // The index is the position among the content view's subviews. A subview that is not a
        // text field yields a null string, so a comparison with the expected text fails without
        // dereferencing a null label.
        const auto label = std::dynamic_pointer_cast<platform::TextField>(
            popover.contentViewController()->view()->subviews()[size_t(index)]);
        return label ? label->stringValue() : QString();
    }
};

QStringList names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Category %1").arg(i);
    return list;
}

}  // namespace

TEST_F(CategoryBarTest, ChipsRunFromTheRightLeavingRoomForTheCategoriesButton)
{
    struct Case {
        double width;
        int count;
        double chipWidth;
        double firstX;
    };
    // The space to the right of the first chip is the same in each case: 400 - (289 + 80) = 31 and
    // 300 - (245 + 24) = 31. Ten chips in 300 shrink to 24, which puts the last one at 245 - 9 *
    // 27 = 2, still inside the bar.
    for (const Case& c : {Case{400, 1, 80, 289}, Case{400, 3, 80, 289}, Case{300, 10, 24, 245}}) {
        // Runs the fixture's setup again for each case, because the size check below expects
        // exactly this case's count with nothing carried over from the one before.
        SetUp();
        // The width has to be set before the categories go in: nothing redraws the bar afterwards,
        // and the frames checked below come from that drawing.
        barWidth(c.width);
        withCategories(names(c.count));
        ASSERT_EQ(categories->categoriesSymbolArray().size(), size_t(c.count));
        for (int i = 0; i < c.count; ++i) {
            // Chips step leftwards by their width plus a gap of 3. With three chips of 80 the x
            // values are 289, 206 and 123.
            const Rect expected(c.firstX - i * (c.chipWidth + 3), 3, c.chipWidth, 14);
            EXPECT_EQ(chip(size_t(i))->frame(), expected) << c.width << " wide, chip " << i;
            EXPECT_EQ(chip(size_t(i))->superview(), categories->view());
            // The click button lies exactly over its chip.
            const auto& button = categories->catgeoriesSymbolButtonArray().at(size_t(i));
            EXPECT_EQ(button->frame(), expected);
            EXPECT_EQ(button->accessibilityLabel(), QStringLiteral("Category Category %1").arg(i));
        }
    }
}

TEST_F(CategoryBarTest, ShortListsTruncateAtTheTailLongOnesWrapAtCharacters)
{
    // Five and six are the two sides of the limit: up to five names are cut at the tail, from six
    // on they wrap at characters.
    for (const auto& [count, mode] : {std::pair{5, platform::LineBreakMode::TruncatingTail},
                                      std::pair{6, platform::LineBreakMode::CharWrapping}}) {
        SetUp();
        withCategories(names(count));
        for (const auto& c : categories->categoriesSymbolArray()) {
            // The style is read from the first character, which exists because none of the
            // generated names is empty.
            const platform::Value style = c->textStorage()->attributedString().attributesAtIndex(0).value(
                platform::NSParagraphStyleAttributeName);
            ASSERT_TRUE(style.as<platform::ParagraphStyle>()) << count;
            EXPECT_EQ(style.as<platform::ParagraphStyle>()->lineBreakMode, mode) << count;
            // Chips in the bar act as buttons and refuse editing, whereas those in the editing
            // panel are the reverse.
            EXPECT_TRUE(c->symbolInButtonMode());
            EXPECT_FALSE(c->isEditable());
        }
    }
}

TEST_F(CategoryBarTest, ChipsTakeTheCategoryColourAndItsDarkerShade)
{
    withCategories({QStringLiteral("Home")});
    const platform::Color color = categories->categoryColorForId(platform::Value::uint32(0));
    EXPECT_EQ(chip(0)->backgroundColor(), color);
    EXPECT_EQ(chip(0)->textColor(), KQColorHelper::darkerColorForColor(color));
    EXPECT_EQ(chip(0)->layer()->cornerRadius(), 3.0);
}

TEST_F(CategoryBarTest, ChipsOfCategoriesTheFilterShowsHaveABorderInTheirTextColour)
{
    withCategories({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Each item is given as its category id and whether it is hidden. One item in category 1 gives
    // the filter something to show.
    editor->items = {{1, false}};
    filter->addCategoryToFilterAndActivateById(1);
    EXPECT_EQ(chip(0)->layer()->borderWidth(), 0.0);
    EXPECT_EQ(chip(1)->layer()->borderWidth(), 2.0);
    EXPECT_EQ(chip(1)->layer()->borderColor(), chip(1)->textColor());
    EXPECT_EQ(chip(2)->layer()->borderWidth(), 0.0);
}

TEST_F(CategoryBarTest, AClickTogglesTheChipsCategoryInTheFilterUnlessAPanelIsOpen)
{
    withCategories({QStringLiteral("A"), QStringLiteral("B")});
    editor->items = {{0, false}, {1, false}};
    // The button is fetched again for each click, since a toggle may redraw the bar and a button
    // that has left the array no longer stands for a category.
    categories->pushCategorySymbolButton(categories->catgeoriesSymbolButtonArray().at(1));
    EXPECT_TRUE(filter->categoryActiveInFilterById(1));
    EXPECT_FALSE(filter->categoryActiveInFilterById(0));
    categories->pushCategorySymbolButton(categories->catgeoriesSymbolButtonArray().at(1));
    EXPECT_FALSE(filter->categoryActiveInFilterById(1));

    // A button from an older drawing is not one of the bar's.
    categories->pushCategorySymbolButton(std::make_shared<platform::Button>());
    EXPECT_FALSE(filter->filterActive());

    // With the panel open the bar is drawn once more, so the button pushed next is a current one.
    // The unchanged filter is then due to the open panel and not to an unknown button.
    categories->pushEditCategories();
    categories->redrawCategoriesFooter();
    categories->pushCategorySymbolButton(categories->catgeoriesSymbolButtonArray().at(0));
    EXPECT_FALSE(filter->filterActive());
}

TEST_F(CategoryBarTest, HoverTextsCountTheItemsOfTheCategory)
{
    // Zero and one have wordings of their own; from two on the plural applies.
    EXPECT_EQ(KQCategoriesSymbolTextView::itemCountText(0), QStringLiteral("No items in category"));
    EXPECT_EQ(KQCategoriesSymbolTextView::itemCountText(1), QStringLiteral("1 item in category"));
    EXPECT_EQ(KQCategoriesSymbolTextView::itemCountText(7), QStringLiteral("7 items in category"));
}

TEST_F(CategoryBarTest, RestingOnAChipForASecondShowsThePopoverAboveIt)
{
    withCategories({QStringLiteral("Work"), QStringLiteral("Home")});
    editor->items = {{0, false}, {0, true}, {1, false}};
    // The bar was first drawn before the items were set, so it is drawn again and the chip hovered
    // below belongs to the later drawing.
    categories->redrawCategoriesFooter();
    const platform::Event hover = platform::Event::mouse(platform::EventType::MouseEntered, {300, 10});

    chip(0)->mouseEntered(hover);
    // The two steps bracket the delay: nothing at 0.9 seconds, the popover once the full second is
    // reached.
    clock->advance(0.9);
    EXPECT_FALSE(chip(0)->infoPopover());
    clock->advance(0.1);
    // Held in a local because the chip lets go of its popover on exit, and the closed state is
    // still checked after that.
    const auto popover = chip(0)->infoPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->preferredEdge(), platform::RectEdge::MaxY);
    EXPECT_EQ(popover->positioningRect(), chip(0)->frame());
    EXPECT_EQ(popover->behavior(), platform::PopoverBehavior::Semitransient);
    EXPECT_EQ(popoverText(*popover, 0), QStringLiteral("Work"));
    // Hidden items count as well.
    EXPECT_EQ(popoverText(*popover, 1), QStringLiteral("2 items in category"));
    EXPECT_EQ(popoverText(*popover, 2), QStringLiteral("Click to toggle filter"));

    chip(0)->mouseExited(hover);
    EXPECT_FALSE(popover->isShown());
    EXPECT_FALSE(chip(0)->infoPopover());
}

TEST_F(CategoryBarTest, AHoverTimerThatFiresAfterThePointerLeftShowsNothing)
{
    withCategories({QStringLiteral("Work")});
    const platform::Event hover = platform::Event::mouse(platform::EventType::MouseEntered, {300, 10});
    chip(0)->mouseEntered(hover);
    chip(0)->mouseExited(hover);
    // Well past the one-second delay, so a timer that still had an effect would have shown its
    // popover by now.
    clock->advance(1.5);
    EXPECT_FALSE(chip(0)->infoPopover());

    // Nor does one whose chip has left the bar meanwhile.
    const auto old = chip(0);
    old->mouseEntered(hover);
    categories->redrawCategoriesFooter();
    clock->advance(1.5);
    EXPECT_FALSE(old->infoPopover());
}

TEST_F(CategoryBarTest, AMenuTitleAssignsTheCategoryOfThatNameToTheSelectedItems)
{
    withCategories({QStringLiteral("A"), QStringLiteral("B")});
    // An id of -1 stands for no category. Both the "No Category" title and a name that matches
    // nothing lead to it, so an unknown title clears the category of the selected items.
    for (const auto& [title, id] : {std::pair{"B", 1}, std::pair{"No Category", -1}, std::pair{"Unknown", -1},
                                    std::pair{"A", 0}}) {
        // Emptied on each pass, since the comparison expects exactly one assignment per menu
        // choice.
        editor->assignedToSelected.clear();
        categories->addCategory(platform::MenuItem::make(QString::fromLatin1(title)));
        EXPECT_EQ(editor->assignedToSelected, std::vector<int>{id}) << title;
    }
}

TEST_F(CategoryBarTest, TheCategoriesButtonFollowsTheAccentColour)
{
    const auto button = categories->categoriesButton();
    ASSERT_TRUE(button);
    // Before an accent is set the button is as faint as with a black one; a coloured accent makes
    // it opaque.
    EXPECT_FLOAT_EQ(float(button->alphaValue()), 0.38f);
    categories->setAccentColor(KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#0000ff")));
    EXPECT_EQ(button->alphaValue(), 1.0);
    categories->setAccentColor(platform::Color::blackColor());
    EXPECT_FLOAT_EQ(float(button->alphaValue()), 0.38f);
    // Changing the theme must leave the accent alone. It is still black here, which is why the
    // icon is inverted in the dark and plain in the light.
    categories->setTheme(KQThemeKindDark);
    EXPECT_EQ(categories->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(categories->currentAccentColor(), platform::Color::blackColor());

    const platform::Image icon = *platform::Image::named(QStringLiteral("categories icon neue"));
    EXPECT_TRUE(button->image().isEqual(KQImageHelper::invertImage(icon))) << "inverted in the dark";
    categories->setTheme(KQThemeKindLight);
    EXPECT_TRUE(button->image().isEqual(icon));
    const Color blue = KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#0000ff"));
    categories->setAccentColor(blue);
    // The tint is applied to the plain icon, not to the image shown before, so repeated changes do
    // not build up.
    EXPECT_TRUE(button->image().isEqual(KQImageHelper::tintImage(icon, blue)));
    // With an accent of its own the theme leaves the tinted image alone.
    categories->setTheme(KQThemeKindDark);
    EXPECT_TRUE(button->image().isEqual(KQImageHelper::tintImage(icon, blue)));
}

TEST_F(CategoryBarTest, RedrawingAsksTheMenuToFollow)
{
    // Setup may already have asked for updates, so only the difference counts: one call that adds
    // categories, one update.
    const int before = editor->menuUpdates;
    withCategories({QStringLiteral("A")});
    EXPECT_EQ(editor->menuUpdates, before + 1);
}
