/*
 * Checks how an outline item is edited: taking and giving up focus, the modes of endItemEditing,
 * typing with undo, character replacement and highlights. The item works on its own text views
 * directly but passes requests about the outline to the editor. The fake editor logs these as
 * strings, so a test usually clears the log, acts and compares the list, order included. Shift is
 * read from modifier flags that are shared by the whole process, which is why set-up and tear-down
 * both reset them.
 */
#include "FakeItemEditor.h"
#include "TestImageData.h"
#include "TextViewFixture.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTextViewMask.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Event.h"

#include <gtest/gtest.h>

namespace {

using platform::Range;

// Three items "a", "b", "c" at indices 0 to 2 of a fake editor whose window
// (with its delegate's undo manager) holds their rows.
class ItemEditingTest : public TextViewFixture {
protected:
    void SetUp() override
    {
        // The window used below belongs to the base fixture, so its set-up runs first.
        TextViewFixture::SetUp();
        platform::Event::setCurrentModifierFlags(0);
        editor->window = window;
        for (const char* text : {"a", "b", "c"})
            items.push_back(makeItem(QString::fromLatin1(text)));
        editor->outline = items;
        // Drops whatever was logged while the items were built, so that tests start from an empty
        // list.
        editor->calls.clear();
    }
    void TearDown() override { platform::Event::setCurrentModifierFlags(0); }

    KQItemViewControllerPtr makeItem(const QString& text)
    {
        auto item = makeAttachedItem(editor, text);
        // Takes the size of the list before the item is in it, which is the position it gets when
        // the caller appends it: 0 for "a", 2 for "c".
        item->setIndex(int(items.size()));
        // The view has to be in the window for its text view to become first responder.
        window->contentView()->addSubview(item->view());
        return item;
    }
    // A mask that exists but has been taken out of the text view counts as not covering it.
    static bool covered(const KQEditorTextView& view)
    {
        return view.textViewMask() && view.textViewMask()->superview().get() == &view;
    }
    // endItemEditing receives no event, so Shift has to be set as the current state of the
    // keyboard.
    static void holdShift(bool held)
    {
        platform::Event::setCurrentModifierFlags(held ? platform::EventModifierFlags::Shift : 0);
    }

    std::shared_ptr<FakeItemEditor> editor = std::make_shared<FakeItemEditor>();
    std::vector<KQItemViewControllerPtr> items;
};

TEST_F(ItemEditingTest, ItemOwnsItsTextViewsAsTheirItem)
{
    auto& item = items[0];
    ASSERT_TRUE(item->textView());
    EXPECT_EQ(item->textView()->className(), QStringLiteral("KQItemTextView"));
    // The cast gives both sides the same base pointer type; what is compared is the identity of
    // the object.
    EXPECT_EQ(item->textView()->item().get(), static_cast<KQEditorTextViewItem*>(item.get()));
    EXPECT_EQ(item->textView()->textViewMask()->superview(), item->textView()) << "covered until edited";
    item->addNote();
    EXPECT_EQ(item->notesTextView()->className(), QStringLiteral("KQNotesTextView"));
    EXPECT_EQ(item->notesTextView()->item().get(), static_cast<KQEditorTextViewItem*>(item.get()));
    EXPECT_EQ(item->textViewEditor().get(), static_cast<KQEditorTextViewEditor*>(editor.get()));
}

TEST_F(ItemEditingTest, TextViewRequestsReachTheEditor)
{
    auto& item = items[1];
    item->makeVisibleByScrolling();
    item->moveSelectedItemsInDirectionDown(true);
    item->requestShiftLayer(false);
    item->deleteItem();
    // The log shows true as 1 and false as 0. Moving, shifting and deleting go to the editor as
    // requests for the selected items, without naming "b".
    EXPECT_EQ(editor->calls, (QStringList{"makeVisibleByScrollingWithoutSettingActive: b",
                                          "moveSelectedInDirectionDown: 1", "shiftLayerOfSelected: 0",
                                          "deleteSelected"}));
}

TEST_F(ItemEditingTest, ContainerFilesTheNoteBeforeImages)
{
    auto& item = items[0];
    ASSERT_TRUE(item->attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(4, 4), "png", 1.0f,
                                                                                 std::nullopt, nullptr));
    item->addNote();
    const auto& stack = item->attachmentContainer()->attachments();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], item->notesTextView()) << "the note goes before the image added earlier";
    EXPECT_EQ(stack[1], platform::ViewPtr(item->attachedImageViews().front()));
}

TEST_F(ItemEditingTest, LinksTakeTheLinkColourOnlyWithoutACategory)
{
    auto& item = items[0];
    editor->categories->categories = {{QStringLiteral("Work"), platform::Color::colorWithDeviceRed(1, 0, 0, 1)}};
    // 0 is the one category set above. Going back to -1 must switch the link colour on again.
    item->setCategoryByID(0);
    EXPECT_FALSE(item->textView()->linksChangeForegroundColor());
    item->setCategoryByID(-1);
    EXPECT_TRUE(item->textView()->linksChangeForegroundColor());
}

TEST_F(ItemEditingTest, BeginningToEditActivatesAndFocuses)
{
    auto& item = items[1];
    // One call has to tell the editor, move the focus, lift the mask and show both buttons. Mode 0
    // below takes back the mask and the buttons without any other operation.
    item->beginEditing();
    EXPECT_EQ(editor->calls, QStringList{"setActiveItem: b"});
    EXPECT_EQ(window->firstResponder(), item->textView());
    EXPECT_FALSE(covered(*item->textView()));
    EXPECT_FALSE(item->btnaddAndEditNote()->isHidden());
    EXPECT_DOUBLE_EQ(item->btnaddAndEditNote()->alphaValue(), 0.8);
    EXPECT_FALSE(item->hoistButton()->isHidden());

    item->endItemEditing(0);
    EXPECT_TRUE(item->btnaddAndEditNote()->isHidden());
    EXPECT_TRUE(item->hoistButton()->isHidden());
    EXPECT_TRUE(covered(*item->textView()));
}

TEST_F(ItemEditingTest, HoistButtonFollowsWhetherHoistingIsAllowed)
{
    editor->hoistingAllowed = false;
    items[0]->beginEditing();
    EXPECT_TRUE(items[0]->hoistButton()->isHidden());
    // The hoisted item keeps its button, also when it is left.
    editor->hoisted = items[1];
    // Hoisting is still not allowed at this point, so the button shows only because this item is
    // the hoisted one.
    items[1]->beginEditing();
    EXPECT_FALSE(items[1]->hoistButton()->isHidden());
    items[1]->endItemEditing(0);
    EXPECT_FALSE(items[1]->hoistButton()->isHidden());
}

TEST_F(ItemEditingTest, ShiftClickedItemBecomesTheSelectionEndInstead)
{
    auto& item = items[2];
    item->setSelectionEndFlag(true);
    // The flag redirects this one call: the item becomes the selection end, not the active item,
    // and its note button stays hidden, yet the text still gets the focus. The flag is used up in
    // doing so.
    item->beginEditing();
    EXPECT_EQ(editor->calls, QStringList{"setSelectionEndItem: c"});
    EXPECT_FALSE(item->selectionEndFlag());
    EXPECT_TRUE(item->btnaddAndEditNote()->isHidden());
    EXPECT_EQ(window->firstResponder(), item->textView());
}

TEST_F(ItemEditingTest, AShiftClickOnTheTextLeavesNoFlagThatTurnsTheNextClickIntoASelectionEnd)
{
    auto& item = items[2];
    auto mask = item->textView()->textViewMask();
    ASSERT_TRUE(mask);
    // Mouse events carry window coordinates, which is what converting to a null view gives. The
    // point (2, 2) is just inside the mask, the view that takes clicks while the text is not being
    // edited.
    const platform::Point at = mask->convertPoint_toView(platform::Point(2, 2), nullptr);
    // The flags go both into the events and into the current keyboard state, so the two agree
    // whichever one the code under test reads.
    const auto click = [&](std::uint64_t flags) {
        platform::Event::setCurrentModifierFlags(flags);
        event([&] { mask->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, at, 1, flags)); });
        event([&] { mask->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, at, 1, flags)); });
    };
    click(platform::EventModifierFlags::Shift);
    EXPECT_EQ(editor->calls, QStringList{"setSelectionEndItem: c"});
    EXPECT_FALSE(item->selectionEndFlag());

    editor->calls.clear();
    click(0);
    // Looks for single entries instead of comparing the whole list, as a plain click may log other
    // calls besides.
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("setActiveItem: c"))) << editor->calls.join(u'|').toStdString();
    EXPECT_FALSE(editor->calls.contains(QStringLiteral("setSelectionEndItem: c")));
}

// One end-editing request: the item it goes to, the mode, Shift, the
// multiple selection and filter before it, and the editor calls it makes.
struct EndCase {
    // Also becomes the name of the generated test, so it has to be unique and made of letters and
    // digits.
    const char* name;
    int item;
    unsigned mode;
    bool shift;
    QStringList expected;
    // This and the next three are positions in the list of items; -1 leaves the role unset.
    int origin = -1;
    int end = -1;
    int active = -1;
    int hidden = -1;
    bool filter = false;
    int layer = 0;
};

// Adds the parameter to the existing fixture, so each case starts with a fresh "a", "b" and "c".
class EndEditingTest : public ItemEditingTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndEditingTest, ModeRunsItsOperation)
{
    const EndCase& c = GetParam();
    // Turns a position into the item and -1 into an empty pointer, which clears the role in the
    // editor.
    auto at = [&](int i) { return i < 0 ? nullptr : items[size_t(i)]; };
    editor->origin = at(c.origin);
    editor->selectionEnd = at(c.end);
    editor->activeItem = at(c.active);
    editor->categoryFilter = c.filter;
    if (c.hidden >= 0)
        items[size_t(c.hidden)]->setItemIsHidden(true);
    items[size_t(c.item)]->setLayerIndex(c.layer);
    // Set in advance so the last check can show that leaving an item clears the flag in each case,
    // even where the mode does nothing.
    items[size_t(c.item)]->setSelectionEndFlag(true);
    // The preparation above may log calls of its own, so the log is emptied just before the
    // request.
    editor->calls.clear();
    holdShift(c.shift);
    // In the cases below mode 0 only leaves the item, 1 adds an item after it, 2 goes up, 3 goes
    // down and 4 adds one before the first item; 7 has no operation.
    items[size_t(c.item)]->endItemEditing(c.mode);
    EXPECT_EQ(editor->calls, c.expected);
    EXPECT_FALSE(items[size_t(c.item)]->selectionEndFlag());
}

// Values after the expected calls are origin, selection end, active, hidden, filter and layer. For
// a selection from "a" to "c" (0, 2), Shift and up in "c" move the end to 1 and keep the origin
// "a"; from "a" to "b" (0, 1), Shift and down in "b" move it to 2. With item 1 hidden, up from "c"
// reaches "a" and down from "a" reaches index 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, EndEditingTest,
    ::testing::Values(
        EndCase{"NormalOnlyLeaves", 1, 0, false, {}},
        EndCase{"ReturnAddsAfter", 1, 1, false, {"addItemAfterActive"}},
        EndCase{"ReturnInAFilteredOutlineSwitchesTheFilterOff", 1, 1, false,
                {"addItemAfterActive", "disableCategoryFilterAndHighlightActiveItem"}, -1, -1, -1, -1, true},
        EndCase{"CommandReturnInTheFirstItemAddsBeforeAtItsLevel", 0, 4, false, {"addItemAtIndex:Layer: 0 2"}, -1,
                -1, -1, -1, false, 2},
        EndCase{"UpInTheFirstItemEditsTheTitle", 0, 2, false, {"editTitle"}},
        EndCase{"UpActivatesThePreviousItem", 2, 2, false, {"removeMultipleSelection", "setActiveItem: b"}},
        EndCase{"UpSkipsHiddenItems", 2, 2, false, {"removeMultipleSelection", "setActiveItem: a"}, -1, -1, -1, 1},
        EndCase{"ShiftUpWithoutSelectionSelectsThisAndThePrevious", 1, 2, true,
                {"setActiveItemByIndex: 0", "setSelectionEndItem: b", "setMultipleSelectionOrigin: b"}},
        EndCase{"ShiftUpInTheFirstItemExtendsInsteadOfTheTitle", 0, 2, true,
                {"setActiveItemByIndex: 0", "setSelectionEndItem: a", "setMultipleSelectionOrigin: a"}},
        EndCase{"ShiftUpFromASingleSelectedItem", 2, 2, true,
                {"setActiveItemByIndex: 1", "setSelectionEndItem: c", "setMultipleSelectionOrigin: c"}, 2, 2},
        EndCase{"ShiftUpShrinksASpanningSelection", 2, 2, true,
                {"setSelectionEndByIndex: 1", "setMultipleSelectionOrigin: a"}, 0, 2},
        EndCase{"DownActivatesTheNextItem", 0, 3, false, {"removeMultipleSelection", "setActiveItemByIndex: 1"}},
        EndCase{"DownSkipsHiddenItems", 0, 3, false, {"removeMultipleSelection", "setActiveItemByIndex: 2"}, -1, -1,
                -1, 1},
        EndCase{"DownInTheLastItemDoesNothing", 2, 3, false, {}},
        EndCase{"ShiftDownWithoutSelectionMakesThisTheOrigin", 0, 3, true,
                {"setSelectionEndByIndex: 1", "setMultipleSelectionOrigin: a"}},
        EndCase{"ShiftDownInTheLastItemOnlySetsTheOrigin", 2, 3, true, {"setMultipleSelectionOrigin: c"}},
        EndCase{"ShiftDownFromTheActiveOrigin", 0, 3, true,
                {"setActiveItemByIndex: 1", "setSelectionEndItem: a", "setMultipleSelectionOrigin: a"}, 0, -1, 0},
        EndCase{"ShiftDownGrowsASpanningSelection", 1, 3, true,
                {"setSelectionEndByIndex: 2", "setMultipleSelectionOrigin: a"}, 0, 1},
        EndCase{"ModesAboveFourDoNothing", 1, 7, false, {}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(ItemEditingTest, DownGoesIntoTheNoteFirstThenToTheNextItem)
{
    auto& item = items[0];
    // The note needs text, because an empty one is dropped when editing ends and there would be
    // nothing to go down into.
    item->setNote(QStringLiteral("note"));
    item->beginEditing();
    editor->calls.clear();
    item->endItemEditing(3);
    EXPECT_TRUE(editor->calls.isEmpty());
    EXPECT_EQ(window->firstResponder(), item->notesTextView());
    // The same request now starts from the note, so it leaves the item. The result depends on
    // which of the two views has the focus.
    item->endItemEditing(3);
    EXPECT_EQ(editor->calls, (QStringList{"removeMultipleSelection", "setActiveItemByIndex: 1"}));
    EXPECT_TRUE(covered(*item->textView()));
    EXPECT_TRUE(covered(*item->notesTextView()));
}

TEST_F(ItemEditingTest, UpLandsInThePreviousItemsNote)
{
    items[0]->setNote(QStringLiteral("earlier note"));
    items[1]->beginEditing();
    editor->calls.clear();
    items[1]->endItemEditing(2);
    EXPECT_EQ(editor->calls, (QStringList{"removeMultipleSelection", "setActiveItem: a"}));
    // Going up reaches the note of "a" and not its title, as the note is the part directly above
    // "b".
    EXPECT_EQ(window->firstResponder(), items[0]->notesTextView());
}

TEST_F(ItemEditingTest, AnEmptyNoteIsDroppedWhateverTheMode)
{
    // Mode 7 runs no operation, so the note must be dropped apart from the handling of the modes.
    for (unsigned mode : {0u, 7u}) {
        auto& item = items[1];
        item->addNote();
        ASSERT_TRUE(item->hasNote());
        item->endItemEditing(mode);
        EXPECT_FALSE(item->hasNote()) << mode;
    }
    items[2]->setNote(QStringLiteral("kept"));
    items[2]->endItemEditing(0);
    EXPECT_TRUE(items[2]->hasNote());
}

TEST_F(ItemEditingTest, LeavingCollapsesTheSelectionWhereItIs)
{
    auto& item = items[1];
    item->setItemString(QStringLiteral("selected words"));
    item->textView()->setSelectedRange(Range{3, 5});
    item->endItemEditing(0);
    // The start stays and only the length goes: {3, 5} becomes {3, 0}.
    EXPECT_EQ(item->textView()->selectedRange(), (Range{3, 0}));
}

TEST_F(ItemEditingTest, ResigningNormalisesTextAndNoteWhenThePreferenceIsOn)
{
    for (bool normalize : {true, false}) {
        setPref("editorNormalizeStrings", normalize);
        auto& item = items[1];
        // Both texts are set again in each round, since the first round has trimmed them. The
        // title has spaces and line breaks at both ends.
        item->setItemString(QStringLiteral("  \n spaced  \n"));
        item->setNote(QStringLiteral(" note "));
        item->beginEditing();
        // Taking the focus away triggers the clean-up, without a call to endItemEditing. The note
        // is trimmed along with the title although only the title had the focus.
        window->makeFirstResponder(nullptr);
        EXPECT_EQ(item->getItemString(), normalize ? QStringLiteral("spaced") : QStringLiteral("  \n spaced  \n"));
        EXPECT_EQ(item->getNoteString(), normalize ? QStringLiteral("note") : QStringLiteral(" note "));
    }
}

TEST_F(ItemEditingTest, TypingIsUndoneThroughTheWindowsUndoManager)
{
    auto& item = items[1];
    item->beginEditing();
    // Puts the caret behind "b", so typing "ee" gives "bee".
    item->textView()->setSelectedRange(Range{1, 0});
    editor->calls.clear();
    type(*item->textView(), QStringLiteral("ee"));
    EXPECT_EQ(item->getItemString(), QStringLiteral("bee"));
    // The hint holds the whole title after the change, so this counts the report for the finished
    // word.
    EXPECT_EQ(editor->calls.count(QStringLiteral("updateTextRelatedStatsWithChangeHint: bee")), 1);
    ASSERT_TRUE(delegate->undo->canUndo());
    // A single undo has to take back both letters.
    event([&] { delegate->undo->undo(); });
    EXPECT_EQ(item->getItemString(), QStringLiteral("b"));
}

TEST_F(ItemEditingTest, StatisticsWaitUntilTheItemIsEditedAgain)
{
    auto& item = items[1];
    // Focuses the text view directly, because beginEditing would clear the flag that is set next.
    window->makeFirstResponder(item->textView());
    item->setDontInformOthersAboutTextChanges(true);
    item->textView()->setSelectedRange(Range{1, 0});
    editor->calls.clear();
    type(*item->textView(), QStringLiteral("x"));
    EXPECT_EQ(item->getItemString(), QStringLiteral("bx"));
    EXPECT_FALSE(editor->calls.join('\n').contains("updateTextRelatedStats")) << editor->calls.join('\n').toStdString();

    // The load, paste or resize that set the flag is over once the user edits
    // the item: typing reaches the statistics again.
    window->makeFirstResponder(nullptr);
    item->beginEditing();
    EXPECT_FALSE(item->dontInformOthersAboutTextChanges());
    // The title is "bx" by now, so the caret goes to 2.
    item->textView()->setSelectedRange(Range{2, 0});
    editor->calls.clear();
    type(*item->textView(), QStringLiteral("y"));
    // The logged titles show the order: scrolling is requested while the text is still "bx", the
    // statistics after it has become "bxy".
    EXPECT_EQ(editor->calls, (QStringList{"makeVisibleByScrollingWithoutSettingActive: bx",
                                          "updateTextRelatedStatsWithChangeHint: bxy"}));
}

TEST_F(ItemEditingTest, LockedInputKeepsTheText)
{
    auto& item = items[1];
    item->beginEditing();
    item->textView()->setSelectedRange(Range{1, 0});
    item->lockTextInput(true);
    type(*item->textView(), QStringLiteral("zz"));
    EXPECT_EQ(item->getItemString(), QStringLiteral("b"));
    item->lockTextInput(false);
    // The refused input must not have moved the caret from 1, so "z" lands behind "b" in the same
    // editing session.
    type(*item->textView(), QStringLiteral("z"));
    EXPECT_EQ(item->getItemString(), QStringLiteral("bz"));
}

TEST_F(ItemEditingTest, ReplacementPassComposesUmlautsAndSymbols)
{
    auto& item = items[0];
    const QString diaeresis(QChar(0x0308));
    // U+0308 is the combining diaeresis, here apart from its letter. With "u", a space and the
    // mark the three become one letter; a space, the mark and "A" likewise, which is why the space
    // after "and" disappears. After "e" the mark stays as it is. U+2217 turns into a plain
    // asterisk and "!=" into U+2260.
    item->setItemString(QStringLiteral("Mu ") + diaeresis + QStringLiteral("ller != 2 \u2217 3, e ") + diaeresis +
                        QStringLiteral(" and ") + diaeresis + QStringLiteral("A"));
    item->replaceTextViewCharacters();
    EXPECT_EQ(item->getItemString(), QStringLiteral("M\u00FCller \u2260 2 * 3, e ") + diaeresis +
                                         QStringLiteral(" and\u00C4"));
}

TEST_F(ItemEditingTest, HighlightsSelectOnRequestAndAreRemovedTogether)
{
    auto& item = items[0];
    item->setItemString(QStringLiteral("find me here"));
    item->setNote(QStringLiteral("and in the note"));
    item->textView()->setSelectedRange(Range{1, 0});
    item->highlightTextRange_select(Range{5, 2}, false);
    EXPECT_EQ(item->textView()->selectedRange(), (Range{1, 0})) << "only shown, not selected";
    // {5, 2} is "me" in the title, and {7, 3} further down is "the" in the note.
    item->highlightTextRange_select(Range{5, 2}, true);
    EXPECT_EQ(item->textView()->selectedRange(), (Range{5, 2}));
    item->highlightNotesRange_select(Range{7, 3}, true);
    EXPECT_EQ(item->notesTextView()->selectedRange(), (Range{7, 3}));
    // One call clears both views. The selections go to the start of the text, not back to the
    // caret at 1 from before the highlight.
    item->removeAllHighlightedRanges();
    EXPECT_EQ(item->textView()->selectedRange(), (Range{0, 0}));
    EXPECT_EQ(item->notesTextView()->selectedRange(), (Range{0, 0}));
}

}  // namespace

namespace {

TEST_F(ItemEditingTest, ReplacementsAreUndoneAndARefusingViewIsLeftAlone)
{
    auto& item = items[0];
    item->setItemString(QStringLiteral("1 != 2"));
    // Setting the title may have left undo steps. With these gone, the undo below can only take
    // back the replacement.
    delegate->undo->removeAllActions();
    event([&] { item->replaceTextViewCharacters(); });
    EXPECT_EQ(item->getItemString(), QStringLiteral("1 \u2260 2"));
    event([&] { delegate->undo->undo(); });
    EXPECT_EQ(item->getItemString(), QStringLiteral("1 != 2"));

    // A view that takes no edits ends the pass instead of asking forever.
    item->textView()->setEditable(false);
    // The undo has brought back "!=", so the pass finds a match that it cannot replace.
    item->replaceTextViewCharacters();
    EXPECT_EQ(item->getItemString(), QStringLiteral("1 != 2"));
}

TEST_F(ItemEditingTest, EndingTheEditSessionCollapsesTheSelectionToItsStart)
{
    // Trimming on loss of focus would change the text under the selection, so it is switched off
    // here.
    setPref("editorNormalizeStrings", false);
    auto& item = items[1];
    item->setItemString(QStringLiteral("some words"));
    item->beginEditing();
    type(*item->textView(), QStringLiteral("x"));
    item->textView()->setSelectedRange(Range{3, 4});
    // Here the session ends through the loss of focus after typing, not through endItemEditing,
    // and {3, 4} must still shrink to {3, 0}.
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(item->textView()->selectedRange(), (Range{3, 0}));
}

}  // namespace

namespace {

TEST_F(ItemEditingTest, TypingInTheNoteMeasuresTheNoteAndCountsTheItem)
{
    auto& item = items[2];
    item->setNote(QStringLiteral("n"));
    auto note = item->notesTextView();
    // With the caret behind "n", the typed line break starts a second line, which must make the
    // note taller.
    note->setSelectedRange(Range{1, 0});
    const float before = note->lastIntrinsicHeight();
    editor->calls.clear();
    type(*note, QStringLiteral("\nsecond line"));
    EXPECT_GT(note->lastIntrinsicHeight(), before) << "the note grew by a line";
    // The hint is the title "c" although the typing went into the note, so the change is counted
    // for the item as a whole.
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("updateTextRelatedStatsWithChangeHint: c")));
}

}  // namespace
