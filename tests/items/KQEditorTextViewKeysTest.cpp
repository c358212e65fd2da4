/*
 * Presses keys on an item's text or its note and checks whether each becomes a command to the item
 * or editor, changes the text, or is ignored. Most of this is a table run by one parameterised
 * test: a row gives the state before the key, the key itself, the commands expected in the log and
 * the text afterwards. Separate tests cover how typing is grouped for undo, a view that has no
 * item, and folding by the item's level.
 */
#include "tests/items/TextViewFixture.h"

#include "platform/core/runtime/UndoManager.h"

namespace {

using namespace platform;
namespace Mod = EventModifierFlags;

// Arrow keys carry characters from the private use area of Unicode, which must never end up in the
// text.
const QString down(QChar(0xF701)), up(QChar(0xF700));

enum class In { ItemText, Note };

struct KeyCase {
    const char* name;
    unsigned short code;
    QString characters;
    // Modifiers combined with a bitwise or, 0 for none.
    std::uint64_t flags;
    In view;
    QString text;  // before, with the selection
    Range selection;
    // The item's level, 0 being the outermost. It decides whether Delete at the start moves the
    // item out or deletes it.
    int layer;
    // Gives the item a note even when the key goes to the item text. Rows that press in the note
    // get one in either case.
    bool withNote;
    // Blocks letters and spaces only. Digits, Delete, Return and command keys work as before.
    bool locked;
    QStringList commands;  // what the item and editor were asked, in order
    QString textAfter;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }


class KeyTableTest : public TextViewFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, KeyBecomesItsCommandOrReachesTheText)
{
    const KeyCase& c = GetParam();
    item->layer = c.layer;
    // The note has to exist before the next statement dereferences it.
    if (c.withNote || c.view == In::Note)
        addNote();
    KQEditorTextView& view = c.view == In::Note ? static_cast<KQEditorTextView&>(*item->note) : *item->text;
    view.setString(c.text);
    // Set after the text, because the range is meant for that text.
    view.setSelectedRange(c.selection);
    view.setLockTextInput(c.locked);
    // Setting up may log calls too. Without this the check of the first entry would see one of
    // those.
    item->log->calls.clear();

    press(view, c.code, c.characters, c.flags);

    // Stops the test here when nothing was logged, since front() on an empty list is not allowed.
    ASSERT_FALSE(item->log->calls.isEmpty());
    EXPECT_EQ(item->log->calls.front(), QStringLiteral("makeVisibleByScrolling"));  // always first
    // commands() leaves out the scrolling call, so a row with none() matches although the log is
    // not empty.
    EXPECT_EQ(item->log->commands(), c.commands);
    EXPECT_EQ(view.string(), c.textAfter);
}

// Marks the rows where the key reaches the text or is ignored, so that nothing is asked of the
// item.
QStringList none() { return {}; }

// The number after endItemEditing: tells how editing ended: 1 Return, 2 up from the start, 3 down
// from the end, 4 Command-Return. Command digits ask for the category one below the digit, so 3
// gives index 2 with the name "New 3", while 0 gives -1 and no name. Arrows and Delete become
// commands at an edge of the text only with an empty selection: {0, 2} with Delete removes "ab"
// and leaves "c", though it starts at 0. Shift wins over Option on Tab.
const KeyCase keyCases[] = {
    {"OptionDownMovesTheItemsDown", KeyCode::DownArrow, down, Mod::Option, In::ItemText, "abc", {1, 0}, 0, false, false,
     {"moveSelectedItemsInDirectionDown:YES"}, "abc"},
    {"CommandDownEntersTheNote", KeyCode::DownArrow, down, Mod::Command, In::ItemText, "abc", {1, 0}, 0, true, false,
     {"addAndEditNote"}, "abc"},
    {"DownAtTheEndWithoutNoteActivatesTheNext", KeyCode::DownArrow, down, 0, In::ItemText, "abc", {3, 0}, 0, false,
     false, {"endItemEditing:3"}, "abc"},
    {"DownAtTheEndOfTheNoteActivatesTheNext", KeyCode::DownArrow, down, 0, In::Note, "note", {4, 0}, 0, true, false,
     {"endItemEditing:3"}, "note"},
    {"DownInsideTheTextMovesTheCursor", KeyCode::DownArrow, down, 0, In::ItemText, "abc", {1, 0}, 0, false, false,
     none(), "abc"},
    {"OptionUpMovesTheItemsUp", KeyCode::UpArrow, up, Mod::Option, In::ItemText, "abc", {1, 0}, 0, false, false,
     {"moveSelectedItemsInDirectionDown:NO"}, "abc"},
    {"UpAtTheStartActivatesTheItemBefore", KeyCode::UpArrow, up, 0, In::ItemText, "abc", {0, 0}, 0, false, false,
     {"endItemEditing:2"}, "abc"},
    {"CommandUpInTheNoteReturnsToTheItemText", KeyCode::UpArrow, up, Mod::Command, In::Note, "note", {2, 0}, 0, true,
     false, {"beginEditing"}, "note"},
    {"UpInsideTheTextMovesTheCursor", KeyCode::UpArrow, up, 0, In::ItemText, "abc", {2, 0}, 0, false, false, none(),
     "abc"},
    {"ShiftTabOutdents", KeyCode::Tab, "\t", Mod::Shift, In::ItemText, "abc", {1, 0}, 1, false, false,
     {"requestShiftLayer:NO"}, "abc"},
    {"ShiftOptionTabStillOutdents", KeyCode::Tab, "\t", Mod::Shift | Mod::Option, In::ItemText, "abc", {1, 0}, 1,
     false, false, {"requestShiftLayer:NO"}, "abc"},
    {"OptionTabTypesATab", KeyCode::Tab, "\t", Mod::Option, In::ItemText, "abc", {1, 0}, 0, false, false, none(),
     "a\tbc"},
    {"TabIndents", KeyCode::Tab, "\t", 0, In::ItemText, "abc", {1, 0}, 0, false, false, {"requestShiftLayer:YES"},
     "abc"},
    {"CommandDeleteDeletesTheItems", KeyCode::Delete, "\x7f", Mod::Command, In::ItemText, "abc", {2, 0}, 0, false,
     false, {"deleteItem"}, "abc"},
    {"DeleteAtTheStartOutdentsByOneLevel", KeyCode::Delete, "\x7f", 0, In::ItemText, "abc", {0, 0}, 2, false, false,
     {"layerShift:NO Check:YES UpdateEditor:YES Animate:NO"}, "abc"},
    {"DeleteAtTheStartOfAnOutermostItemDeletesIt", KeyCode::Delete, "\x7f", 0, In::ItemText, "abc", {0, 0}, 0, false,
     false, {"deleteItem"}, "abc"},
    {"DeleteAtTheStartOfTheNoteRemovesIt", KeyCode::Delete, "\x7f", 0, In::Note, "note", {0, 0}, 0, true, false,
     {"removeNoteFromItem:", "beginEditing"}, "note"},
    {"DeleteOfASelectionAtTheStartDeletesIt", KeyCode::Delete, "\x7f", 0, In::ItemText, "abc", {0, 2}, 2, false,
     false, none(), "c"},
    {"DeleteInsideTheTextDeletesBackwards", KeyCode::Delete, "\x7f", 0, In::ItemText, "abc", {2, 0}, 0, false, false,
     none(), "ac"},
    {"OptionReturnTypesALineBreak", KeyCode::Return, "\r", Mod::Option, In::ItemText, "abc", {1, 0}, 0, false, false,
     none(), "a\nbc"},
    {"CommandReturnAddsAnItemBefore", KeyCode::Return, "\r", Mod::Command, In::ItemText, "abc", {1, 0}, 0, false,
     false, {"endItemEditing:4"}, "abc"},
    {"ReturnAddsAnItemAfter", KeyCode::Return, "\r", 0, In::ItemText, "abc", {1, 0}, 0, false, false,
     {"endItemEditing:1"}, "abc"},
    {"ReturnInTheNoteAddsAnItemAfter", KeyCode::Return, "\r", 0, In::Note, "note", {1, 0}, 0, true, false,
     {"endItemEditing:1"}, "note"},
    {"CommandThreeAsksForCategoryTwoNamedNewThree", KeyCode::Digit3, "3", Mod::Command, In::ItemText, "abc", {1, 0}, 0,
     false, false, {"addCategoryToSelected:2 createNewIfNotExistingWithName:New 3"}, "abc"},
    {"CommandNineAsksForCategoryEight", KeyCode::Digit9, "9", Mod::Command, In::ItemText, "abc", {1, 0}, 0, false,
     false, {"addCategoryToSelected:8 createNewIfNotExistingWithName:New 9"}, "abc"},
    {"CommandZeroRemovesTheCategory", KeyCode::Digit0, "0", Mod::Command, In::ItemText, "abc", {1, 0}, 0, false, false,
     {"addCategoryToSelected:-1"}, "abc"},
    {"ADigitWithoutCommandIsTyped", KeyCode::Digit3, "3", 0, In::ItemText, "abc", {3, 0}, 0, false, false, none(),
     "abc3"},
    {"ALetterIsTyped", KeyCode::X, "x", 0, In::ItemText, "abc", {3, 0}, 0, false, false, none(), "abcx"},
    {"LockedInputIgnoresLetters", KeyCode::X, "x", 0, In::ItemText, "abc", {3, 0}, 0, false, true, none(), "abc"},
    {"LockedInputIgnoresSpace", KeyCode::Space, " ", 0, In::ItemText, "abc", {3, 0}, 0, false, true, none(), "abc"},
    {"LockedInputStillTypesDigits", KeyCode::Digit5, "5", 0, In::ItemText, "abc", {3, 0}, 0, false, true, none(),
     "abc5"},
    {"LockedInputStillDeletes", KeyCode::Delete, "\x7f", 0, In::ItemText, "abc", {3, 0}, 0, false, true, none(), "ab"},
    {"LockedInputStillEndsEditingOnReturn", KeyCode::Return, "\r", 0, In::ItemText, "abc", {1, 0}, 0, false, true,
     {"endItemEditing:1"}, "abc"},
    {"LockedInputStillTakesCommandDigits", KeyCode::Digit1, "1", Mod::Command, In::ItemText, "abc", {1, 0}, 0, false,
     true, {"addCategoryToSelected:0 createNewIfNotExistingWithName:New 1"}, "abc"},
};

// Each row runs as a test of its own, named after its first field, so names must not repeat.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class EditorTextViewKeysTest : public TextViewFixture {};

TEST_F(EditorTextViewKeysTest, UndoOfTypingGoesWordByWordAfterTypedOrDeletedSpaces)
{
    auto& view = *item->text;
    // The typed space closes the first step, so there are two: "one " with its space, then "two".
    type(view, "one two");
    EXPECT_EQ(view.string(), "one two");
    event([&] { delegate->undo->undo(); });
    EXPECT_EQ(view.string(), "one ");
    event([&] { delegate->undo->undo(); });
    EXPECT_EQ(view.string(), "");

    // A deleted space ends the step as a typed one does.
    view.setString("ab cd");
    // No selection is set, so deleting starts where setString leaves the cursor, at the end.
    press(view, KeyCode::Delete, "\x7f");  // "ab c"
    press(view, KeyCode::Delete, "\x7f");  // "ab "
    press(view, KeyCode::Delete, "\x7f");  // "ab", the space
    press(view, KeyCode::Delete, "\x7f");  // "a"
    EXPECT_EQ(view.string(), "a");
    // Deleting the space closed the step that held the first three deletions. Only the fourth is
    // taken back, giving "ab" and not "ab cd".
    event([&] { delegate->undo->undo(); });
    EXPECT_EQ(view.string(), "ab");
}

TEST_F(EditorTextViewKeysTest, NoItemLeavesTheKeysToTheTextView)
{
    auto lone = std::make_shared<KQItemTextView>(Rect(0, 0, 200, 40));
    window->contentView()->addSubview(lone);
    // No nib loads this view, so its setup is called by hand.
    lone->awakeFromNib();
    // In an item Return would end editing and leave the text alone. Here it falls through to
    // ordinary typing and puts in a line break.
    press(*lone, KeyCode::Return, "\r");
    press(*lone, KeyCode::X, "x");
    EXPECT_EQ(lone->string(), "\nx");
}

TEST_F(EditorTextViewKeysTest, FoldToThisLevelAsksTheEditorWithTheItemsLevel)
{
    item->layer = 3;
    // The action is sent by its selector name with no sender, as a menu would reach it. True means
    // the view handled it.
    EXPECT_TRUE(item->text->tryToPerform("foldToThisLayer:", nullptr));
    // The level comes from the item when the action runs, so the 3 set above is what the editor is
    // asked for.
    EXPECT_EQ(item->log->commands(), QStringList{"foldDownToLayer:3"});
}

}  // namespace
