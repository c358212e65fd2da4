/*
 * Drives a focused text view through key presses, actions and direct calls, then compares its
 * text, selection, attributes, undo stack and notifications. The key tests set a string and a
 * selection, send keys through the window and read the view back. The undo tests rely on
 * consecutive typing being merged into one step until something breaks the run. A recording
 * delegate logs callbacks in the order they arrive and can refuse the start of editing or one
 * replacement, which shows who is asked, when, and what a refusal leaves untouched.
 */
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/views/Application.h"

#include "tests/platform/ui/text/TextViewFixture.h"
#include "tests/support/Printers.h"

#include <string>
#include <vector>

using namespace platform;
using kqtest::TextViewFixture;

namespace {

using Log = std::vector<std::string>;

class RecordingDelegate : public TextViewDelegate {
public:
    bool textShouldBeginEditing(TextView*) override
    {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    bool textShouldEndEditing(TextView*) override
    {
        log.push_back("shouldEnd");
        return true;
    }
    void textDidBeginEditing(const Notification&) override { log.push_back("didBegin"); }
    void textDidChange(const Notification&) override { log.push_back("didChange"); }
    void textDidEndEditing(const Notification& n) override
    {
        log.push_back("didEnd " + std::to_string(n.userInfo.value(QStringLiteral("NSTextMovement")).intValue()));
    }
    void textViewDidChangeSelection(const Notification&) override { log.push_back("selection"); }
    bool textView_shouldChangeTextInRange_replacementString(TextView*, Range range, const QString* s) override
    {
        // A null string stands for a change of attributes alone and is logged as such; a
        // replacement is logged with its range, as in "shouldChange {2, 0} c".
        log.push_back("shouldChange " + range.description().toStdString() + " " +
                      (s ? s->toStdString() : std::string("(attributes)")));
        // With nothing set in refuse, every change passes. Once it holds a value, a matching
        // replacement is refused, and so is an attribute change, whose string is null.
        return !refuse || (s && *s != *refuse);
    }
    Log log;
    bool allowBegin = true;
    std::optional<QString> refuse;  // refuses this replacement
};

// The item text views' rule: a typed space ends an undo step, so undo goes
// word by word.
class WordUndoTextView : public TextView {
public:
    using TextView::TextView;
    void keyDown(const Event& event) override
    {
        // The base class inserts the space first, so it still belongs to the step being closed;
        // breaking before the insertion would put it at the head of the next word's step.
        TextView::keyDown(event);
        if (event.keyCode() == KeyCode::Space)
            breakUndoCoalescing();
    }
};

class TextViewEditingTest : public TextViewFixture {};

TEST_F(TextViewEditingTest, TypedKeysInsertAtTheSelectionInTheTypingAttributes)
{
    type(QStringLiteral("hello"));
    EXPECT_EQ(view->string(), QStringLiteral("hello"));
    EXPECT_EQ(view->selectedRange(), (Range{5, 0}));

    view->setSelectedRange(Range{1, 3});  // "ell" replaced by one key
    type(QStringLiteral("i"));
    EXPECT_EQ(view->string(), QStringLiteral("hio"));
    EXPECT_EQ(view->selectedRange(), (Range{2, 0}));
    EXPECT_EQ(view->textStorage()->attributesAtIndex(1).value(NSFontAttributeName), Value(Font::userFontOfSize(12)));

    // Keys that are key equivalents or function keys type nothing.
    key(KeyCode::V, QStringLiteral("v"), EventModifierFlags::Command);
    // Home arrives with a private-use function-key character, not an empty string, so the view has
    // to tell it apart from text.
    key(KeyCode::Home, QString(QChar(0xF729)));
    EXPECT_EQ(view->string(), QStringLiteral("hio"));
}

TEST_F(TextViewEditingTest, DeletionAcrossRunsKeepsTheRemainingRunsAttributes)
{
    const Dictionary bold{{NSFontAttributeName, Font::boldSystemFontOfSize(12)}};
    const Dictionary plain{{NSFontAttributeName, Font::systemFontOfSize(12)}};
    // "ab" is bold and "cd" plain, so deleting {1, 2} takes one character from each run, and the
    // survivors "a" and "d" must each keep their own attributes.
    AttributedString text(QStringLiteral("abcd"), bold);
    text.setAttributes(plain, Range{2, 2});
    view->textStorage()->setAttributedString(text);

    view->setSelectedRange(Range{1, 2});
    key(KeyCode::Delete);
    EXPECT_EQ(view->string(), QStringLiteral("ad"));
    EXPECT_EQ(view->textStorage()->attributesAtIndex(0), bold);
    EXPECT_EQ(view->textStorage()->attributesAtIndex(1), plain);
    EXPECT_EQ(view->selectedRange(), (Range{1, 0}));

    key(KeyCode::Delete);          // backward: "a"
    key(KeyCode::Delete);          // at 0: nothing
    key(KeyCode::ForwardDelete);   // forward: "d"
    key(KeyCode::ForwardDelete);   // at the end: nothing
    EXPECT_EQ(view->string(), QString());
    // Typing on takes the attributes of the text that was there.
    type(QStringLiteral("x"));
    // The forward delete of "d" was the last removal, so its plain attributes are the ones typing
    // continues with, not the bold of "a".
    EXPECT_EQ(view->textStorage()->attributesAtIndex(0), plain);
}

struct MoveCase {
    const char* name;
    const char* text;
    Range start;
    unsigned short key;
    std::uint64_t flags;
    Range expected;
};

TEST_F(TextViewEditingTest, KeyBindingsMoveAndExtendTheSelection)
{
    using namespace EventModifierFlags;
    // Positions count UTF-16 units, so the emoji takes two and moving right over it goes from 1 to
    // 3. Word moves to the right stop at a word's end, those to the left at its start: in "one two
    // three" 3 goes to 7 and 8 goes to 4. In "abc\ndef" the second line starts at 4, so down from
    // 1 keeps column 1 and lands on 5. With no line above or below, the move goes to the start or
    // end of the text.
    const MoveCase cases[] = {
        {"left", "abc", {2, 0}, KeyCode::LeftArrow, 0, {1, 0}},
        {"left at start", "abc", {0, 0}, KeyCode::LeftArrow, 0, {0, 0}},
        {"left collapses", "abcd", {1, 2}, KeyCode::LeftArrow, 0, {1, 0}},
        {"right collapses", "abcd", {1, 2}, KeyCode::RightArrow, 0, {3, 0}},
        {"right over a pair", "a\xF0\x9F\x98\x80" "b", {1, 0}, KeyCode::RightArrow, 0, {3, 0}},
        {"word right", "one two three", {0, 0}, KeyCode::RightArrow, Option, {3, 0}},
        {"word right from a space", "one two three", {3, 0}, KeyCode::RightArrow, Option, {7, 0}},
        {"word left", "one two three", {9, 0}, KeyCode::LeftArrow, Option, {8, 0}},
        {"word left from word start", "one two three", {8, 0}, KeyCode::LeftArrow, Option, {4, 0}},
        {"word keeps apostrophes", "don't stop", {0, 0}, KeyCode::RightArrow, Option, {5, 0}},
        {"extend right", "abc", {1, 0}, KeyCode::RightArrow, Shift, {1, 1}},
        {"extend word right", "one two", {0, 0}, KeyCode::RightArrow, Shift | Option, {0, 3}},
        {"extend left", "abc", {2, 0}, KeyCode::LeftArrow, Shift, {1, 1}},
        {"line start", "abc\ndef", {6, 0}, KeyCode::LeftArrow, Command, {4, 0}},
        {"line end before the break", "abc\ndef", {1, 0}, KeyCode::RightArrow, Command, {3, 0}},
        {"extend to line end", "abc\ndef", {5, 0}, KeyCode::RightArrow, Command | Shift, {5, 2}},
        {"up", "abc\ndef", {5, 0}, KeyCode::UpArrow, 0, {1, 0}},
        {"up on the first line", "abc\ndef", {2, 0}, KeyCode::UpArrow, 0, {0, 0}},
        {"down", "abc\ndef", {1, 0}, KeyCode::DownArrow, 0, {5, 0}},
        {"down on the last line", "abc\ndef", {5, 0}, KeyCode::DownArrow, 0, {7, 0}},
        {"down to the empty last line", "abc\n", {1, 0}, KeyCode::DownArrow, 0, {4, 0}},
        {"up from the empty last line", "abc\n", {4, 0}, KeyCode::UpArrow, 0, {0, 0}},
        {"extend down", "abc\ndef", {1, 0}, KeyCode::DownArrow, Shift, {1, 4}},
        {"document end", "abc\ndef", {1, 0}, KeyCode::DownArrow, Command, {7, 0}},
        {"document start extended", "abc\ndef", {5, 0}, KeyCode::UpArrow, Command | Shift, {0, 5}},
        {"up in an empty text", "", {0, 0}, KeyCode::UpArrow, 0, {0, 0}},
        {"down in an empty text", "", {0, 0}, KeyCode::DownArrow, 0, {0, 0}},
        {"line end in an empty text", "", {0, 0}, KeyCode::RightArrow, Command, {0, 0}},
        {"word left in an empty text", "", {0, 0}, KeyCode::LeftArrow, Option, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->setString(QString::fromUtf8(c.text));
        view->setSelectedRange(c.start);
        key(c.key, QString(), c.flags);
        EXPECT_EQ(view->selectedRange(), c.expected);
    }
}

TEST_F(TextViewEditingTest, ExtendingBackAcrossTheAnchorFlipsTheSelection)
{
    view->setString(QStringLiteral("abcdef"));
    view->setSelectedRange(Range{3, 0});
    key(KeyCode::RightArrow, {}, EventModifierFlags::Shift);
    key(KeyCode::RightArrow, {}, EventModifierFlags::Shift);
    EXPECT_EQ(view->selectedRange(), (Range{3, 2}));
    // The anchor stays at 3 while the moving end goes 5, 4, 3, 2. Once it has passed the anchor
    // the range is written from the lower end, giving {2, 1}.
    for (int i = 0; i < 3; ++i)
        key(KeyCode::LeftArrow, {}, EventModifierFlags::Shift);
    EXPECT_EQ(view->selectedRange(), (Range{2, 1}));
}

TEST_F(TextViewEditingTest, UpAndDownKeepTheColumnAcrossAShortLine)
{
    view->setString(QStringLiteral("abcdef\nx\nabcdef"));
    view->setSelectedRange(Range{5, 0});
    // The lines start at 0, 7 and 9. Column 5 does not fit in "x", so the cursor stops at 8, yet
    // the wanted column is remembered and the next move reaches 9 + 5 = 14.
    key(KeyCode::DownArrow);
    EXPECT_EQ(view->selectedRange(), (Range{8, 0}));  // end of "x"
    key(KeyCode::DownArrow);
    EXPECT_EQ(view->selectedRange(), (Range{14, 0}));  // the column comes back
}

struct WordDeleteCase {
    const char* name;
    unsigned short key;
    std::uint64_t flags;
    const char* expected;
};

TEST_F(TextViewEditingTest, WordAndLineDeletion)
{
    using namespace EventModifierFlags;
    // With the cursor at 6, "tw" lies behind it and "o three" ahead on the line. Word deletion
    // stops at the word's edge, so it removes "tw" or "o"; line deletion removes "one tw" or "o
    // three" and leaves the line break in place.
    const WordDeleteCase cases[] = {
        {"word backward", KeyCode::Delete, Option, "one o three\nfour"},
        {"word forward", KeyCode::ForwardDelete, Option, "one tw three\nfour"},
        {"to line start", KeyCode::Delete, Command, "o three\nfour"},
        {"to line end", KeyCode::ForwardDelete, Command, "one tw\nfour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->setString(QStringLiteral("one two three\nfour"));
        view->setSelectedRange(Range{6, 0});  // between "tw" and "o"
        key(c.key, QString(), c.flags);
        EXPECT_EQ(view->string(), QString::fromUtf8(c.expected));
    }
}

TEST_F(TextViewEditingTest, ReturnTabAndOptionReturnAreTyped)
{
    // Return arrives as a carriage return but is stored as a line feed. Five key presses leave
    // four characters, since Shift-Tab adds none.
    key(KeyCode::Return, QStringLiteral("\r"));
    key(KeyCode::Return, QStringLiteral("\r"), EventModifierFlags::Option);
    key(KeyCode::Tab, QStringLiteral("\t"));
    key(KeyCode::Tab, QStringLiteral("\t"), EventModifierFlags::Option);
    key(KeyCode::Tab, QStringLiteral("\t"), EventModifierFlags::Shift);  // backtab types nothing
    EXPECT_EQ(view->string(), QStringLiteral("\n\n\t\t"));
}

TEST_F(TextViewEditingTest, TypingIsOneUndoStepUntilCoalescingBreaks)
{
    // Each key press is an event of its own, so a single undo clearing seven characters shows that
    // the view merged them into one step.
    type(QStringLiteral("one two"));
    EXPECT_EQ(undoManager().undoActionName(), localized("Typing"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QString());
    undoManager().redo();
    EXPECT_EQ(view->string(), QStringLiteral("one two"));
    EXPECT_EQ(view->selectedRange(), (Range{0, 7}));  // what came back is selected
    // Redo leaves the text selected; collapsing the selection to its right end keeps the next
    // typing from replacing it.
    key(KeyCode::RightArrow);

    // Backspacing into the typed text stays in the same step.
    type(QStringLiteral("abc"));
    key(KeyCode::Delete);
    key(KeyCode::Delete);
    type(QStringLiteral("Z"));
    EXPECT_EQ(view->string(), QStringLiteral("one twoaZ"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("one two"));

    // Moving the insertion point starts a new step.
    type(QStringLiteral("1"));
    // The cursor moves in front of the "1", so the text becomes "one two21"; undo then takes back
    // the "2" alone.
    key(KeyCode::LeftArrow);
    type(QStringLiteral("2"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("one two1"));
}

TEST_F(TextViewEditingTest, BackspacingPastTheTypedTextIsUndoneTogether)
{
    view->setString(QStringLiteral("abcd"));
    key(KeyCode::Delete);
    key(KeyCode::Delete);
    type(QStringLiteral("XY"));
    key(KeyCode::ForwardDelete);  // nothing after the end
    EXPECT_EQ(view->string(), QStringLiteral("abXY"));
    // One undo removes "XY" and brings back "cd", which returns selected as {2, 2}. The stack is
    // then empty, so the deletions, the typing and the forward delete at the end left no step of
    // their own.
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("abcd"));
    EXPECT_EQ(view->selectedRange(), (Range{2, 2}));
    EXPECT_FALSE(undoManager().canUndo());
}

class WordUndoTest : public kqtest::TextViewFixtureT<WordUndoTextView> {};

TEST_F(WordUndoTest, ASpaceBreaksCoalescingSoUndoGoesWordByWord)
{
    // The steps are "one ", "two " and "three", each space closing the step it was typed in. Three
    // undos peel them off from the end, and two redos bring back the first two.
    type(QStringLiteral("one two three"));
    const char* expected[] = {"one two ", "one ", ""};
    for (const char* text : expected) {
        undoManager().undo();
        EXPECT_EQ(view->string(), QString::fromUtf8(text));
    }
    EXPECT_FALSE(undoManager().canUndo());
    undoManager().redo();
    undoManager().redo();
    EXPECT_EQ(view->string(), QStringLiteral("one two "));
}

TEST_F(TextViewEditingTest, NotificationsFollowTheEditingProtocolInOrder)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    Log centre;
    // The empty name lets notifications of different names through, and the object limits them to
    // this view. The lambda holds a reference to the local log, so the observer is removed before
    // the test returns.
    NotificationCenter::defaultCenter().addObserver(this, QString(), view.get(), [&](const Notification& n) {
        centre.push_back(n.name.toStdString());
    });

    view->setString(QStringLiteral("ab"));  // programmatic: nobody hears it
    EXPECT_TRUE(delegate->log.empty());
    type(QStringLiteral("c"));
    type(QStringLiteral("d"));
    window->makeFirstResponder(nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);

    // Editing begins with the first typed character, not with the focus the fixture gave earlier,
    // and the second character does not ask again. For each change the question comes first, then
    // the new selection, then the change itself is announced.
    const Log expected = {"shouldBegin", "didBegin",  "shouldChange {2, 0} c", "selection", "didChange",
                          "shouldChange {3, 0} d", "selection", "didChange", "shouldEnd", "didEnd 0"};
    EXPECT_EQ(delegate->log, expected);
    const Log expectedCentre = {
        "NSTextDidBeginEditingNotification", "NSTextViewDidChangeSelectionNotification", "NSTextDidChangeNotification",
        "NSTextViewDidChangeSelectionNotification", "NSTextDidChangeNotification", "NSTextDidEndEditingNotification"};
    EXPECT_EQ(centre, expectedCentre);
}

TEST_F(TextViewEditingTest, RefusedChangesLeaveTextSelectionAndUndoAlone)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    view->setString(QStringLiteral("abc"));

    delegate->refuse = QStringLiteral("x");
    type(QStringLiteral("x"));
    EXPECT_EQ(view->string(), QStringLiteral("abc"));
    EXPECT_EQ(view->selectedRange(), (Range{3, 0}));
    type(QStringLiteral("y"));  // another replacement passes
    EXPECT_EQ(view->string(), QStringLiteral("abcy"));

    delegate->refuse = QString();  // deletions replace with ""
    key(KeyCode::Delete);
    EXPECT_EQ(view->string(), QStringLiteral("abcy"));
    // The one step on the stack is the "y": neither the refused changes nor the string set by the
    // program left anything to undo.
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("abc"));
    EXPECT_FALSE(undoManager().canUndo());

    // A view that may not begin editing, and one that is not editable, change nothing.
    window->makeFirstResponder(nullptr);
    // Losing the focus closed the session and logged its end, so the log is cleared after it; the
    // next change then has to ask to begin again.
    delegate->log.clear();
    delegate->allowBegin = false;
    window->makeFirstResponder(view);
    type(QStringLiteral("z"));
    EXPECT_EQ(view->string(), QStringLiteral("abc"));
    EXPECT_EQ(delegate->log, (Log{"shouldBegin"}));
    view->setEditable(false);
    delegate->allowBegin = true;
    EXPECT_FALSE(view->shouldChangeTextInRange_replacementString(Range{0, 0}, QStringLiteral("q")));
}

TEST_F(TextViewEditingTest, ProgrammaticProtocolUseIsUndoableLikeTyping)
{
    // The replacement pass of the items: ask, replace, signal.
    view->setString(QStringLiteral("a\"b"));
    ASSERT_TRUE(view->shouldChangeTextInRange_replacementString(Range{1, 1}, QStringLiteral("\u201C")));
    view->replaceCharactersInRange_withString(Range{1, 1}, QStringLiteral("\u201C"));
    view->didChangeText();
    // No key event surrounds these calls, so the event is ended by hand, which closes the undo
    // group before the undo below.
    Application::endEvent();
    EXPECT_EQ(view->string(), QStringLiteral("a\u201Cb"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("a\"b"));
}

TEST_F(TextViewEditingTest, DeleteActionAndSelectAll)
{
    view->setString(QStringLiteral("hello world"));
    view->delete_();  // nothing selected: nothing
    EXPECT_EQ(view->string(), QStringLiteral("hello world"));
    view->setSelectedRange(Range{5, 6});
    // The action is found by its name here, unlike the direct call above. It removes the six
    // characters of " world" and names the undo step for deletion, not typing.
    EXPECT_TRUE(view->tryToPerform(QStringLiteral("delete:"), nullptr));
    Application::endEvent();
    EXPECT_EQ(view->string(), QStringLiteral("hello"));
    EXPECT_EQ(undoManager().undoActionName(), localized("Delete"));
    view->tryToPerform(QStringLiteral("selectAll:"), nullptr);
    EXPECT_EQ(view->selectedRange(), (Range{0, 5}));
}

TEST_F(TextViewEditingTest, ADelegateMayKeepTheFocusInAViewWithChanges)
{
    class Keeper : public TextViewDelegate {
    public:
        bool textShouldEndEditing(TextView*) override { return false; }
    };
    auto keeper = std::make_shared<Keeper>();
    view->setDelegate(keeper);
    window->makeFirstResponder(nullptr);  // no changes yet: nothing to ask
    EXPECT_NE(window->firstResponder(), view);
    window->makeFirstResponder(view);
    // Typing opens the editing session, so from here the delegate is asked before the focus may
    // leave. Its refusal keeps the view as first responder and the session open.
    type(QStringLiteral("a"));
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(window->firstResponder(), view);
    EXPECT_TRUE(view->isEditingSessionOpen());
}

TEST_F(TextViewEditingTest, FindIndicatorCheckingFlagsAndTheSharedMenuAreKept)
{
    view->setString(QStringLiteral("find me"));
    EXPECT_FALSE(view->findIndicatorRange().has_value());
    view->showFindIndicatorForRange(Range{5, 9});
    EXPECT_EQ(view->findIndicatorRange(), (Range{5, 2}));  // cut to the text

    view->setContinuousSpellCheckingEnabled(true);
    EXPECT_TRUE(view->isContinuousSpellCheckingEnabled());
    EXPECT_EQ(view->string(), QStringLiteral("find me"));  // nothing is checked

    const auto menu = TextView::defaultMenu();
    ASSERT_TRUE(menu);
    // A fresh instance returns the same menu object, so changing it would change it for the other
    // text views too.
    EXPECT_EQ(std::make_shared<TextView>()->defaultMenu(), menu);  // one for all text views
}

TEST_F(TextViewEditingTest, FontAndColourApplyToAllTextAndWhatIsTypedNext)
{
    view->setString(QStringLiteral("ab"));
    const Font font = Font::fontWithName("Helvetica Neue Bold", 18);
    view->setFont(font);
    view->setTextColor(Color::redColor());
    type(QStringLiteral("c"));
    for (qint64 i = 0; i < 3; ++i) {
        EXPECT_EQ(view->textStorage()->attributesAtIndex(i).value(NSFontAttributeName), Value(font));
        EXPECT_EQ(view->textStorage()->attributesAtIndex(i).value(NSForegroundColorAttributeName),
                  Value(Color::redColor()));
    }
    EXPECT_EQ(view->font(), font);
    EXPECT_EQ(view->textColor(), Color::redColor());
}

}  // namespace
