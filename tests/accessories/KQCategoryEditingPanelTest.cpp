/*
 * Exercises the panel in which categories are added, renamed and removed. Tests open it through
 * pushEditCategories, type into the add field or act on a chip, then compare the controller's
 * categories with the chips on show. The two can differ for a while: names are cut to fit the row,
 * and a removed chip stays in the array until its slide has ended. Alerts are answered by the
 * InteractionBroker, whose answer must be scripted before the call that asks, and animations
 * finish when the fixture's clock is advanced. The last tests use a controller that asks for focus
 * again during activation.
 */
#include "CategoryPanelsFixture.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/text/FieldEditor.h"
#include "platform/ui/text/TextView.h"
#include "tests/support/Printers.h"

using platform::InteractionAnswer;
using platform::InteractionBroker;

namespace {

class CategoryEditingPanelTest : public CategoryPanelsFixture {
protected:
    // The assertion leaves only this helper when it fails; the calling test carries on and will
    // report its own failures as well.
    void open()
    {
        categories->pushEditCategories();
        ASSERT_TRUE(bars->accessoryViewVisible(categories->editCategoriesView()));
    }
    // The panel takes the editor's width as it opens; narrower rows are
    // drawn again at their own width.
    void openAtWidth(double width)
    {
        open();
        // Only the width changes. Resizing does not stand in for a drawing, so the row is
        // explicitly drawn again on the next line.
        categories->editCategoriesView()->setFrameSize(platform::Size{width, categories->editCategoriesView()->frame().height()});
        categories->redrawCategoriesFooterForEditing();
    }
    // The add field edits through the window's field editor.
    bool addFieldHasFocus() const
    {
        // While a text field is edited the first responder is the window's shared field editor,
        // not the field. Its client tells which field is being edited, so both conditions are
        // needed.
        const auto fieldEditor = platform::FieldEditor::fieldEditorForWindow(window);
        return window->firstResponder() == fieldEditor &&
               fieldEditor->client() == categories->addCategoryField();
    }
    // Only sets the text. Adding the category takes a separate step, such as pushEditAdd or the
    // end of editing.
    void type(const QString& text) { categories->addCategoryField()->setStringValue(text); }
    // Null as long as no alert has been recorded, which tests use to show that nothing was asked.
    const platform::InteractionRequest* lastAlert() const { return InteractionBroker::shared().lastRecord(); }
    platform::Color colorOf(unsigned colorId) const
    {
        return categories->categoryColorForId(platform::Value::uint32(colorId));
    }
};

// Ten names use up the colours, which is the state in which the add field is switched off.
QStringList tenNames()
{
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("C%1").arg(i);
    return names;
}

}  // namespace

TEST_F(CategoryEditingPanelTest, TheAddFieldShowsTheNextCategorysColourWhileOneIsFree)
{
    open();
    const auto field = categories->addCategoryField();
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->stringValue(), QString());
    // With no categories the next free id is 0. After A and B have taken 0 and 1, the field shows
    // the colour of id 2.
    EXPECT_EQ(field->backgroundColor(), colorOf(0));
    ASSERT_TRUE(field->placeholderAttributedString());
    EXPECT_EQ(field->placeholderAttributedString()->string(), QStringLiteral("Name for new category"));
    EXPECT_EQ(field->window(), window);
    EXPECT_TRUE(addFieldHasFocus());

    withCategories({QStringLiteral("A"), QStringLiteral("B")});
    categories->updateAddCategoryFieldColor();
    EXPECT_EQ(field->backgroundColor(), colorOf(2));

    // Starts from an empty list again, so the ten names are the whole set and do not come on top
    // of A and B.
    categories->removeAllCategories();
    withCategories(tenNames());
    categories->updateAddCategoryFieldColor();
    // A full list disables the field and replaces its text with a hint, on a grey that belongs to
    // no category.
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->stringValue(), QStringLiteral("Delete a category first"));
    EXPECT_EQ(field->backgroundColor(), KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#efefef")));
}

TEST_F(CategoryEditingPanelTest, AddingTrimsTheNameAndFliesTheNewChipIntoTheRow)
{
    open();
    // White space, including the line break, is stripped from both ends, so the stored name is
    // "Work".
    type(QStringLiteral("  Work \n"));
    categories->pushEditAdd();
    ASSERT_EQ(categories->numberOfCategories(), 1);
    EXPECT_EQ(categories->nameForCategoryId(0), QStringLiteral("Work"));
    ASSERT_EQ(categories->categoriesSymbolArray().size(), 1u);
    const auto chip = categories->categoriesSymbolArray().back();
    EXPECT_EQ(chip->superview(), categories->editCategoriesView());
    // In the panel a chip is an editable text and not a button, so its name can be changed in
    // place.
    EXPECT_FALSE(chip->symbolInButtonMode());
    EXPECT_TRUE(chip->isEditable());
    // The new chip moves into its place while its remove button fades in; both animations are
    // already attached when pushEditAdd returns.
    EXPECT_TRUE(chip->layer()->animationKeys().contains(QStringLiteral("moveToPos")));
    EXPECT_TRUE(categories->categoriesRemoveUIArray().back()->layer()->animationKeys().contains(
        QStringLiteral("fadeIn")));
    // Ready for the next one, in the next colour.
    EXPECT_EQ(categories->addCategoryField()->stringValue(), QString());
    EXPECT_EQ(categories->addCategoryField()->backgroundColor(), colorOf(1));
    EXPECT_EQ(categories->noCategoriesPlaceholder()->alphaValue(), 0.0);

    // Long enough for the move to end, after which no animation may be left on the chip's layer.
    clock->advance(3.0);
    EXPECT_TRUE(chip->layer()->animationKeys().isEmpty());
}

TEST_F(CategoryEditingPanelTest, BlankAndTakenNamesAddNothing)
{
    withCategories({QStringLiteral("Work")});
    open();
    // A name of nothing but white space is empty once trimmed. The field is cleared without an
    // alert.
    type(QStringLiteral(" \n\t"));
    categories->pushEditAdd();
    EXPECT_EQ(categories->numberOfCategories(), 1);
    EXPECT_EQ(categories->addCategoryField()->stringValue(), QString());
    EXPECT_FALSE(lastAlert());

    // The trailing blank shows that the comparison uses the trimmed name. Unlike the blank case,
    // the typed text stays in the field so the user can alter it.
    type(QStringLiteral("Work "));
    categories->pushEditAdd();
    EXPECT_EQ(categories->numberOfCategories(), 1);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ((*lastAlert())["messageText"].string(), QStringLiteral("Name already in use"));
    EXPECT_EQ((*lastAlert())["informativeText"].string(),
              QStringLiteral("The name you have selected for a new category is alreday in use. You should change it."));
    EXPECT_EQ(categories->addCategoryField()->stringValue(), QStringLiteral("Work "));
}

TEST_F(CategoryEditingPanelTest, EndingEditingOfTheAddFieldAddsOnlyWhileThePanelIsOpen)
{
    // Text is in the field but the panel is closed, so the end of editing must not create a
    // category. The same call does so once the panel is open.
    type(QStringLiteral("Early"));
    categories->controlTextDidEndEditing(categories->addCategoryField().get());
    EXPECT_EQ(categories->numberOfCategories(), 0);
    open();
    type(QStringLiteral("Late"));
    categories->controlTextDidEndEditing(categories->addCategoryField().get());
    EXPECT_EQ(categories->nameForCategoryId(0), QStringLiteral("Late"));
}

TEST_F(CategoryEditingPanelTest, ChipsSitRightToLeftEachWithItsRemoveButtonAtItsRight)
{
    withCategories({QStringLiteral("A"), QStringLiteral("Long name here")});
    open();
    const auto& chips = categories->categoriesSymbolArray();
    const auto& removes = categories->categoriesRemoveUIArray();
    ASSERT_EQ(chips.size(), 2u);
    ASSERT_EQ(removes.size(), 2u);
    // At least 44 wide and always even.
    EXPECT_EQ(chips[0]->frame(), platform::Rect(369 - 44, 10, 44, 14));
    EXPECT_EQ(removes[0]->frame().origin, (platform::Point{370, 12}));
    EXPECT_EQ(removes[1]->frame().origin, (platform::Point{369 - 44 - 17 + 1, 12}));
    // The exact width of the longer name depends on text measurement, so only the rules are
    // checked: even, above the minimum, and with its right edge in the expected place.
    EXPECT_EQ(int(chips[1]->frame().width()) % 2, 0);
    EXPECT_GT(chips[1]->frame().width(), 44);
    EXPECT_EQ(chips[1]->frame().origin.x + chips[1]->frame().width(), 369 - 44 - 17);
}

TEST_F(CategoryEditingPanelTest, NamesLoseOneCharacterAPassUntilTheRowFits)
{
    const QStringList names{QStringLiteral("Groceries and errands"), QStringLiteral("Long-running projects"),
                            QStringLiteral("Someday and maybe lists")};
    withCategories(names);
    openAtWidth(330);
    const QStringList texts = chipTexts(categories->categoriesSymbolArray());
    ASSERT_EQ(texts.size(), 3);
    // Every name has lost the same number of characters, and one more would
    // not have been needed.
    const int cut = int(names[0].size() - texts[0].size() + 4);
    ASSERT_GT(cut, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts[i], names[i].left(names[i].size() - cut) + QStringLiteral(" ...")) << i;
    // Arranges the cut row once more and checks that it fits: room is left over and no chip lies
    // outside the panel.
    EXPECT_GT(categories->arrangeCategoriesFooterForEditingAddViews(false), 0);
    EXPECT_FALSE(categories->editingSymbolOutOfWindow());

    // The next drawing, here after a live resize, starts again from the
    // full names.
    categories->editCategoriesView()->setFrameSize(platform::Size{2000, categories->editCategoriesView()->frame().height()});
    categories->editCategoriesView()->viewDidEndLiveResize();
    EXPECT_EQ(chipTexts(categories->categoriesSymbolArray()), names);
}

TEST_F(CategoryEditingPanelTest, ARowThatNeverFitsEndsWithEveryNameCut)
{
    withCategories({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Two chips of at least 44 need 88 before any gaps, so no amount of cutting fits them into 60.
    // The passes have to stop once nothing is left of either name, and a bare "..." has no blank
    // in front.
    openAtWidth(60);
    EXPECT_EQ(chipTexts(categories->categoriesSymbolArray()), (QStringList{"...", "..."}));
}

TEST_F(CategoryEditingPanelTest, RemovingACategoryThatItemsCarryAsksFirst)
{
    withCategories({QStringLiteral("A"), QStringLiteral("B")});
    editor->items = {{1, false}};
    open();
    // The answer is queued first because the alert is raised and answered inside
    // pushRemoveCategory. Keeping the category leaves both in place.
    InteractionBroker::shared().script(InteractionAnswer::buttonTitled(QStringLiteral("Keep Category")));
    categories->pushRemoveCategory(categories->categoriesRemoveUIArray().at(1));
    EXPECT_EQ(categories->numberOfCategories(), 2);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ((*lastAlert())["messageText"].string(), QStringLiteral("Items in this Category exist"));

    InteractionBroker::shared().script(InteractionAnswer::buttonTitled(QStringLiteral("Delete Category")));
    categories->pushRemoveCategory(categories->categoriesRemoveUIArray().at(1));
    EXPECT_EQ(categories->numberOfCategories(), 1);
    // The item itself survives the removal and merely loses its category, shown as -1.
    EXPECT_EQ(editor->itemCategories(), std::vector<int>{-1});
    // The last chip has no later chips to slide.
    EXPECT_FALSE(categories->runnningCategoriyRemovalAnimation());
}

TEST_F(CategoryEditingPanelTest, LaterChipsSlideIntoTheGapAndNothingElseRemovesMeanwhile)
{
    withCategories({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    open();
    // Position and shift are taken before the removal, which moves the chip. The gap to close is
    // the first chip's width, its remove button and 7 points of spacing.
    const double before = categories->categoriesSymbolArray().at(1)->frame().origin.x;
    const double shift = categories->categoriesSymbolArray().at(0)->frame().width() + 7 +
                         categories->categoriesRemoveUIArray().at(0)->frame().width();

    categories->pushRemoveCategory(categories->categoriesRemoveUIArray().at(0));
    EXPECT_FALSE(lastAlert()) << "no item carries it";
    // The panel still shows the drawing made before the removal.
    const auto removedChip = categories->categoriesSymbolArray().at(0);
    const auto slidingChip = categories->categoriesSymbolArray().at(1);
    EXPECT_EQ(chipTexts(categories->categoriesSymbolArray()), (QStringList{"A", "B", "C"}));
    // The category is gone at once, while the chip array still holds three entries until the
    // animation ends. Code that pairs the two by index has to allow for this.
    EXPECT_EQ(categories->numberOfCategories(), 2);
    EXPECT_TRUE(categories->runnningCategoriyRemovalAnimation());
    // The removed chip is only made transparent. It keeps its place in the array, so the indices
    // of the others do not change during the slide.
    EXPECT_EQ(removedChip->alphaValue(), 0.0);
    // The frame already holds the final position; the layer animation merely shows the way there.
    EXPECT_EQ(slidingChip->frame().origin.x, before + shift);
    EXPECT_TRUE(slidingChip->layer()->animationKeys().contains(QStringLiteral("moveAnimation")));
    // Freed colour: the add field offers it again and takes the focus.
    EXPECT_EQ(categories->addCategoryField()->backgroundColor(), colorOf(0));
    EXPECT_TRUE(addFieldHasFocus());

    // While chips slide, a second removal and the Done button are both ignored, so the count stays
    // at 2 and the panel stays open.
    categories->pushRemoveCategory(categories->categoriesRemoveUIArray().at(0));
    EXPECT_EQ(categories->numberOfCategories(), 2);
    categories->pushEditDone();
    EXPECT_TRUE(bars->accessoryViewVisible(categories->editCategoriesView()));

    // Once the slide is over the row is drawn from the remaining categories, and chips and
    // categories agree again.
    clock->advance(3.0);
    EXPECT_FALSE(categories->runnningCategoriyRemovalAnimation());
    EXPECT_EQ(chipTexts(categories->categoriesSymbolArray()), (QStringList{"B", "C"}));
}

TEST_F(CategoryEditingPanelTest, ClosingWithATypedNameAsksWhetherToCreateIt)
{
    open();
    type(QStringLiteral("Pending"));
    // Creating the pending name keeps the panel open, so closing takes another push of Done.
    // Dismissing drops the text and closes at once, with the count still at 1.
    InteractionBroker::shared().script(InteractionAnswer::buttonTitled(QStringLiteral("Create category")));
    categories->pushEditDone();
    EXPECT_EQ(categories->nameForCategoryId(0), QStringLiteral("Pending"));
    EXPECT_EQ((*lastAlert())["messageText"].string(),
              QStringLiteral("Do you want to continue without creating the new category?"));
    EXPECT_TRUE(bars->accessoryViewVisible(categories->editCategoriesView()));

    type(QStringLiteral("Dropped"));
    InteractionBroker::shared().script(InteractionAnswer::buttonTitled(QStringLiteral("Dismiss category")));
    categories->pushEditDone();
    EXPECT_EQ(categories->numberOfCategories(), 1);
    EXPECT_FALSE(bars->accessoryViewVisible(categories->editCategoriesView()));
}

TEST_F(CategoryEditingPanelTest, EditingAChipRenamesItsCategoryAsTheTextChanges)
{
    withCategories({QStringLiteral("Groceries and errands"), QStringLiteral("Home")});
    // Narrow enough that the first name is shown shortened, which the next assertion makes sure of
    // before the chip is activated.
    openAtWidth(150);
    const auto chip = categories->categoriesSymbolArray().at(0);
    ASSERT_NE(chip->string(), QStringLiteral("Groceries and errands")) << "shown cut";
    ASSERT_TRUE(window->makeFirstResponder(chip));
    // Activation puts the full name back. Otherwise the first keystroke would rename the category
    // to its shortened form, dots included.
    EXPECT_EQ(chip->string(), QStringLiteral("Groceries and errands"));
    EXPECT_EQ(window->firstResponder(), chip);

    const auto changed = [&](const QString& text) {
        chip->setString(text);
        // The notification is handed to the controller directly, with the chip as its object to
        // say which text changed.
        categories->textDidChange(platform::Notification{platform::TextView::DidChangeNotification, chip.get(), {}});
    };
    changed(QStringLiteral(" Errands "));
    EXPECT_EQ(categories->nameForCategoryId(0), QStringLiteral("Errands"));
    // The name belongs to the second category, so the change is not taken over and the last valid
    // name stays.
    changed(QStringLiteral("Home"));
    EXPECT_EQ(categories->nameForCategoryId(0), QStringLiteral("Errands")) << "taken";
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("refeshCategories")));
}

namespace {

// Reports activations and, as the window does, asks for the chip once more
// while it is becoming first responder.
class ReenteringController : public KQCategoriesViewController {
public:
    int activations = 0;
    void categoriesSymbolActivated(KQCategoriesSymbolTextView& chip) override
    {
        // Counted before the base class runs and before the nested request, so a second activation
        // from within would show up as an extra count.
        ++activations;
        KQCategoriesViewController::categoriesSymbolActivated(chip);
        // The nested request has to succeed without activating the chip again; if it did activate,
        // this override would call itself without end.
        EXPECT_TRUE(chip.becomeFirstResponder());
    }
};

// Builds the fixture around the subclass, which gives the tests access to its activations counter.
class ChipActivationTest : public CategoryPanelsFixtureOf<ReenteringController> {};

}  // namespace

TEST_F(ChipActivationTest, ANestedFirstResponderRequestDoesNotActivateTheChipAgain)
{
    withCategories({QStringLiteral("Work")});
    categories->pushEditCategories();
    const auto chip = categories->categoriesSymbolArray().at(0);
    EXPECT_TRUE(chip->becomeFirstResponder());
    EXPECT_EQ(categories->activations, 1);
    // The guard against nesting holds only while an activation is running, so this separate
    // request counts as the second.
    EXPECT_TRUE(chip->becomeFirstResponder());
    EXPECT_EQ(categories->activations, 2) << "a later request is a new activation";
}

TEST_F(ChipActivationTest, ChipsOfTheBarNeverTakeTheFocus)
{
    withCategories({QStringLiteral("Work")});
    // The panel is not opened here, so this chip is one of the bar's. It refuses the focus and the
    // controller hears nothing of the attempt.
    const auto chip = categories->categoriesSymbolArray().at(0);
    EXPECT_FALSE(chip->becomeFirstResponder());
    EXPECT_EQ(categories->activations, 0);
}
