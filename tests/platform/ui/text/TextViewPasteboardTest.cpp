/*
 * Checks copy, paste and cut between a text view and the general pasteboard, following both the
 * characters and their fonts. Each fixture test starts from "plain bold", whose two halves use
 * different fonts, so an attribute lookup shows whether rich text survived the trip. Commands are
 * sent by action name inside an application event, and undo is then expected to take back a whole
 * paste or cut. The pasteboard is shared, so tests that stand in for another program clear it
 * before they write to it.
 */
#include "platform/core/base/Localization.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Application.h"

#include "tests/platform/ui/text/TextViewFixture.h"
#include "tests/support/Printers.h"

using namespace platform;

namespace {

// The two fonts differ in weight and size, so these dictionaries cannot compare equal by accident.
// `typing` has to match what a text view gives to plain text, since pasted plain text is compared
// with it.
const Dictionary bold{{NSFontAttributeName, Font::boldSystemFontOfSize(14)}};
const Dictionary typing{{NSFontAttributeName, Font::userFontOfSize(12)}};

class TextViewPasteboardTest : public kqtest::TextViewFixture {
protected:
    // Characters 0 to 5, "plain " with its space, carry the typing font and 6 to 9 carry the bold
    // one. The ranges in the tests are counted from this layout.
    void SetUp() override
    {
        kqtest::TextViewFixture::SetUp();
        AttributedString text(QStringLiteral("plain "), typing);
        text.appendAttributedString(AttributedString(QStringLiteral("bold"), bold));
        view->textStorage()->setAttributedString(text);
    }
    Pasteboard& general() { return *Pasteboard::generalPasteboard(); }
    // Takes the action by name, so the command goes through the view's action lookup rather than
    // straight to a method.
    void perform(const char* action)
    {
        // Each command is a top-level event, as a menu choice is.
        Application::dispatchEvent([&] { view->tryToPerform(QString::fromLatin1(action), nullptr); });
    }
};

TEST_F(TextViewPasteboardTest, CopyWritesTheRichAndPlainFormsOfTheSelection)
{
    view->copy();  // nothing selected: the pasteboard stays as it was
    EXPECT_TRUE(general().pasteboardItems().empty());

    // Characters 4 to 9 run across the font change, so the copied text holds both styles.
    view->setSelectedRange(Range{4, 6});
    perform("copy:");
    ASSERT_EQ(general().pasteboardItems().size(), 1u);
    EXPECT_EQ(general().stringForType(PasteboardType::String), QStringLiteral("n bold"));
    const auto rtf = general().dataForType(PasteboardType::RTF);
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(rtf->startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf->contains("bold"));

    // A plain-text view offers only the plain form.
    view->setRichText(false);
    perform("copy:");
    // The list must hold the plain type and nothing else, so the RTF from the copy before has to
    // be gone: a copy replaces the old contents instead of adding to them.
    EXPECT_EQ(general().types(), QStringList{PasteboardType::String});
}

// `richView` describes the view pasted into, not the one copied from, and `keepsBold` tells
// whether the pasted text should still have the source font.
struct PasteCase {
    const char* name;
    const char* action;
    bool richView;
    bool keepsBold;
};

TEST_F(TextViewPasteboardTest, PasteTakesRichTextOnlyWhereRichTextIsWanted)
{
    const PasteCase cases[] = {
        {"rich paste", "paste:", true, true},
        {"paste as plain text", "pasteAsPlainText:", true, false},
        {"paste into a plain-text view", "paste:", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source view is rich in every row, so both forms are on offer each time and the
        // result depends only on the action and the target.
        view->setRichText(true);
        view->setSelectedRange(Range{6, 4});
        perform("copy:");
        auto target = std::make_shared<TextView>(Rect(0, 0, 100, 50));
        target->setAllowsUndo(true);
        target->setRichText(c.richView);
        window->contentView()->addSubview(target);
        target->setString(QStringLiteral("[]"));
        // The insertion point sits between the brackets. Pasting four characters there gives
        // "[bold]" and leaves the insertion point at 1 + 4 = 5; index 2, read below, is inside the
        // pasted word.
        target->setSelectedRange(Range{1, 0});
        target->tryToPerform(QString::fromLatin1(c.action), nullptr);
        // This action is sent to the target directly and not through perform(), so the event has
        // to be ended by hand.
        Application::endEvent();
        EXPECT_EQ(target->string(), QStringLiteral("[bold]"));
        EXPECT_EQ(target->selectedRange(), (Range{5, 0}));
        EXPECT_EQ(target->textStorage()->attributesAtIndex(2) == bold, c.keepsBold);
        EXPECT_EQ(target->textStorage()->attributesAtIndex(2), c.keepsBold ? bold : typing);
        target->removeFromSuperview();
    }
}

TEST_F(TextViewPasteboardTest, TextFromElsewhereArrivesInTheTypingAttributes)
{
    general().clearContents();
    general().setString_forType(QStringLiteral("two\nlines"), PasteboardType::String);
    // Selects "plain " so that the paste replaces it and leaves "bold" standing behind the new
    // text.
    view->setSelectedRange(Range{0, 6});
    perform("paste:");
    EXPECT_EQ(view->string(), QStringLiteral("two\nlinesbold"));
    EXPECT_EQ(view->textStorage()->attributesAtIndex(0), typing);
    EXPECT_EQ(undoManager().undoActionName(), localized("Paste"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("plain bold"));

    // Rich text written earlier is not used once the pasteboard changed.
    view->setSelectedRange(Range{6, 4});
    perform("copy:");
    general().clearContents();
    general().setData_forType("{\\rtf1 x}", PasteboardType::RTF);
    // The string equals the text the view has just copied, so comparing text would not reveal the
    // change. The paste must still come out in the typing font, without the bold of the earlier
    // copy.
    general().setString_forType(QStringLiteral("bold"), PasteboardType::String);
    view->setSelectedRange(Range{0, 0});
    perform("paste:");
    EXPECT_EQ(view->textStorage()->attributesAtIndex(0), typing);

    general().clearContents();  // nothing to paste: nothing happens
    perform("paste:");
    // The leading "bold" is from the paste before; the paste from an empty pasteboard added and
    // removed nothing.
    EXPECT_EQ(view->string(), QStringLiteral("boldplain bold"));
}

TEST_F(TextViewPasteboardTest, CutCopiesThenDeletesUndoably)
{
    view->setSelectedRange(Range{0, 6});
    perform("cut:");
    EXPECT_EQ(view->string(), QStringLiteral("bold"));
    EXPECT_EQ(general().stringForType(PasteboardType::String), QStringLiteral("plain "));
    EXPECT_EQ(undoManager().undoActionName(), localized("Cut"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("plain bold"));
    // Index 7 lies in the bold half, which shows that undo brings back the text without disturbing
    // the fonts after it.
    EXPECT_EQ(view->textStorage()->attributesAtIndex(7), bold);

    view->setEditable(false);  // a read-only view copies but does not cut
    view->setSelectedRange(Range{0, 5});
    perform("cut:");
    EXPECT_EQ(view->string(), QStringLiteral("plain bold"));
}

}  // namespace
