/*
 * Checks the state an item keeps, apart from how its row is drawn: level and indentation, text and
 * note, counts, search, category, check mark, colours and fonts. Each test gets a new fake editor
 * and one item attached to it. Tests steer the item by changing the editor's public fields, such
 * as its style, categories, zoom or permissions, and read the result from the item, its views or
 * the editor's list of recorded calls. Some setters pull in the editor's new values themselves,
 * while others need an explicit update call, which the tests make.
 */
#include "FakeItemEditor.h"
#include "tests/support/Printers.h"
#include "items/KQCategoryLabelView.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQTriangleButton.h"
#include "items/KQItemViewController.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTextMatcher.h"

#include "platform/core/base/Uuid.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/LayoutConstraint.h"

#include <gtest/gtest.h>

#include <optional>

using platform::AttributedString;
using platform::Color;

namespace {

// The item's text is also "item", which is the name it goes by in the editor's recorded calls.
class ItemModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_shared<FakeItemEditor>();
        item = attachedItem("item");
    }

    // Further items share the fixture's editor, and with it the style, categories and zoom; the
    // fixture's own item is left alone.
    KQItemViewControllerPtr attachedItem(const QString& text, int layer = 0)
    {
        return makeAttachedItem(editor, text, layer);
    }

    // Declared before the item, so the fixture lets go of its item first and of the editor
    // afterwards.
    std::shared_ptr<FakeItemEditor> editor;
    KQItemViewControllerPtr item;
};

// The local part also serves as the identifier of the row's view, so it has to differ between
// items.
TEST_F(ItemModelTest, GlobalUuidJoinsTheLocalOneAndTheEditorsWithAnAtSign)
{
    EXPECT_EQ(item->globalUuid(), item->localUuid() + QStringLiteral("@EDITOR-UUID"));
    EXPECT_EQ(item->itemView()->identifier(), item->localUuid());
    EXPECT_NE(attachedItem("other")->localUuid(), item->localUuid());
}

// The string gives index 3 at level 2, the two flags as 0 or 1, and then the text. This item has
// no note, so nothing follows the last colon.
TEST_F(ItemModelTest, DescriptionNamesPositionStateAndTexts)
{
    item->setIndex(3);
    item->setLayerIndex(2);
    item->setSubitemsAreHidden(true);
    EXPECT_EQ(item->description(), QStringLiteral("3@2 (group folded:1, hidden:0): item : "));
}

TEST_F(ItemModelTest, FreshItemHasTheDefaults)
{
    // Made without an editor, which is why the global identifier is empty and the indentation
    // depth is 0. The view is loaded first because the measures checked below are taken from its
    // frames.
    auto fresh = KQItemViewController::make();
    fresh->view();
    EXPECT_EQ(fresh->rank(), -1);
    EXPECT_EQ(fresh->getCategory(), -1);
    EXPECT_EQ(fresh->maxAllowedLevel(), 0);
    EXPECT_EQ(fresh->indentationDepth(), 0.0f);
    EXPECT_TRUE(fresh->globalUuid().isEmpty());
    EXPECT_EQ(fresh->itemTextFont().fontName(), QStringLiteral("Helvetica Neue"));
    EXPECT_EQ(fresh->itemNoteColor(), Color::windowFrameColor());
    EXPECT_TRUE(fresh->btnaddAndEditNote()->isHidden());
    // Measures from the interface file's frames: a 30-point row, a 24-point text view.
    EXPECT_EQ(fresh->frameSpaceHeight(), 3.0f);
    EXPECT_EQ(fresh->spaceItemTxtNotes(), 3.0f);
    EXPECT_EQ(fresh->baseLayerIndent_TextView(), 44.0f);
}

// setLayerIndex caps at the highest allowed level, here 1000, so 5000 becomes 1000. setLayer
// stores the value as given. Neither one raises a negative level to 0.
TEST_F(ItemModelTest, LevelSettersBoundOnlyWhereTheyShould)
{
    struct Case {
        int value;
        int setLayerIndex;
        int setLayer;
    };
    const Case cases[] = {{5000, 1000, 5000}, {1000, 1000, 1000}, {-3, -3, -3}, {7, 7, 7}};
    for (const Case& c : cases) {
        item->setLayerIndex(c.value);
        EXPECT_EQ(item->layer(), c.setLayerIndex) << c.value;
        item->setLayer(c.value);
        EXPECT_EQ(item->layer(), c.setLayer) << c.value;
    }
    auto unstyled = KQItemViewController::make();
    unstyled->view();
    // Without a style the cap is 0, so even a small level such as 5 is cut down to 0.
    unstyled->setLayerIndex(5);
    EXPECT_EQ(unstyled->layer(), 0) << "before a style is applied the highest level is 0";
}

// Levels up to 10 take the full depth of 25 points each. Level 11 adds 12.288, the levels up to 17
// add 30 between them, and from there each level adds one point: level 40 gives 300.288 + 21 =
// 321.288. Negative levels follow the straight part, so -2 gives -50.
TEST_F(ItemModelTest, IndentationCurve)
{
    struct Case {
        int level;
        float points;
    };
    const Case cases[] = {{0, 0},          {1, 25},         {4, 100},        {10, 250},       {11, 262.288f},
                          {12, 268.288f},  {17, 298.288f},  {18, 299.288f},  {19, 300.288f},  {40, 321.288f},
                          {100, 381.288f}, {1000, 1281.288f}, {-2, -50}};
    for (const Case& c : cases)
        EXPECT_NEAR(item->indentationForLayer(c.level), c.points, 0.002) << c.level;
}

TEST_F(ItemModelTest, IndentationOfAnUnboundedStoredLevelStaysFiniteAndFast)
{
    // The levels beyond 19 have to be computed in one go, since stepping through two billion of
    // them would take far too long. The tolerance is wide because neighbouring floats of this size
    // lie 128 apart.
    EXPECT_NEAR(item->indentationForLayer(2000000000), 300.288 + (2000000000.0 - 19), 300.0);
    editor->style->setLevelDepth(0);
    item->outlineStyleDidChange(*editor->style);
    // With no depth per level the one-point steps of the deep levels vanish too; at the default
    // depth level 50 would give 331.288.
    EXPECT_EQ(item->indentationForLayer(50), 0.0f);
}

TEST_F(ItemModelTest, DrawingForALevelMovesTheIndicator)
{
    item->drawForLayer_Animate(11, false);
    EXPECT_NEAR(item->indicatorLeadingConstraint()->constant(), 262.288, 0.002);
    item->setLayerIndexAndRedrawForLayer_animated(5000, false);
    EXPECT_EQ(item->layer(), 1000);
    // The stored level is capped, but the indicator is placed for the level that was asked for:
    // about 5281.288 points for 5000, not the 1281.288 of level 1000.
    EXPECT_NEAR(item->indicatorLeadingConstraint()->constant(), item->indentationForLayer(5000), 0.01);
}

// The arguments follow the method's name: deeper or not, ask the editor first, update the editor,
// animate. A refusal must leave both the level and the active item as they were.
TEST_F(ItemModelTest, RefusedDeeperShiftChangesNothing)
{
    item->setLayerIndex(2);
    editor->layerShiftAllowed = false;
    item->layerShift_Check_UpdateEditor_Animate(true, true, true, false);
    EXPECT_EQ(item->layer(), 2);
    EXPECT_FALSE(editor->calls.contains(QStringLiteral("setActiveItem: item")));
    // Without the check the editor's answer does not matter.
    item->layerShift_Check_UpdateEditor_Animate(true, false, true, false);
    EXPECT_EQ(item->layer(), 3);
}

// There is no level below 0 to move to, yet the call still makes the item the editor's active one,
// as a successful shift would.
TEST_F(ItemModelTest, OutdentAtLevelZeroStaysAndStillBeginsEditing)
{
    item->layerShift_Check_UpdateEditor_Animate(false, true, true, false);
    EXPECT_EQ(item->layer(), 0);
    EXPECT_EQ(editor->activeItem, item);
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("setActiveItem: item")));
}

// Folded subitems move along only if the parent is still above level 0 after the shift. From 3 to
// 2 the child goes from 4 to 3; from 1 to 0 it stays at 2. Subitems that are not folded keep their
// level.
TEST_F(ItemModelTest, FoldedSubitemsFollowAShiftOnlyAboveLevelZero)
{
    struct Case {
        int itemLevel;
        bool folded;
        int subitemLevelAfter;
        int itemLevelAfter;
    };
    // Outdenting an item whose subitems are one level deeper.
    const Case cases[] = {{1, true, 2, 0}, {3, true, 3, 2}, {3, false, 4, 2}};
    for (const Case& c : cases) {
        auto parent = attachedItem("parent", c.itemLevel);
        // The fake editor looks subitems up by the parent's index, so this index has to match the
        // key used below.
        parent->setIndex(0);
        auto child = attachedItem("child", c.itemLevel + 1);
        child->setIndex(1);
        editor->subitems[0] = {child};
        parent->setSubitemsAreHidden(c.folded);
        parent->layerShift_Check_UpdateEditor_Animate(false, false, true, false);
        EXPECT_EQ(parent->layer(), c.itemLevelAfter) << c.itemLevel << c.folded;
        EXPECT_EQ(child->layer(), c.subitemLevelAfter) << c.itemLevel << c.folded;
    }
}

// Text and note are counted together. "a b" with "c\nd" gives four characters and four words. A
// tab separates words but still counts as a character, so "a\tb" has three characters and two
// words.
TEST_F(ItemModelTest, CountsLeaveOutSpacesAndLineFeeds)
{
    struct Case {
        QString text;
        QString note;
        qint64 characters;
        qint64 words;
    };
    const Case cases[] = {{QStringLiteral("a b"), QStringLiteral("c\nd"), 4, 4},
                          {QStringLiteral("a\tb"), QString(), 3, 2},
                          {QStringLiteral("one two three"), QStringLiteral("four"), 15, 4},
                          {QStringLiteral(""), QString(), 0, 0}};
    for (const Case& c : cases) {
        auto counted = attachedItem(c.text);
        if (!c.note.isEmpty())
            counted->setNote(c.note);
        EXPECT_EQ(counted->charactersCount(), c.characters) << c.text.toStdString();
        // Read right after charactersCount(), so the remembered value has to be the one just
        // computed.
        EXPECT_EQ(counted->lastCharactersCount(), c.characters);
        EXPECT_EQ(counted->wordsCount(), c.words) << c.text.toStdString();
        EXPECT_EQ(counted->lastWordsCount(), c.words);
    }
}

// A range is a start and a length, counted from the beginning of the text or note it belongs to.
// After a match the search goes on behind it, so "aa" occurs once in "aaa". An empty needle finds
// nothing.
TEST_F(ItemModelTest, SearchFindsNonOverlappingMatchesIgnoringCase)
{
    struct Case {
        QString text;
        std::optional<QString> note;  // none: no note view; empty: a note view with no text yet
        QString needle;
        std::vector<platform::Range> textRanges;
        std::vector<platform::Range> noteRanges;
    };
    const Case cases[] = {
        {QStringLiteral("abab"), std::nullopt, QStringLiteral("ab"), {{0, 2}, {2, 2}}, {}},
        {QStringLiteral("aaa"), std::nullopt, QStringLiteral("aa"), {{0, 2}}, {}},
        {QStringLiteral("Hello"), QStringLiteral("say hello"), QStringLiteral("HELLO"), {{0, 5}}, {{4, 5}}},
        {QStringLiteral("text"), QStringLiteral("a note, a Note"), QStringLiteral("note"), {}, {{2, 4}, {10, 4}}},
        {QStringLiteral("text"), QString(), QStringLiteral("text"), {{0, 4}}, {}},
        {QStringLiteral("Äpfel"), QStringLiteral("äpfel"), QStringLiteral("ÄPFEL"), {{0, 5}}, {{0, 5}}},
        {QStringLiteral("text"), std::nullopt, QString(), {}, {}},
        {QStringLiteral("text"), std::nullopt, QStringLiteral("none"), {}, {}},
        {QStringLiteral("text"), QStringLiteral("note"), QStringLiteral("longer than both"), {}, {}},
    };
    for (const Case& c : cases) {
        auto searched = attachedItem(c.text);
        // addNote gives a note view without text, which is what this case needs; setNote with an
        // empty string would leave the item with no note.
        if (c.note && c.note->isEmpty())
            searched->addNote();
        else if (c.note)
            searched->setNote(*c.note);
        ASSERT_EQ(searched->hasNote(), c.note.has_value());
        const platform::Dictionary result = searched->searchForString(c.needle);
        EXPECT_EQ(result.allKeys(), (QStringList{"item", "resultsCount", "stringResultRanges", "noteResultRanges"}));
        EXPECT_EQ(result.value("item").string(), searched->localUuid());
        EXPECT_EQ(result.value("resultsCount").intValue(), int(c.textRanges.size() + c.noteRanges.size()));
        platform::Array texts, notes;
        for (auto r : c.textRanges)
            texts.append(r);
        for (auto r : c.noteRanges)
            notes.append(r);
        EXPECT_EQ(result.value("stringResultRanges").array(), texts) << c.text.toStdString();
        EXPECT_EQ(result.value("noteResultRanges").array(), notes) << c.text.toStdString();

        // The typed answer: the text's ranges, then the note's, after what
        // the list already held.
        std::vector<platform::Range> ranges{{99, 1}};
        const auto found = searched->appendSearchMatches(KQTextMatcher(c.needle), ranges);
        EXPECT_EQ(found.inText, qint64(c.textRanges.size())) << c.text.toStdString();
        EXPECT_EQ(found.inNote, qint64(c.noteRanges.size())) << c.text.toStdString();
        std::vector<platform::Range> expected{{99, 1}};
        expected.insert(expected.end(), c.textRanges.begin(), c.textRanges.end());
        expected.insert(expected.end(), c.noteRanges.begin(), c.noteRanges.end());
        EXPECT_EQ(ranges, expected) << c.text.toStdString();
    }
}

// The matcher and the list are reused while the text changes, so a copy of the old text kept by
// the item would give wrong matches here.
TEST_F(ItemModelTest, SearchReadsTheTextAsItIsNow)
{
    const KQTextMatcher matcher(QStringLiteral("new"));
    std::vector<platform::Range> ranges;
    EXPECT_EQ(item->appendSearchMatches(matcher, ranges).inText, 0);
    item->setItemString(QStringLiteral("a new text, NEW"));
    item->setNote(QStringLiteral("renewed"));
    const auto found = item->appendSearchMatches(matcher, ranges);
    EXPECT_EQ(found.inText, 2);
    EXPECT_EQ(found.inNote, 1);
    // In "a new text, NEW" the matches start at 2 and 12. The last range is from "renewed", where
    // the match starts at 2 of the note.
    EXPECT_EQ(ranges, (std::vector<platform::Range>{{2, 3}, {12, 3}, {2, 3}}));
    item->removeNote();
    EXPECT_EQ(item->appendSearchMatches(matcher, ranges).inNote, 0);
    // The note comes back with its text, and a text view put in place of
    // the item's own is the one searched.
    item->addNote();
    EXPECT_EQ(item->appendSearchMatches(matcher, ranges).inNote, 1);
    auto replacement = std::make_shared<KQItemTextView>(platform::Rect{0, 0, 100, 20});
    replacement->setString(QStringLiteral("nothing here"));
    item->setTextView(replacement);
    EXPECT_EQ(item->appendSearchMatches(matcher, ranges).inText, 0);
    // Changed after the view was handed over, so the item must read the view at search time and
    // not a copy taken when it was set.
    replacement->setString(QStringLiteral("news"));
    EXPECT_EQ(item->appendSearchMatches(matcher, ranges).inText, 1);
}

// Rows are coloured by rank: odd ranks get the style's colour, even ones none. The loop ends on
// rank 5, so the item is still on an odd row when the transparent colour is tried.
TEST_F(ItemModelTest, OddRanksGetTheStylesOddRowColour)
{
    const Color odd = Color::colorWithDeviceRed(0.9, 0.9, 1.0, 1.0);
    editor->style->setItemBackgroundColorOddIndex(odd);
    for (int rank : {0, 1, 2, 3, 4, 5}) {
        item->setRank(rank);
        EXPECT_EQ(item->backgroundColor().has_value(), rank % 2 == 1) << rank;
        if (rank % 2) {
            EXPECT_EQ(*item->backgroundColor(), odd);
        }
    }
    // A fully transparent odd-row colour removes the background instead.
    editor->style->setItemBackgroundColorOddIndex(Color::colorWithDeviceWhite(0, 0));
    item->outlineStyleDidChange(*editor->style);
    EXPECT_FALSE(item->backgroundColor().has_value());
    // Rank -1 keeps whatever the row had.
    auto fresh = attachedItem("fresh");
    // The colour is set by hand, so that a rank of -1 wrongly treated as odd or even would be seen
    // to replace or clear it.
    fresh->setBackgroundColor(odd);
    fresh->visibleRankDidChange();
    EXPECT_EQ(fresh->backgroundColor(), odd);
}

// An empty attributed string is ignored, not taken as a request to clear the text.
TEST_F(ItemModelTest, EmptyAttributedTextLeavesTheOldText)
{
    item->setItemStringAttributed(AttributedString());
    EXPECT_EQ(item->getItemString(), QStringLiteral("item"));
    item->setItemStringAttributed(AttributedString(QStringLiteral("new")));
    EXPECT_EQ(item->getItemString(), QStringLiteral("new"));
}

// The plain getter reports the unzoomed size even while the editor is zoomed; only the variant
// asked for zoom multiplies it, 14 by 2 to 28.
TEST_F(ItemModelTest, AttributedTextTakesTheItemsColourAndZoomedSize)
{
    editor->zoom = 2.0f;
    EXPECT_EQ(item->getAttributedItemString().attributeAtIndex(platform::NSFontAttributeName, 0).as<platform::Font>()->pointSize(),
              14.0);
    EXPECT_EQ(item->getAttributedItemStringWithZoom(true)
                  .attributeAtIndex(platform::NSFontAttributeName, 0)
                  .as<platform::Font>()
                  ->pointSize(),
              28.0);
    EXPECT_EQ(*item->getAttributedItemString().attributeAtIndex(platform::NSForegroundColorAttributeName, 0).as<Color>(),
              Color::blackColor());
}

// setNote with empty text drops the note at once. setNoteAttributed does so only if the item is
// not the editor's active one, so that a note emptied while typing does not vanish under the user.
TEST_F(ItemModelTest, NoteSettersDifferOnEmptyText)
{
    item->setNote(QStringLiteral("note"));
    EXPECT_TRUE(item->hasNote());
    EXPECT_EQ(item->getNoteString(), QStringLiteral("note"));
    item->setNote(QString());
    EXPECT_FALSE(item->hasNote());
    EXPECT_EQ(item->getNoteString(), QString());
    EXPECT_EQ(item->getAttributedNoteString(), AttributedString());

    item->setNoteAttributed(AttributedString(QStringLiteral("kept")));
    editor->activeItem = item;
    item->setNoteAttributed(AttributedString());
    EXPECT_TRUE(item->hasNote()) << "the item being edited keeps its empty note";
    editor->activeItem = nullptr;
    item->setNoteAttributed(AttributedString());
    EXPECT_FALSE(item->hasNote());
}

// Removing a note only takes its view off the container. The item keeps the view with its text, so
// adding a note again brings back the same object.
TEST_F(ItemModelTest, AddingANoteAgainBringsBackTheRemovedText)
{
    item->setNoteAttributed(AttributedString(QStringLiteral("remembered")));
    auto view = item->notesTextView();
    EXPECT_EQ(view->superview(), platform::ViewPtr(item->attachmentContainer()));
    item->removeNote();
    EXPECT_EQ(view->superview(), nullptr);
    item->addNote();
    EXPECT_EQ(item->notesTextView(), view);
    EXPECT_EQ(item->getNoteString(), QStringLiteral("remembered"));
}

TEST_F(ItemModelTest, PlainNoteBecomesTheFirstResponderOfTheWindow)
{
    // The item needs a window to move the focus in, so the editor gets one before the note is set.
    editor->window = std::make_shared<platform::Window>(platform::Rect{0, 0, 600, 400}, 0);
    item->setNote(QStringLiteral("focus"));
    EXPECT_EQ(editor->window->firstResponder(), item->notesTextView());
    EXPECT_EQ(item->notesTextView()->frame().origin.y, item->frameSpaceHeight());
    EXPECT_GT(item->notesTextView()->frame().size.height, 0);
}

// Fills the editor with two categories. A category's id is its position in this list, so 0 is the
// red "Work" and 1 the green "Home".
class ItemCategoryTest : public ItemModelTest {
protected:
    void SetUp() override
    {
        // Must run first, since the base creates the editor whose categories are filled next.
        ItemModelTest::SetUp();
        editor->categories->categories = {{QStringLiteral("Work"), red}, {QStringLiteral("Home"), green}};
    }
    const Color red = Color::colorWithDeviceRed(1, 0, 0, 1);
    const Color green = Color::colorWithDeviceRed(0, 1, 0, 1);
};

// Accepted are the positions in the list and -1, which clears the category. With two entries, 2
// and -2 are refused and the earlier choice stays.
TEST_F(ItemCategoryTest, AcceptedIdsSetTheColourOthersChangeNothing)
{
    item->setCategoryByID(1);
    EXPECT_EQ(item->getCategory(), 1);
    EXPECT_TRUE(item->hasCategory());
    EXPECT_EQ(item->categoryColor(), green);
    item->setCategoryByID(2);  // one past the last
    EXPECT_EQ(item->getCategory(), 1);
    item->setCategoryByID(-2);
    EXPECT_EQ(item->getCategory(), 1);
    item->setCategoryByID(-1);
    EXPECT_EQ(item->getCategory(), -1);
    EXPECT_FALSE(item->categoryColor().has_value());
}

// Without an editor there is no list to check an id against, so even 0 is refused.
TEST_F(ItemCategoryTest, WithoutAnEditorNoCategoryIsAccepted)
{
    auto lone = KQItemViewController::make();
    lone->view();
    lone->setCategoryByID(0);
    EXPECT_EQ(lone->getCategory(), -1);
}

// The dark theme lowers the alpha of the category's colour to 0.7. Going back to light must give
// the full colour again, so the dimming may not be applied to the stored one.
TEST_F(ItemCategoryTest, DarkThemeDimsTheCategoryColour)
{
    item->setCategoryByID(0);
    item->setTheme(KQThemeKindDark);
    EXPECT_EQ(item->categoryColor(), red.colorWithAlphaComponent(0.7));
    item->setTheme(KQThemeKindLight);
    EXPECT_EQ(item->categoryColor(), red);
}

// The label exists only while the switch is on and a category is set; losing the category removes
// it even with the switch still on.
TEST_F(ItemCategoryTest, LabelFollowsTheSwitchAndTheCategory)
{
    item->setCategoryByID(0);
    EXPECT_EQ(item->categoryLabelView(), nullptr);
    item->setShowCategoryNameLabel(true);
    ASSERT_NE(item->categoryLabelView(), nullptr);
    EXPECT_EQ(item->categoryLabelView()->superview(), item->attachmentContainer());
    EXPECT_EQ(item->categoryLabelView()->categoryLabel()->stringValue(), QStringLiteral("Work"));
    EXPECT_EQ(item->categoryLabelView()->categoryLabel()->textColor(), red);
    // The entry is renamed behind the item's back; refreshCategory() is what carries the new name
    // into the label.
    editor->categories->categories[0].name = QStringLiteral("Office");
    item->refreshCategory();
    EXPECT_EQ(item->categoryLabelView()->categoryLabel()->stringValue(), QStringLiteral("Office"));
    item->setCategoryByID(-1);
    EXPECT_EQ(item->categoryLabelView(), nullptr);
}

// Text and indicator go down to an alpha of 0.4 while the item is both checked and showing its
// checkbox. Hiding the checkbox keeps the check mark, so showing it again dims the item without
// another setIsChecked.
TEST_F(ItemModelTest, CheckedItemsDimOnlyWhileCheckboxesShow)
{
    item->showCheckbox(true);
    item->setIsChecked(true);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->textView()->alphaValue(), 0.4);
    EXPECT_EQ(item->indicator()->alphaValue(), 0.4);
    item->showCheckbox(false);
    EXPECT_EQ(item->textView()->alphaValue(), 1.0);
    EXPECT_TRUE(item->btnCheckbox()->isHidden());
    item->showCheckbox(true);
    EXPECT_EQ(item->textView()->alphaValue(), 0.4);
}

TEST_F(ItemModelTest, ContentNameMatchesOnlyTheItemsIndex)
{
    item->setIndex(7);
    EXPECT_TRUE(item->containsContentName(QStringLiteral("items.index.7")));
    EXPECT_FALSE(item->containsContentName(QStringLiteral("items.index.8")));
    // Index 70 begins with the item's own 7, so a comparison by prefix would wrongly match here.
    EXPECT_FALSE(item->containsContentName(QStringLiteral("items.index.70")));
}

// The item keeps no list of its own; the answer changes as soon as the editor has an entry under
// the item's index.
TEST_F(ItemModelTest, HasSubitemsAsksTheEditor)
{
    item->setIndex(4);
    EXPECT_FALSE(item->hasSubitems());
    editor->subitems[4] = {attachedItem("child", 1)};
    EXPECT_TRUE(item->hasSubitems());
}

TEST_F(ItemModelTest, MeasuringAnEmptyStringGivesZero)
{
    const platform::Size size = KQItemViewController::stringSize_Width_Height(AttributedString(), 100, 100);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    const AttributedString line(QStringLiteral("line"));
    // A line feed at the very end must not add an empty line to the measured size.
    const AttributedString withBreak(QStringLiteral("line\n"));
    EXPECT_EQ(KQItemViewController::calcAttributedStringSize_forWidth(withBreak, 300),
              KQItemViewController::calcAttributedStringSize_forWidth(line, 300));
}

TEST_F(ItemModelTest, StyleFontsApplyOnlyOnAFamilyOrSizeChange)
{
    // The bold face has the same family and the same size of 14, so it counts as no change and the
    // item keeps its regular font. The later step to 18 is a change of size and is applied.
    editor->style->setItemTextFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14));
    item->outlineStyleDidChange(*editor->style);
    EXPECT_EQ(item->textView()->font().fontName(), QStringLiteral("Helvetica Neue"));
    editor->style->setItemTextFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 18));
    editor->style->setItemTextColor(Color::colorWithDeviceRed(0, 0, 1, 1));
    item->outlineStyleDidChange(*editor->style);
    EXPECT_EQ(item->textView()->font().pointSize(), 18.0);
    EXPECT_EQ(item->itemTextColor(), Color::colorWithDeviceRed(0, 0, 1, 1));
    EXPECT_EQ(item->textView()->textColor(), Color::colorWithDeviceRed(0, 0, 1, 1));
}

// The indicator holds its own copies of level, theme and accent, so each change has to be passed
// on to it. An item with a category shows that colour, hence the accent is switched off until the
// category is cleared.
TEST_F(ItemModelTest, IndicatorFollowsLevelStyleThemeAndCategory)
{
    editor->style->setHideIndicatorsFromLevel(4);
    item->outlineStyleDidChange(*editor->style);
    EXPECT_EQ(item->indicator()->hiddenFromLevel(), 4);
    item->setLayerIndexAndRedrawForLayer_animated(3, false);
    EXPECT_EQ(item->indicator()->level(), 3u);
    EXPECT_TRUE(item->indicator()->itemHasText());
    const Color accent = Color::colorWithDeviceRed(0.2, 0.4, 1, 1);
    editor->theme = KQThemeKindDark;
    editor->accent = accent;
    item->updateThemeFromEditor();
    EXPECT_EQ(item->indicator()->currentTheme(), KQThemeKindDark);
    EXPECT_EQ(item->indicator()->currentAccentColor(), accent);
    EXPECT_EQ(item->btnCheckbox()->currentAccentColor(), accent);
    editor->categories->categories = {{QStringLiteral("Work"), Color::redColor()}};
    item->setCategoryByID(0);
    EXPECT_TRUE(item->indicator()->dontUseAccentColor());
    item->setCategoryByID(-1);
    EXPECT_FALSE(item->indicator()->dontUseAccentColor());
}

TEST_F(ItemModelTest, CheckboxShowsTheCheckMark)
{
    item->showCheckbox(true);
    item->setIsChecked(true);
    EXPECT_TRUE(item->btnCheckbox()->currentlyChecked());
    item->setIsChecked(false);
    EXPECT_FALSE(item->btnCheckbox()->currentlyChecked());
}

TEST_F(ItemModelTest, TriangleHoverShowsAndHidesTheGroupLine)
{
    EXPECT_EQ(item->disclosureTriangle()->item().get(), static_cast<KQIndicatorItem*>(item.get()));
    // Drops what was recorded during set-up, so the list below holds the two hover calls and
    // nothing else.
    editor->calls.clear();
    item->triangleButtonHoverBegan();
    item->triangleButtonHoverEnded();
    EXPECT_EQ(editor->calls, (QStringList{"showItemGroupLineForItem: item", "hideItemGroupLineLastDrawn"}));
}

// The hoist button stays if hoisting is allowed or if this item is the hoisted one, since it is
// then still needed to undo that. Only when neither holds does a shift hide it.
TEST_F(ItemModelTest, ShiftHidesAHoistButtonThatNoLongerApplies)
{
    struct Case {
        bool allowed;
        bool isHoisted;
        bool hiddenAfter;
    };
    const Case cases[] = {{true, false, false}, {false, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        // Shown again for each case, because the second one leaves it hidden and the third expects
        // it visible.
        item->hoistButton()->setHidden(false);
        editor->hoistingAllowed = c.allowed;
        editor->hoisted = c.isHoisted ? item : nullptr;
        item->layerShift_Check_UpdateEditor_Animate(true, false, false, false);
        EXPECT_EQ(item->hoistButton()->isHidden(), c.hiddenAfter) << c.allowed << c.isHoisted;
    }
}

// No outlineStyleDidChange is called here: the new depth must be in force as soon as the style has
// it. Level 3 lies in the straight part of the curve, so it gives 3 times 10.
TEST_F(ItemModelTest, StyleChangesReachTheItem)
{
    editor->style->setLevelDepth(10);
    EXPECT_EQ(item->indentationDepth(), 10.0f);
    EXPECT_EQ(item->indentationForLayer(3), 30.0f);
}

// Bold text comes out wrapped in a tag, while unstyled text gets none. Characters with a meaning
// in XML are escaped, so "&" becomes "&amp;".
TEST_F(ItemModelTest, StyledTextInTagForm)
{
    AttributedString text(QStringLiteral("bold"));
    text.addAttribute(platform::NSFontAttributeName, platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14),
                      platform::Range{0, 4});
    item->setItemStringAttributed(text);
    EXPECT_EQ(item->getItemStringWithXMLStyleInfo(), QStringLiteral("<b>bold</b>"));
    item->setNoteAttributed(AttributedString(QStringLiteral("a & b")));
    EXPECT_EQ(item->getNoteStringWithXMLStyleInfo(), QStringLiteral("a &amp; b"));
}

}  // namespace
