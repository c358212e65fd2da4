#include "ItemRowFixture.h"

#include "foundation/KQOutlineStyle.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemTextView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

#include <functional>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The add-note, hoist, count and checkbox parts of a row are made the first
// time the row shows them, which may be long after the row was widened or
// laid over by other views.
class ItemRowPartsTest : public ItemRowFixture {
protected:
    static Point centerOf(const platform::ViewPtr& view)
    {
        const Rect frame = view->frame();
        return Point{frame.midX(), frame.midY()};
    }
};

TEST_F(ItemRowPartsTest, APartFirstShownOnAWidenedRowStandsAtItsPlaceAndTakesTheClick)
{
    struct Case {
        const char* what;
        std::function<void(ItemRowPartsTest&, const KQItemViewControllerPtr&)> show;
        std::function<platform::ViewPtr(const KQItemViewControllerPtr&)> part;
        // From the row's right edge; the checkbox keeps its place at the left.
        double fromRight;
        double left;
    };
    const Case cases[] = {
        {"add-note button", [](auto&, const auto& item) { item->itemHoverBegan(); },
         [](const auto& item) { return platform::ViewPtr(item->btnaddAndEditNote()); }, 16, -1},
        {"hoist button", [](auto&, const auto& item) { item->itemHoverBegan(); },
         [](const auto& item) { return platform::ViewPtr(item->hoistButton()); }, 36, -1},
        {"count of folded subitems",
         [this](auto&, const auto& item) {
             giveSubitems(item->index(), 2);
             item->setSubitemsAreHidden(true);
             item->redrawDisclosureInterface();
         },
         [](const auto& item) { return platform::ViewPtr(item->subitemsLabel()); }, 54, -1},
        {"checkbox",
         [](auto&, const auto& item) {
             item->setIsChecked(true);
             item->showCheckbox(true);
         },
         [](const auto& item) { return platform::ViewPtr(item->btnCheckbox()); }, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = makeItem(QStringLiteral("a row made wider first"));
        auto row = item->itemView();
        row->setFrameSize(Size{800, row->frame().height()});
        row->layoutSubtreeIfNeeded();
        c.show(*this, item);

        const platform::ViewPtr part = c.part(item);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->superview(), row);
        EXPECT_FALSE(part->isHidden());
        if (c.fromRight >= 0)
            EXPECT_EQ(part->frame().maxX(), 800 - c.fromRight);
        else
            EXPECT_EQ(part->frame().origin.x, c.left);
        // A click on the part reaches it, not the text it lies over.
        const Point click = row->superview()->convertPoint_fromView(centerOf(part), row.get());
        EXPECT_EQ(row->hitTest(click), part);
    }
}

TEST_F(ItemRowPartsTest, ACheckboxMadeLateShowsTheItemsMarkAndAccent)
{
    const auto& item = items[0];
    item->setIsChecked(true);
    item->setAccentColor(platform::Color::colorWithSRGBRed(1, 0, 0, 1));
    item->showCheckbox(true);
    auto checkbox = item->btnCheckbox();
    ASSERT_TRUE(checkbox);
    EXPECT_TRUE(checkbox->currentlyChecked());
    EXPECT_EQ(checkbox->currentAccentColor(), platform::Color::colorWithSRGBRed(1, 0, 0, 1));
    EXPECT_FALSE(checkbox->isHidden());
    item->showCheckbox(false);
    EXPECT_TRUE(checkbox->isHidden());
    EXPECT_EQ(item->btnCheckbox(), checkbox) << "made once";
}


// A style change reaches every row of the outline; the rows it leaves as
// they were are not drawn or laid out again, the others are.
TEST_F(ItemRowFixture, AStyleChangeRedrawsOnlyTheRowsItChanges)
{
    struct Case {
        const char* what;
        std::function<void(KQOutlineStyle&)> change;
        bool redraws;
    };
    const Case cases[] = {
        {"nothing changed", [](KQOutlineStyle&) {}, false},
        {"a bigger item font",
         [](KQOutlineStyle& style) {
             style.setItemTextFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 20));
         },
         true},
        {"another text colour",
         [](KQOutlineStyle& style) { style.setItemTextColor(platform::Color::colorWithSRGBRed(0.5, 0, 0, 1)); },
         true},
        {"a deeper indentation", [](KQOutlineStyle& style) { style.setLevelDepth(40); }, true},
        {"indicators hidden from another level", [](KQOutlineStyle& style) { style.setHideIndicatorsFromLevel(3); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->style = std::make_shared<KQOutlineStyle>();
        auto item = makeItem(QStringLiteral("styled"));
        item->outlineStyleDidChange(*editor->style);
        item->itemView()->layoutSubtreeIfNeeded();
        item->textView()->setNeedsDisplay(false);  // as if drawn

        c.change(*editor->style);
        item->outlineStyleDidChange(*editor->style);
        EXPECT_EQ(item->textView()->needsDisplay(), c.redraws);
    }
}

}  // namespace
