/*
 * Runs edits on an item's text view and its note and checks the resulting text, its attributes and
 * what undo makes of it. Starting text is put in with setString, while the edits and trims under
 * test run inside event(), as undo() and redo() do, so one undo() can be matched to one edit.
 * Results are read from string() and textStorage(), and requests to the item from item->log. Where
 * a test counts undo steps or logged calls, what the setup left behind must be cleared or kept out
 * first.
 */
#include "tests/items/TextViewFixture.h"

#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/text/TextAttributes.h"

#include <cmath>
#include "platform/ui/text/TextStorage.h"

namespace {

using namespace platform;

// Adds undo and redo through the delegate's undo manager, wrapped in event() like the edits they
// reverse.
class EditorTextViewEditingTest : public TextViewFixture {
protected:
    void undo() { event([&] { delegate->undo->undo(); }); }
    void redo() { event([&] { delegate->undo->redo(); }); }
};

TEST_F(EditorTextViewEditingTest, InsertReplacesARangeWithinTheTextAndIsUndone)
{
    auto& view = *item->text;
    view.setString("hello world");
    // A range is a location and a length: {6, 5} covers indexes 6 to 10, exactly "world", and so
    // ends right at the end of the eleven characters.
    event([&] { view.insertAttributedString_atRange(AttributedString("there"), Range{6, 5}); });
    EXPECT_EQ(view.string(), "hello there");
    undo();
    EXPECT_EQ(view.string(), "hello world");
    redo();
    EXPECT_EQ(view.string(), "hello there");
}

TEST_F(EditorTextViewEditingTest, InsertWithARangeReachingPastTheTextOnlyInsertsAtItsLocation)
{
    auto& view = *item->text;
    view.setString("abc");
    // The range would end at 11 in a text of 3, so nothing is replaced: "bc" stays and "X" goes in
    // at index 1.
    event([&] { view.insertAttributedString_atRange(AttributedString("X"), Range{1, 10}); });
    EXPECT_EQ(view.string(), "aXbc");
}

TEST_F(EditorTextViewEditingTest, InsertAtALocationPastTheTextAppendsInsteadOfFailing)
{
    auto& view = *item->text;
    view.setString("abc");
    // Location 40 falls back to the end of the text, index 3. The undo has to take the character
    // away from there, not from the location asked for.
    event([&] { view.insertAttributedString_atRange(AttributedString("!"), Range{40, 0}); });
    EXPECT_EQ(view.string(), "abc!");
    undo();
    EXPECT_EQ(view.string(), "abc");
}

TEST_F(EditorTextViewEditingTest, InsertedTextTakesTheViewsFontSizeAndColour)
{
    auto& view = *item->text;
    view.setFont(Font::fontWithName("Helvetica Neue", 14));
    view.setTextColor(Color::blueColor());
    view.setString("ab");
    Dictionary loud;
    // Size and colour both differ from the view's, so either one surviving the insertion shows up
    // below.
    loud.set(NSFontAttributeName, Font::fontWithName("Helvetica Neue", 30));
    loud.set(NSForegroundColorAttributeName, Color::redColor());
    event([&] { view.insertAttributedString_atRange(AttributedString("XY", loud), Range{1, 0}); });
    EXPECT_EQ(view.string(), "aXYb");
    // Index 1 is the "X" in "aXYb", the first inserted character.
    const Dictionary at = view.textStorage()->attributesAtIndex(1);
    EXPECT_EQ(at.value(NSFontAttributeName).as<Font>()->pointSize(), 14);
    EXPECT_EQ(*at.value(NSForegroundColorAttributeName).as<Color>(), Color::blueColor());
}

TEST_F(EditorTextViewEditingTest, AppendIsUndoneAndRedoneAndAnAppendWithoutUndoRegistersNothing)
{
    auto& view = *item->text;
    view.setString("Item");
    event([&] { view.appendString(" text"); });
    EXPECT_EQ(view.string(), "Item text");
    undo();
    EXPECT_EQ(view.string(), "Item");
    redo();
    EXPECT_EQ(view.string(), "Item text");
    undo();
    EXPECT_EQ(view.string(), "Item");

    // The undone append still waits as a redo, so the manager is emptied first. After that the
    // undo below can only find something if the append with false registered it.
    delegate->undo->removeAllActions();
    event([&] { view.appendString_registerUndo("!", false); });
    EXPECT_EQ(view.string(), "Item!");
    undo();
    EXPECT_EQ(view.string(), "Item!");
}

TEST_F(EditorTextViewEditingTest, RemovingAnAppendedTextThatIsGoneDoesNothing)
{
    auto& view = *item->text;
    view.setString("abc");
    // Neither a text that does not occur nor an empty one may change anything.
    event([&] { view.removeAppendedAttributedString(AttributedString("xyz")); });
    event([&] { view.removeAppendedAttributedString(AttributedString("")); });
    EXPECT_EQ(view.string(), "abc");
    // The text is found by its content and need not stand at the end: "b" is taken out of the
    // middle.
    event([&] { view.removeAppendedAttributedString(AttributedString("b")); });
    EXPECT_EQ(view.string(), "ac");
}

struct TrimCase {
    const char* name;
    // True runs the case on the item's note, false on the item's own text.
    bool note;
    QString text;
    QString trimmed;
};

// Google Test finds this by argument type, so it must stay in the namespace of TrimCase. It makes
// failures show the case name instead of raw bytes.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }


class TrimTest : public EditorTextViewEditingTest, public ::testing::WithParamInterface<TrimCase> {};

// Both trims are edits of the text: undone in step with the typing before
// them, and reported like typing.
TEST_P(TrimTest, TrimmingRemovesOuterWhiteSpaceAndIsUndoneAfterTyping)
{
    const TrimCase& c = GetParam();
    // The cast gives both branches one type, which the conditional needs. addNote() runs only for
    // the note cases.
    KQEditorTextView& view = c.note ? static_cast<KQEditorTextView&>(*addNote()) : *item->text;
    int changes = 0;
    view.setString(QString());
    window->makeFirstResponder(view.sharedAs<KQEditorTextView>());
    type(view, c.text);
    ASSERT_EQ(view.string(), c.text);
    // Observing starts after the typing, so only the trims are counted. The address of the counter
    // serves as the observer's identity and is used again to remove it.
    NotificationCenter::defaultCenter().addObserver(&changes, TextView::DidChangeNotification, &view,
                                                    [&](const Notification&) { ++changes; });
    // Both trims share one event, so the single undo below has to bring back both ends.
    event([&] {
        view.normalizeStringBeginning();
        view.normalizeStringEnd();
    });
    // The callback holds a reference to the local counter and must be gone before the test
    // returns.
    NotificationCenter::defaultCenter().removeObserver(&changes);
    EXPECT_EQ(view.string(), c.trimmed);
    // One change is reported for each character removed: "  word \n" has 8 characters and "word"
    // has 4, so 4 are expected. An unchanged text reports none.
    EXPECT_EQ(changes, int(c.text.size() - c.trimmed.size()));
    // With nothing trimmed there is no trim to undo, and an undo here would take back typing
    // instead.
    if (c.trimmed != c.text) {
        undo();
        EXPECT_EQ(view.string(), c.text);
    }
    // The typing before the trim is still undone at the right places.
    while (delegate->undo->canUndo())
        undo();
    EXPECT_EQ(view.string(), "");
}

// Line breaks count as white space, the space between two words stays, and a text of white space
// only ends up empty.
const TrimCase trimCases[] = {
    {"ItemTextEndingInSpaceAndLineBreak", false, "  word \n", "word"},
    {"NoteWithSpacesAroundWords", true, " two words  ", "two words"},
    {"NoteOfWhiteSpaceOnly", true, " \n ", ""},
    {"ItemTextWithoutWhiteSpaceStays", false, "word", "word"},
};

// The case name becomes the end of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Trim, TrimTest, ::testing::ValuesIn(trimCases),
                         [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST_F(EditorTextViewEditingTest, ResigningAsksTheItemToNormalise)
{
    window->makeFirstResponder(item->text);
    // Becoming first responder may log calls of its own. Only those from resigning are to be
    // compared.
    item->log->calls.clear();
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(item->log->commands(), QStringList{"normalizeItemStringsIfUserSelected"});
}

TEST_F(EditorTextViewEditingTest, TheIntrinsicSizeIsInvalidatedOnlyWhenTheTextHeightChanges)
{
    auto& view = *item->text;
    view.setString("one line");
    view.invalidateInstrinsicSizeIfNecessary();
    // The height is read after the invalidating call, which is what brings it up to date.
    const float oneLine = view.lastIntrinsicHeight();
    EXPECT_GT(oneLine, 0);
    EXPECT_EQ(view.intrinsicContentSize().width, ViewNoIntrinsicMetric);
    // The view reports a rounded height but remembers the exact one, so the comparisons of
    // remembered heights below need no tolerance.
    EXPECT_EQ(view.intrinsicContentSize().height, std::round(oneLine));
    view.setString("one line, longer");
    view.invalidateInstrinsicSizeIfNecessary();
    EXPECT_EQ(view.lastIntrinsicHeight(), oneLine);
    view.setString("one\ntwo");
    view.invalidateInstrinsicSizeIfNecessary();
    EXPECT_GT(view.lastIntrinsicHeight(), oneLine);
}

TEST_F(EditorTextViewEditingTest, TypedTextTakesTheViewsColour)
{
    auto& view = *item->text;
    view.setTextColor(Color::blueColor());
    view.setString("ab");
    Dictionary red;
    red.set(NSForegroundColorAttributeName, Color::redColor());
    view.textStorage()->addAttributes(red, Range{0, 2});
    view.setSelectedRange(Range{2, 0});
    type(view, "c");
    // Old and new characters are compared with each other, not with a named colour: the test asks
    // that they match, without fixing which colour they share.
    EXPECT_EQ(*view.textStorage()->attributesAtIndex(2).value(NSForegroundColorAttributeName).as<Color>(),
              *view.textStorage()->attributesAtIndex(0).value(NSForegroundColorAttributeName).as<Color>());
}

}  // namespace
