/*
 * These tests exercise the mask view that lies over a row's text view until the text is edited.
 * Mouse tests ask the layout for a character's window point, send the mask its press and release
 * as separate top-level events, then compare the item's call log, the window's first responder and
 * the selection. The remaining tests check what a text view offers outside mouse handling:
 * accessibility labels, category colour, redraw requests, the shared context menu and spell
 * checking.
 */
#include "tests/items/TextViewFixture.h"

#include "items/KQTextViewMask.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/text/TextStorage.h"

namespace {

using namespace platform;

class TextViewMaskTest : public TextViewFixture {
protected:
    void SetUp() override
    {
        TextViewFixture::SetUp();
        // Opened URLs and the current modifier flags are static, not part of the fixture, so both
        // are cleared before a test runs. The Shift-click test below ends with Shift still set.
        TextLinkOpener::resetForTesting();
        Event::setCurrentModifierFlags(0);
    }
    // The window point in the middle of a character's glyphs.
    Point windowPointOfCharacter(KQEditorTextView& view, qint64 index)
    {
        auto layout = view.layoutManager();
        const Rect r = layout->boundingRectForGlyphRange_inTextContainer(
            layout->glyphRangeForCharacterRange(Range{index, 1}), view.textContainer().get());
        // The layout answers in text container coordinates. Adding the container origin gives view
        // coordinates, and converting to a null view gives window coordinates, which mouse events
        // carry.
        const Point inView{r.midX() + view.textContainerOrigin().x, r.midY() + view.textContainerOrigin().y};
        return view.convertPoint_toView(inView, nullptr);
    }
    // Press and release are two top-level events at the same point with no drag between them,
    // which is what makes them a click to the mask.
    void click(KQTextViewMask& mask, Point at)
    {
        event([&] { mask.mouseDown(Event::mouse(EventType::LeftMouseDown, at)); });
        event([&] { mask.mouseUp(Event::mouse(EventType::LeftMouseUp, at)); });
    }
};

TEST_F(TextViewMaskTest, SetUpCoversTheViewWithAMaskForTheItemTextOrTheNote)
{
    auto mask = item->text->textViewMask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview().get(), item->text.get());
    EXPECT_EQ(mask->frame().size.width, item->text->frame().size.width);
    EXPECT_EQ(mask->coveredTextView(), KQTextViewMask::coversItemText);
    EXPECT_EQ(mask->item(), item);
    EXPECT_EQ(addNote()->textViewMask()->coveredTextView(), KQTextViewMask::coversNote);
    EXPECT_FALSE(item->note->pastingTextCanCreateNewItems());
    EXPECT_TRUE(item->text->pastingTextCanCreateNewItems());
}

TEST_F(TextViewMaskTest, AClickActivatesTheItemAndPutsTheCursorBeforeTheClickedCharacter)
{
    item->text->setString("outline");
    // The cursor starts at the end, 7, so the 3 expected below can only come from the click.
    item->text->setSelectedRange(Range{7, 0});
    auto mask = item->text->textViewMask();
    click(*mask, windowPointOfCharacter(*item->text, 3));
    // The item fake merely logs beginEditing, so the focus must have been moved by the code under
    // test.
    EXPECT_EQ(window->firstResponder(), item->text);
    EXPECT_FALSE(mask->superview());
    EXPECT_EQ(item->text->selectedRange(), (Range{3, 0}));
    // The log keeps call order: the row hears the release before editing begins.
    EXPECT_EQ(item->log->commands(), (QStringList{"row.mouseUp", "beginEditing"}));

    // Editing ends: the mask covers the text again.
    item->text->coverWithTextViewMask();
    // The same mask object returns to its place. The local pointer kept it alive while it had no
    // superview.
    EXPECT_EQ(mask->superview().get(), item->text.get());
}

TEST_F(TextViewMaskTest, AClickBesideTheTextLeavesTheCursorWhereActivationPutIt)
{
    item->text->setString("ab");
    // Position 1 is neither the start nor the end of "ab", so a jump to either one would show.
    item->text->setSelectedRange(Range{1, 0});
    // x = 280 is still inside the 300 point wide view but far to the right of two letters, so the
    // mask gets the click with no character under it.
    const Point right = item->text->convertPoint_toView(Point{280, 10}, nullptr);
    click(*item->text->textViewMask(), right);
    EXPECT_EQ(item->text->selectedRange(), (Range{1, 0}));
}

TEST_F(TextViewMaskTest, ADragIsNotAClick)
{
    item->text->setString("outline");
    auto mask = item->text->textViewMask();
    const Point at = windowPointOfCharacter(*item->text, 2);
    event([&] { mask->mouseDown(Event::mouse(EventType::LeftMouseDown, at)); });
    // The drag is reported at the very point of the press: the drag event itself rules out a
    // click, not the distance moved.
    event([&] { mask->mouseDragged(Event::mouse(EventType::LeftMouseDragged, at)); });
    EXPECT_TRUE(mask->dragged());
    event([&] { mask->mouseUp(Event::mouse(EventType::LeftMouseUp, at)); });
    // The release clears the flag, so this drag cannot spoil the next click.
    EXPECT_FALSE(mask->dragged());
    EXPECT_EQ(item->log->commands(), (QStringList{"row.mouseDragged", "row.mouseUp"}));
    EXPECT_NE(window->firstResponder(), item->text);
    EXPECT_EQ(mask->superview().get(), item->text.get());
}

TEST_F(TextViewMaskTest, ShiftClickOnTheTextExtendsTheSelectionButOnTheNoteAlsoActivatesIt)
{
    item->text->setString("text");
    auto note = addNote();
    note->setString("note");
    // The mouse events are built without flags, so Shift is set globally and holds for both clicks
    // below.
    Event::setCurrentModifierFlags(EventModifierFlags::Shift);
    click(*item->text->textViewMask(), windowPointOfCharacter(*item->text, 1));
    // The row hears the release and marks the selection's end itself.
    EXPECT_EQ(item->log->commands(), (QStringList{"row.mouseUp"}));
    // The fake changes this field only in setSelectionEndFlag, so false confirms that the mask
    // left the mark alone.
    EXPECT_FALSE(item->selectionEnd);
    EXPECT_NE(window->firstResponder(), item->text);

    click(*note->textViewMask(), windowPointOfCharacter(*note, 2));
    EXPECT_EQ(window->firstResponder(), note);
    EXPECT_EQ(note->selectedRange(), (Range{2, 0}));
}

TEST_F(TextViewMaskTest, AClickOnALinkFollowsItInTheSameClickAndPlacesTheCursor)
{
    setPref("editorEnableLinks", true);
    item->text->setString("go example.org now");
    // "go " takes three characters, so the 11 characters of the link start at 3. The click on
    // character 5 therefore lands inside it.
    item->text->textStorage()->addAttribute(NSLinkAttributeName, Value(*Url::URLWithString("https://example.org")),
                                            Range{3, 11});
    click(*item->text->textViewMask(), windowPointOfCharacter(*item->text, 5));
    ASSERT_EQ(TextLinkOpener::openedURLs().size(), 1u);
    EXPECT_EQ(item->text->selectedRange(), (Range{5, 0}));
}

TEST_F(TextViewMaskTest, AccessibilityLabelsNameTheTextAndTheNote)
{
    item->text->setString("Buy milk");
    auto note = addNote();
    note->setString("two litres");
    // The labels are read through the base class, as code that knows nothing of the two text view
    // types would read them.
    const View& text = *item->text;
    const View& noteView = *note;
    EXPECT_EQ(text.accessibilityLabel(), "Item text: Buy milk");
    EXPECT_EQ(noteView.accessibilityLabel(), "Item note: two litres");
}

TEST_F(TextViewMaskTest, CategoryColourPaintsBehindTheWholeTextAndRoundsTheCorners)
{
    item->text->setString("coloured");
    item->text->setCategoryColor(Color::yellowColor());
    // "coloured" has 8 characters, so the painted length is 8 and the attribute run below must be
    // {0, 8}.
    EXPECT_EQ(item->text->backgroundColorDrawnLength(), 8);
    ASSERT_TRUE(item->text->layer());
    EXPECT_EQ(item->text->layer()->cornerRadius(), 2);
    Range run;
    const Value bg = item->text->textStorage()->attributedString().attributeAtIndex(NSBackgroundColorAttributeName, 0, &run);
    EXPECT_EQ(*bg.as<Color>(), Color::yellowColor());
    EXPECT_EQ(run, (Range{0, 8}));
    item->text->removeCategoryColor();
    EXPECT_FALSE(item->text->categoryColor().has_value());
    EXPECT_TRUE(item->text->textStorage()->attributedString().attributeAtIndex(NSBackgroundColorAttributeName, 3).isNull());
}

TEST_F(TextViewMaskTest, ANewFrameRedrawsTheRowButTheSameFrameDoesNot)
{
    // Setting up the view may already have logged calls; from here on the log holds only what
    // setFrame causes.
    item->log->calls.clear();
    item->text->setFrame(item->text->frame());
    EXPECT_TRUE(item->log->commands().isEmpty());
    // Only the height differs from the fixture's frame, 60 instead of 40.
    item->text->setFrame(Rect(20, 120, 300, 60));
    EXPECT_EQ(item->log->commands(), QStringList{"redrawItem"});
}

TEST_F(TextViewMaskTest, TheSharedContextMenuIsFilledOnceWithCutCopyPasteAndFoldToThisLevel)
{
    auto menu = TextView::defaultMenu();
    auto second = std::make_shared<KQItemTextView>(Rect(0, 0, 100, 20));
    // The fixture's own text view has already been through this set-up, so filling the menu again
    // would push the count past 5.
    second->awakeFromNib();  // a second set-up adds nothing
    ASSERT_EQ(menu->numberOfItems(), 5);
    // The empty strings at index 3 stand for the separator and keep the three arrays in step with
    // the menu's indexes.
    const char* titles[] = {"Cut", "Copy", "Paste", "", "Fold to this level"};
    const char* actions[] = {"cut:", "copy:", "paste:", "", "foldToThisLayer:"};
    const char* keys[] = {"x", "c", "v", "", "f"};
    for (long i = 0; i < 5; ++i) {
        auto entry = menu->itemAtIndex(i);
        EXPECT_EQ(entry->isSeparatorItem(), i == 3);
        if (i == 3)
            continue;
        EXPECT_EQ(entry->title(), titles[i]);
        EXPECT_EQ(entry->action(), actions[i]);
        EXPECT_EQ(entry->keyEquivalent(), keys[i]);
    }
    EXPECT_EQ(menu->itemAtIndex(4)->keyEquivalentModifierMask(),
              EventModifierFlags::Shift | EventModifierFlags::Control | EventModifierFlags::Option);
}

TEST_F(TextViewMaskTest, SpellCheckingFollowsThePreferenceAtSetUp)
{
    for (bool on : {true, false}) {
        setPref("editorCorrectSpelling", on);
        // The view is made after the preference is written, because the setting is checked on a
        // newly made view and not on one that already exists.
        EXPECT_EQ(KQNotesTextView::make()->isContinuousSpellCheckingEnabled(), on);
    }
}

}  // namespace
