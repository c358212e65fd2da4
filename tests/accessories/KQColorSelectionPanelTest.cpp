/*
 * Drives the panel in which the ten category colours are edited: it opens the panel, picks
 * colours, chooses, saves and removes schemes. The shared state is the list behind
 * customCategoryColors: picks and schemes change it, and the chips, the scheme menu and the
 * favourite button have to follow. A pick counts only while the panel is open, so tests call open
 * first. The schemes come from the preferences store, which is filled before the fixture is set
 * up.
 */
#include "CategoryPanelsFixture.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQSelfClosingColorPanel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/TextField.h"
#include "tests/support/Printers.h"

using platform::Color;
using platform::InteractionAnswer;
using platform::InteractionBroker;

namespace {

class ColorSelectionPanelTest : public CategoryPanelsFixture {
protected:
    void SetUp() override
    {
        // As at launch: the built-in schemes are in the store, "Modern" first.
        KQAppPrefsController prefs;
        prefs.writeFirstPartyDefaultsNonDestructive();
        CategoryPanelsFixture::SetUp();
    }

    void open(double width = 800)
    {
        views->root->setFrameSize(platform::Size{width, 300});
        categories->pushEditColors();
        ASSERT_TRUE(bars->accessoryViewVisible(categories->editColorsView()));
    }
    // Reads the stored colour rather than the chip's, so a test can check one against the other.
    // The result is dereferenced unchecked, so k must be the index of an existing slot, 0 to 9.
    Color slotColor(qsizetype k) const { return *categories->customCategoryColors()[k].as<Color>(); }
    static Color hex(const char* text) { return KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text)); }
    // Picks a colour for slot k in the colour picker.
    void pick(size_t k, const Color& color)
    {
        // Pushing the slot's picker comes first because it records which slot is being edited;
        // changeColor is handed just the panel and has no slot argument.
        categories->pushColorPicker(categories->categoriesColorSelectionUIArray().at(k));
        categories->colorPanel()->setColor(color);
        categories->changeColor(categories->colorPanel());
    }
    // The colour k steps away from the given one in every channel.
    static Color nudged(const Color& color, int steps)
    {
        const QString text = KQColorHelper::hexadecimalValueOfNSColor(color);
        QString result = QStringLiteral("#");
        for (int channel = 0; channel < 3; ++channel) {
            // In the #RRGGBB text the two digits of a channel start at 1, 3 and 5.
            const int value = text.mid(1 + 2 * channel, 2).toInt(nullptr, 16);
            // A channel that would pass 255 moves down instead of being cut off, so it still ends
            // up exactly the wanted distance away. With 4 steps, 251 becomes 255 but 252 becomes
            // 248.
            const int moved = value + steps <= 255 ? value + steps : value - steps;
            // Padded to two digits, since a small value such as 9 has to be written 09 to keep the
            // text at six digits.
            result += QStringLiteral("%1").arg(moved, 2, 16, QLatin1Char('0'));
        }
        return KQColorHelper::colorFromHexadecimalValue(result);
    }
    QString selectedScheme() const { return categories->colorSchemePicker()->titleOfSelectedItem(); }
};

}  // namespace

TEST_F(ColorSelectionPanelTest, SlotsWithoutACategoryShowTheirColourUnderAStandInName)
{
    withCategories({QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("Errands")});
    open();
    EXPECT_EQ(chipTexts(categories->categoriesSymbolArrayColors()),
              (QStringList{"Home", "Work", "Errands", "Cat. 4", "Cat. 5", "Cat. 6", "Cat. 7", "Cat. 8", "Cat. 9",
                           "Cat. 10"}));
    // Unnamed slots are checked too: a chip shows its slot's colour whether or not a category uses
    // it.
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(categories->categoriesSymbolArrayColors()[k]->backgroundColor(), slotColor(qsizetype(k))) << k;
        EXPECT_TRUE(categories->categoriesSymbolArrayColors()[k]->symbolInButtonMode());
    }
    EXPECT_EQ(categories->categoriesColorSelectionUIArray().size(), 10u);
}

TEST_F(ColorSelectionPanelTest, TenSlotsMakeTwoRowsOfFiveFromTheRight)
{
    open(800);
    const auto& chips = categories->categoriesSymbolArrayColors();
    const auto& pickers = categories->categoriesColorSelectionUIArray();
    ASSERT_EQ(chips.size(), 10u);
    const double x0 = categories->favoriteOrRemoveButton()->frame().origin.x - 16;
    for (size_t i = 0; i < 10; ++i) {
        const size_t column = i % 5;
        const bool top = i < 5;
        // Columns count from the right edge x0, each 70 wide with a gap of 19. Slots 0 and 5 end
        // at x0, slots 4 and 9 at x0 - 356. The picker sits in the gap, 3 to the right of its chip
        // and 3 above the chip's origin.
        const double right = x0 - double(column) * (70 + 19);
        EXPECT_EQ(chips[i]->frame(), platform::Rect(right - 70, top ? 37 : 13, 70, 16)) << i;
        EXPECT_EQ(pickers[i]->frame().origin, (platform::Point{right + 3, top ? 40.0 : 16.0})) << i;
    }
}

TEST_F(ColorSelectionPanelTest, PickedColoursCloserThanFiveStepsToAnySlotAreIgnored)
{
    open();
    const Color original = slotColor(2);
    struct Case {
        const char* what;
        Color picked;
    };
    // The third case is far from nothing but slot 7's colour, yet it is refused for slot 2: the
    // distance is measured against all slots, not just the one being edited.
    for (const Case& c : {Case{"the same colour", slotColor(2)}, Case{"a nudge of 4", nudged(slotColor(2), 4)},
                          Case{"near another slot", nudged(slotColor(7), 4)}}) {
        pick(2, c.picked);
        EXPECT_EQ(slotColor(2), original) << c.what;
        EXPECT_NE(selectedScheme(), QStringLiteral("Custom")) << c.what;
    }

    // An accepted pick reaches everything at once: slot, chip background, the darker chip text,
    // the scheme name and the button, which now offers to save.
    const Color fresh = hex("#010203");
    pick(2, fresh);
    EXPECT_EQ(slotColor(2), fresh);
    EXPECT_EQ(categories->categoriesSymbolArrayColors()[2]->backgroundColor(), fresh);
    EXPECT_EQ(categories->categoriesSymbolArrayColors()[2]->textColor(), KQColorHelper::darkerColorForColor(fresh));
    EXPECT_EQ(selectedScheme(), QStringLiteral("Custom"));
    EXPECT_EQ(categories->favoriteOrRemoveButton()->title(), QStringLiteral("Favorite"));
    EXPECT_TRUE(categories->favoriteOrRemoveButton()->isEnabled());
}

TEST_F(ColorSelectionPanelTest, ThePickerChangesNothingOnceThePanelHasGone)
{
    open();
    categories->pushColorPicker(categories->categoriesColorSelectionUIArray().at(4));
    EXPECT_EQ(categories->indexColorSelected(), 4u);
    EXPECT_EQ(categories->colorPanel()->color(), slotColor(4));
    EXPECT_TRUE(categories->colorPanel()->isVisible());

    // Closing the panel is also the moment the editor refreshes its items, once for the whole
    // visit.
    categories->pushColorSelectionSet();
    EXPECT_FALSE(categories->colorPanel()->isVisible()) << "leaving closes the picker";
    EXPECT_EQ(editor->colorRefreshes, 1) << "items take the new colours now";
    const Color before = slotColor(4);
    // Slot 4 is still the last one chosen, so without the check for an open panel this late
    // message from the picker would overwrite it.
    categories->colorPanel()->setColor(hex("#010203"));
    categories->changeColor(categories->colorPanel());
    EXPECT_EQ(slotColor(4), before);
}

TEST_F(ColorSelectionPanelTest, BuiltInSchemesCannotBeRemoved)
{
    open();
    // A built-in scheme counts as saved, so the button says Remove, but it stays disabled.
    EXPECT_EQ(selectedScheme(), QStringLiteral("Modern"));
    EXPECT_EQ(categories->favoriteOrRemoveButton()->title(), QStringLiteral("Remove"));
    EXPECT_FALSE(categories->favoriteOrRemoveButton()->isEnabled());
}

TEST_F(ColorSelectionPanelTest, ChoosingASchemeLoadsItExtendedToTenColours)
{
    open();
    categories->colorSchemePicker()->selectItemWithTitle(QStringLiteral("Pacific"));
    // Selecting the title only moves the menu; this call is what loads the scheme.
    categories->pushColorSchemeSelector();
    EXPECT_EQ(slotColor(0), hex("#C7ECFB"));
    // Slot 5 is filled from slot 0's colour, darkened by 0.22, which is how a shorter scheme
    // reaches ten slots.
    EXPECT_EQ(slotColor(5), KQColorHelper::darkerColorForColor(hex("#C7ECFB"), 0.22f));
    EXPECT_EQ(categories->categoriesSymbolArrayColors()[0]->backgroundColor(), hex("#C7ECFB"));
    EXPECT_EQ(selectedScheme(), QStringLiteral("Pacific"));
}

TEST_F(ColorSelectionPanelTest, CustomColoursAreSavedUnderANewNameAndCanBeRemovedAgain)
{
    open();
    // The pick turns the scheme into Custom, and that makes the next push of the button open the
    // popover instead of removing a scheme.
    pick(0, hex("#010203"));
    categories->pushFavoriteOrRemove(categories->favoriteOrRemoveButton());
    ASSERT_TRUE(categories->favoritePopover()->isShown());
    EXPECT_EQ(categories->favoritePopover()->preferredEdge(), platform::RectEdge::MinY);

    // Custom is the menu's name for unsaved colours, Modern is taken, and an empty name could not
    // be told apart in the menu. The popover stays open after each so another name can be typed.
    for (const char* refused : {"Custom", "Modern", ""}) {
        categories->favoriteTextField()->setStringValue(QString::fromLatin1(refused));
        categories->pushPopoverSave();
        EXPECT_TRUE(categories->favoritePopover()->isShown()) << refused;
        ASSERT_TRUE(InteractionBroker::shared().lastRecord());
        EXPECT_EQ((*InteractionBroker::shared().lastRecord())["messageText"].string(),
                  QStringLiteral("Use another name"));
    }

    categories->favoriteTextField()->setStringValue(QStringLiteral("Mine"));
    categories->pushPopoverSave();
    EXPECT_FALSE(categories->favoritePopover()->isShown());
    EXPECT_EQ(selectedScheme(), QStringLiteral("Mine"));
    EXPECT_EQ(categories->favoriteOrRemoveButton()->title(), QStringLiteral("Remove"));
    // The enabled state is worked out again here: unlike Modern, a scheme saved by the user may be
    // removed.
    categories->updateFavoriteOrRemoveButton();
    EXPECT_TRUE(categories->favoriteOrRemoveButton()->isEnabled());

    categories->pushFavoriteOrRemove(categories->favoriteOrRemoveButton());
    EXPECT_FALSE(KQAppPrefsController().schemeExistsByName(QStringLiteral("Mine")));
    EXPECT_EQ(selectedScheme(), QStringLiteral("Custom"));
    EXPECT_EQ(slotColor(0), hex("#010203")) << "the colours stay, unsaved";
}
