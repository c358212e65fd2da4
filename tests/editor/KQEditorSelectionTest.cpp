/*
 * Fills small outlines in a live editor window, runs selection and activation calls on them, and
 * compares the result with short strings of item names. Items are addressed by their position in
 * the filled outline, and that position counts hidden items too. Selection state is read from the
 * editor, while its visible effects are read from the overlay mask, the text lock, the window's
 * first responder and the group line values of the rows. The modifier flags are shared by all
 * events, so they have to be put back after a test that sets them.
 */
#include "EditorFixture.h"

#include "editor/KQHighlightingController.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemBackView.h"
#include "items/KQItemTextView.h"
#include "items/KQSelectionMaskView.h"
#include "items/KQTextViewMask.h"
#include "platform/core/base/Url.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <functional>

namespace {

using platform::Rect;

// The editor's view in a window of its own, so the items' texts can take
// the focus, and names for the items of the outline a test fills in.
class SelectionTest : public EditorFixture {
protected:
    // The base set-up runs first because the editor is used straight after it. The window already
    // exists by then, since it is made with the fixture object. Without the window there would be
    // no first responder for the focus checks to read.
    void SetUp() override
    {
        EditorFixture::SetUp();
        window->setContentView(editor->view());
        editor->setDocWindow(window);
    }
    // The flags belong to the event class and not to a window or editor. Shift, once set by the
    // arrow key test, would otherwise still be held down in the tests that follow.
    void TearDown() override { platform::Event::setCurrentModifierFlags(0); }

    // The fixture's fill, for a test that fills the editor more than once:
    // the items hidden before leave the hidden list with their outline.
    std::vector<ItemPtr> refill(std::initializer_list<std::pair<const char*, int>> list)
    {
        editor->makeManyItemsPresent(editor->nonDisplayItems());
        return fill(list);
    }
    // A0 B0 C0 D0 [f] with E1 F1 hidden, then G0: items 0 to 6.
    void fillWithFoldedGroup()
    {
        // The numbers are indentation levels, so E and F at level 1 after D are D's subitems. G
        // stays items[6] after the fold, because this list keeps hidden items in their places.
        items = refill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 1}, {"F", 1}, {"G", 0}});
        fold(items[3]);
    }
    // Folds without going through a user command: the parent is flagged, then its subitems are
    // hidden one after the other. Both halves are needed, as the flag only marks the parent and
    // hiding only concerns the subitems.
    void fold(const ItemPtr& parent)
    {
        parent->setSubitemsAreHidden(true);
        // The hiding is bracketed as one edit of the outline order. The consistency check comes
        // after the bracket is closed, when all the subitems have been dealt with.
        editor->beginEditingOutlineOrder();
        for (const auto& subitem : editor->itemsFetcher()->subitemsOfItem(parent))
            editor->hideItem(subitem);
        editor->endEditingOutlineOrder();
        editor->checkOutlineConsistency();
        // Rows have gone from the table, so the layout is brought up to date before a test looks
        // at row frames.
        editor->view()->layoutSubtreeIfNeeded();
    }

    // Joins the item texts with single spaces, with a dash for a null item: A, null and C give "A
    // - C". An empty list gives an empty string, which the tables use for "nothing selected".
    static std::string texts(const std::vector<ItemPtr>& list)
    {
        QStringList names;
        for (const auto& item : list)
            names << (item ? item->getItemString() : QStringLiteral("-"));
        return names.join(QLatin1Char(' ')).toStdString();
    }
    // Uses the same dash for null as the list version, so a missing active item, end or origin can
    // be written in a table as "-".
    static std::string name(const ItemPtr& item)
    {
        return item ? item->getItemString().toStdString() : std::string("-");
    }
    // Asks for the superview first, so a mask that is off screen is told apart from one on screen
    // that covers no items, which would give an empty string. There has to be a mask, so this
    // cannot be called after the editor's cleanUp.
    std::string overlaid() const
    {
        const auto mask = editor->highlightingMask();
        return mask->superview() ? texts(mask->overlaysItems()) : std::string("(off screen)");
    }
    // The items whose text input is locked.
    std::string locked() const
    {
        // Reads the editor's own outline, so a lock left on an item anywhere in it shows up, not
        // just one on the selected items.
        std::vector<ItemPtr> list;
        for (const auto& item : editor->outlineList())
            if (item->textView()->lockTextInput())
                list.push_back(item);
        return texts(list);
    }
    std::shared_ptr<platform::Responder> focus() const { return window->firstResponder(); }

    // Made by the member initialiser, and therefore ready before SetUp puts the editor's view into
    // it.
    std::shared_ptr<platform::Window> window =
        std::make_shared<platform::Window>(Rect{0, 0, 600, 400}, platform::WindowStyleMask::Titled);
    // The items of the latest fill in outline order. The pointers keep an item reachable by its
    // old position after it is hidden, which the outline's displayed rows could not do.
    std::vector<ItemPtr> items;
};

// ---- the multiple selection ----

struct SelectionCase {
    // Put into the trace, so a failure inside the loop names its case.
    const char* name;
    // Position in items of the one made active before act runs.
    int active;
    std::function<void(KQEditorViewController&, const std::vector<KQEditorViewController::ItemPtr>&)> act;
    // Name of the effective active item afterwards, or "-" for none.
    const char* activeAfter;
    const char* end;
    // All items in the range, hidden subitems included. It can therefore be longer than the
    // overlay's list.
    const char* selected;
    // Only the displayed items under the mask, or "(off screen)" when the mask has no superview.
    const char* overlay;
    // The item the range was started from. It need not be the active item: after activating B
    // inside A to C, the origin is still A.
    const char* origin;
};

TEST_F(SelectionTest, SelectionRangesOverAFoldedGroup)
{
    using Items = std::vector<ItemPtr>;
    // The outline is A B C D G with E and F folded under D. A range from D to G thus selects "D E
    // F G" but overlays only "D G". A range that ends on D takes E and F along, although they come
    // after the named end.
    const SelectionCase cases[] = {
        {"down over the folded group", 3, [](auto& e, const Items& i) { e.setSelectionEndItem(i[6]); }, "D", "G",
         "D E F G", "D G", "D"},
        // Activating the top ended the (empty) selection before and with it
        // the origin; the keyboard puts it back itself.
        {"upwards: the top becomes active", 6, [](auto& e, const Items& i) { e.setSelectionEndItem(i[3]); }, "D",
         "G", "D E F G", "D G", "-"},
        {"ending on the folded item takes its subitems", 1,
         [](auto& e, const Items& i) { e.setSelectionEndItem(i[3]); }, "B", "D", "B C D E F", "B C D", "B"},
        {"by index", 0, [](auto& e, const Items&) { e.setSelectionEndByIndex(2); }, "A", "C", "A B C", "A B C", "A"},
        {"the active item ends the selection", 3,
         [](auto& e, const Items& i) {
             // The range down to G is made first so that there is something to end. Naming the
             // active D as the end then leaves no range of one item: end, overlay and origin are
             // all gone.
             e.setSelectionEndItem(i[6]);
             e.setSelectionEndItem(i[3]);
         },
         "D", "-", "", "(off screen)", "-"},
        {"shrinking towards the active item", 0,
         [](auto& e, const Items& i) {
             // The second call replaces the end and does not add to the range. A to G becomes A to
             // B, and the origin A is kept.
             e.setSelectionEndItem(i[6]);
             e.setSelectionEndItem(i[1]);
         },
         "A", "B", "A B", "A B", "A"},
        {"activating an item outside ends it", 0,
         [](auto& e, const Items& i) {
             // The range is A to C and G lies outside it, so activating G drops the end, the
             // overlay and the origin together.
             e.setSelectionEndItem(i[2]);
             e.setActiveItem(i[6]);
         },
         "G", "-", "", "(off screen)", "-"},
        {"activating an item inside keeps it", 0,
         [](auto& e, const Items& i) {
             // B lies within A to C, so only the active item moves. Range, end and origin stay,
             // which shows that the active item does not have to be the top of the range.
             e.setSelectionEndItem(i[2]);
             e.setActiveItem(i[1]);
         },
         "B", "C", "A B C", "A B C", "A"},
        {"select all", 2, [](auto& e, const Items&) { e.selectAllItems(); }, "A", "G", "A B C D E F G",
         "A B C D G", "A"},
        {"the current group", 3, [](auto& e, const Items&) { e.selectCurrentGroup(); }, "D", "F", "D E F", "D",
         "D"},
        {"the group of an item without subitems", 2, [](auto& e, const Items&) { e.selectCurrentGroup(); }, "C", "-",
         "", "(off screen)", "-"},
        {"deactivating", 0,
         [](auto& e, const Items& i) {
             // A range is set up first, so the case also shows that no end, overlay or origin
             // outlives the active item.
             e.setSelectionEndItem(i[2]);
             e.deactivateActiveItem();
         },
         "-", "-", "", "(off screen)", "-"},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh outline, as the one before may have left a range or another
        // active item.
        fillWithFoldedGroup();
        editor->setActiveItem(items[size_t(c.active)]);
        c.act(*editor, items);
        EXPECT_EQ(name(editor->effectiveActiveItem()), std::string(c.activeAfter));
        EXPECT_EQ(name(editor->getSelectionEndItem()), std::string(c.end));
        EXPECT_EQ(texts(editor->selectedItems()), std::string(c.selected));
        EXPECT_EQ(overlaid(), std::string(c.overlay));
        EXPECT_EQ(name(editor->getMultipleSelectionOrigin()), std::string(c.origin));
        // While a range is selected its top types nothing; without one no item is locked.
        EXPECT_EQ(locked(), editor->selectedItems().empty() ? std::string() : name(editor->selectedItems().front()));
    }
}

TEST_F(SelectionTest, GroupSelectionsOfTheParentAndTheRoot)
{
    // By level, R holds P and Q, P holds X, and X holds Y. Y's parent group is thus X with Y, and
    // its root group runs from R to Q. S is at level 0 again and belongs to neither.
    items = refill({{"R", 0}, {"P", 1}, {"X", 2}, {"Y", 3}, {"Q", 1}, {"S", 0}});
    editor->setActiveItem(items[3]);
    editor->selectCurrentParentsGroup();
    EXPECT_EQ(name(editor->effectiveActiveItem()), "X");
    EXPECT_EQ(texts(editor->selectedItems()), "X Y");

    // The command before made X active, so Y is activated again to start the search for the root
    // from the deepest level.
    editor->setActiveItem(items[3]);
    editor->selectCurrentRootGroup();
    EXPECT_EQ(name(editor->effectiveActiveItem()), "R");
    EXPECT_EQ(texts(editor->selectedItems()), "R P X Y Q");
}

TEST_F(SelectionTest, SelectAllOnAnOutlineOfOneItemSelectsNothing)
{
    // With one item the first and the last are the same, so there is no end item to set. The item
    // still becomes active, but no overlay appears and its text stays open for typing.
    items = refill({{"only", 0}});
    editor->selectAllItems();
    EXPECT_EQ(editor->effectiveActiveItem(), items[0]);
    EXPECT_TRUE(editor->selectedItems().empty());
    EXPECT_FALSE(editor->getSelectionEndItem());
    EXPECT_FALSE(editor->highlightingMask()->superview());
    EXPECT_FALSE(items[0]->textView()->lockTextInput());
}

TEST_F(SelectionTest, TheOverlayStandsOverTheDisplayedRowsOfTheRange)
{
    fillWithFoldedGroup();
    editor->setActiveItem(items[3]);
    editor->setSelectionEndItem(items[6]);
    const auto mask = editor->highlightingMask();
    // Over the table, in the view that holds it, and in front of it.
    ASSERT_EQ(mask->superview(), editor->editorTableView()->superview());
    // The last subview is drawn on top, so the mask has to be at the back of the list to cover the
    // table.
    EXPECT_EQ(mask->superview()->subviews().back(), mask);
    // Frames are only compared after a layout pass, which places both the mask and the rows.
    editor->view()->layoutSubtreeIfNeeded();
    // The item view sits inside its table row. The row's frame is the one that shares a coordinate
    // space with the mask.
    const Rect rowD = items[3]->itemView()->superview()->frame();
    const Rect rowG = items[6]->itemView()->superview()->frame();
    EXPECT_EQ(mask->frame().origin, rowD.origin);
    // Only two rows add up here, though four items are selected: the hidden E and F take no
    // height.
    EXPECT_DOUBLE_EQ(mask->frame().height(), float(rowD.height()) + float(rowG.height()));
    EXPECT_DOUBLE_EQ(mask->frame().maxY(), rowG.maxY());

    // Showing it again over another range moves it; it is added only once.
    editor->showSelectionMaskFromIndex_ToIndex(2, 0);
    // The indices were given as 2 and 0, end before start, and the overlay still runs from A at
    // the top to C. Its frame is read after this layout pass.
    editor->view()->layoutSubtreeIfNeeded();
    EXPECT_EQ(texts(mask->overlaysItems()), "A B C");
    EXPECT_EQ(mask->frame().origin, items[0]->itemView()->superview()->frame().origin);
    // Counts by pointer. A second insertion of the same mask would give 2.
    EXPECT_EQ(std::count(mask->superview()->subviews().begin(), mask->superview()->subviews().end(), mask), 1);
    // Indices outside the outline show nothing new.
    editor->showSelectionMaskFromIndex_ToIndex(0, 7);
    // The outline has seven items, so 7 is one past the last valid index. The call is ignored as a
    // whole and not clamped to G, and the former range stays.
    EXPECT_EQ(texts(mask->overlaysItems()), "A B C");

    // A click on the overlay ends the selection, and it leaves the screen.
    mask->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, platform::Point{5, 5}));
    // The event went to the mask directly, without the window finding the view under the point.
    // What is checked is the mask's own reaction, which reaches the editor and ends the range
    // there.
    EXPECT_FALSE(mask->superview());
    EXPECT_TRUE(editor->selectedItems().empty());
}

TEST_F(SelectionTest, TheOverlayIsMadeOnceWithTheOverlayColourAndSizedByItsRows)
{
    // Nothing has been filled or selected yet. The mask exists once the editor is set up and
    // merely waits outside the view tree.
    const auto mask = editor->highlightingMask();
    ASSERT_TRUE(mask);
    // The cast makes this a comparison of two pointers to the same base class. A base part may lie
    // at another address than the whole object.
    EXPECT_EQ(mask->editor().get(), static_cast<KQSelectionMaskEditor*>(editor.get()));
    EXPECT_TRUE(mask->borderColor());
    // The overlay gets its size from constraints tied to rows, and constraints made from an
    // autoresizing mask would compete with them.
    EXPECT_FALSE(mask->translatesAutoresizingMaskIntoConstraints());
    EXPECT_FALSE(mask->superview());
    ASSERT_TRUE(editor->highlightingController());
    EXPECT_EQ(editor->highlightingController()->editor().get(), static_cast<KQHighlightingEditor*>(editor.get()));
}

// ---- Shift with the arrow keys, as the items send it ----

TEST_F(SelectionTest, ShiftArrowsGrowAndShrinkTheRangeAtTheEndAwayFromTheOrigin)
{
    items = refill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}});
    // The call that delivers the key takes only a number and no event, so Shift has to be visible
    // through the shared modifier state.
    platform::Event::setCurrentModifierFlags(platform::EventModifierFlags::Shift);
    // The key goes to the item whose text has the focus.
    auto key = [&](bool down) {
        for (const auto& item : items)
            if (focus() == item->textView()) {
                // 3 stands for down and 2 for up in this call. The loop must stop right here: the
                // focus may just have moved to a later item, which would then get the same key
                // again.
                item->endItemEditing(down ? 3 : 2);
                return;
            }
        // Records a failure without leaving the test, so the remaining steps still run and report
        // their own state.
        ADD_FAILURE() << "no item text has the focus";
    };
    // Packs four things into one string: active item, selected items, overlay and locked items. "B
    // | B C | B C | B" means that B is active and locked while B and C are selected and covered.
    auto state = [&] {
        return name(editor->effectiveActiveItem()) + " | " + texts(editor->selectedItems()) + " | " + overlaid() +
               " | " + locked();
    };
    struct Step {
        bool down;
        const char* expected;
    };
    // From B: down twice, back up over the origin, and down again.
    editor->setActiveItem(items[1]);
    // The active item is the top of the range in each of these steps. It stays B while the range
    // grows to D and shrinks again, then becomes A once the range passes above the origin B. In
    // between, the range is empty for one step.
    const Step fromB[] = {
        {true, "B | B C | B C | B"},
        {true, "B | B C D | B C D | B"},
        {false, "B | B C | B C | B"},
        {false, "B |  | (off screen) | "},
        {false, "A | A B | A B | A"},
        {false, "A | A B | A B | A"},  // nothing above the first item
        {true, "B |  | (off screen) | "},
        {true, "B | B C | B C | B"},
    };
    // The steps build on each other, so an entry cannot be moved or left out without changing what
    // the later ones expect.
    for (const Step& step : fromB) {
        key(step.down);
        EXPECT_EQ(state(), std::string(step.expected)) << (step.down ? "down" : "up");
    }
    // From E upwards, then shrinking from the top down again.
    editor->setActiveItem(items[4]);
    // Growing upwards moves the active item from D to C, while the origin E stays at the bottom.
    // Down therefore takes items off the top until E is alone.
    const Step fromE[] = {
        {false, "D | D E | D E | D"},
        {false, "C | C D E | C D E | C"},
        {true, "D | D E | D E | D"},
        {true, "E |  | (off screen) | "},
    };
    for (const Step& step : fromE) {
        key(step.down);
        EXPECT_EQ(state(), std::string(step.expected)) << (step.down ? "down" : "up");
        // The origin outlives the range: it is still E after the last step, when nothing is
        // selected any more.
        EXPECT_EQ(name(editor->getMultipleSelectionOrigin()), "E");
    }
}

// ---- items to work on ----

TEST_F(SelectionTest, ItemsToWorkOn)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* expected;
    };
    // The actions capture by reference, so they read items when they run. They are written before
    // the first refill and still see the outline of their own case.
    const Case cases[] = {
        {"folded group: the parent and its subitems", [&] { editor->setActiveItem(items[3]); }, "D E F"},
        {"unfolded group: the parent only", [&] { editor->setActiveItem(items[0]); }, "A"},
        {"a selection as it is",
         [&] {
             // D is folded, so the range from B to D brings its hidden subitems along, and the
             // work list is exactly that selection.
             editor->setActiveItem(items[1]);
             editor->setSelectionEndItem(items[3]);
         },
         "B C D E F"},
        {"no active item", [&] { editor->deactivateActiveItem(); }, ""},
        {"an active item paged out",
         [&] {
             // The paged-out item is noted before the active one is cleared. G then still counts
             // as the item to work on, although no item is active in the plain sense.
             editor->setActiveItem(items[6]);
             editor->setActiveItemPagedOut(items[6]);
             editor->clearActiveItem();
         },
         "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A0 [unfolded] with B1, C0, D0 [f] with E1 F1, G0.
        items = refill({{"A", 0}, {"B", 1}, {"C", 0}, {"D", 0}, {"E", 1}, {"F", 1}, {"G", 0}});
        // Only D is folded. A keeps B on display, which is why A alone is expected for the
        // unfolded group.
        fold(items[3]);
        c.act();
        EXPECT_EQ(texts(editor->itemsToWorkOn()), std::string(c.expected));
    }
}

// ---- the active item ----

TEST_F(SelectionTest, ActivatingFocusesTheTextAndEndsTheEditingOfTheItemBefore)
{
    items = refill({{"A", 0}, {"B", 0}});
    editor->setActiveItem(items[0]);
    EXPECT_EQ(focus(), items[0]->textView());
    editor->setActiveItem(items[1]);
    EXPECT_EQ(editor->getActiveItem(), items[1]);
    EXPECT_EQ(focus(), items[1]->textView());
    // A's editing ended: its text lies under the mask that takes clicks.
    EXPECT_EQ(items[0]->textView()->textViewMask()->superview(), items[0]->textView());
}

TEST_F(SelectionTest, ActivatingTheActiveItemAgainOnlyRefocusesWhenNothingHasTheFocus)
{
    items = refill({{"A", 0}, {"B", 0}});
    editor->setActiveItem(items[0]);
    // False means that there was nothing to do: A is active and has the focus. The missing click
    // mask shows that its editing was not ended along the way.
    EXPECT_FALSE(editor->setActiveItemWithoutScrolling(items[0]));
    EXPECT_FALSE(items[0]->textView()->textViewMask()->superview());

    // Takes the focus away but leaves A active, the one state in which activating it again has an
    // effect.
    window->makeFirstResponder(nullptr);
    EXPECT_TRUE(editor->setActiveItemWithoutScrolling(items[0]));
    EXPECT_EQ(focus(), items[0]->textView());
}

TEST_F(SelectionTest, AHiddenItemBecomesActiveWithoutTheFocus)
{
    fillWithFoldedGroup();
    editor->setActiveItem(items[0]);
    // E is hidden under D and has no row on display. It can be the active item all the same, but
    // its text must not take the focus.
    editor->setActiveItem(items[4]);
    EXPECT_EQ(editor->getActiveItem(), items[4]);
    EXPECT_TRUE(items[4]->itemIsHidden());
    EXPECT_NE(focus(), items[4]->textView());
}

TEST_F(SelectionTest, ActivatingClearsThePagedOutItemAndTheGroupLine)
{
    items = refill({{"P", 0}, {"A", 1}, {"Q", 0}});
    // With no active item, the effective one falls back to the item noted here. That is why the
    // two getters differ below.
    editor->setActiveItemPagedOut(items[0]);
    editor->clearActiveItem();
    EXPECT_EQ(editor->effectiveActiveItem(), items[0]);
    EXPECT_FALSE(editor->getActiveItem());

    editor->showItemGroupLineForItem(items[0]);
    ASSERT_EQ(std::dynamic_pointer_cast<KQItemBackView>(items[0]->itemView())->groupLineTypeToDraw(), 1u);
    // Activating Q has to undo both leftovers at once, the paged-out P and the line drawn for P's
    // group.
    editor->setActiveItem(items[2]);
    EXPECT_FALSE(editor->activeItemPagedOut());
    EXPECT_EQ(editor->effectiveActiveItem(), items[2]);
    EXPECT_FALSE(editor->highlightingController()->itemsLastDrawnWithGroupLine());
    EXPECT_EQ(std::dynamic_pointer_cast<KQItemBackView>(items[0]->itemView())->groupLineTypeToDraw(), 0u);
}

TEST_F(SelectionTest, ActivatingByPositionAndByStructure)
{
    struct Case {
        const char* name;
        // Where an action should do nothing, this is also the item expected afterwards. The
        // rejected indices -1 and 6 lie just outside the valid 0 to 5.
        int active;
        std::function<void()> act;
        const char* expected;
    };
    // R0 P1 X2 Y3 Q1, and S0 first shown when R is hidden.
    const Case cases[] = {
        {"by index", 0, [&] { editor->setActiveItemByIndex(3); }, "Y"},
        {"a negative index does nothing", 2, [&] { editor->setActiveItemByIndex(-1); }, "X"},
        {"an index past the end does nothing", 2, [&] { editor->setActiveItemByIndex(6); }, "X"},
        {"the parent", 3, [&] { editor->setParentItemActive(); }, "X"},
        {"a top-level item has no parent", 5, [&] { editor->setParentItemActive(); }, "S"},
        {"the root, three levels up", 3, [&] { editor->setRootItemActive(); }, "R"},
        {"a top-level item has no root", 5, [&] { editor->setRootItemActive(); }, "S"},
        {"the first displayed item", 4,
         [&] {
             // With R at index 0 hidden, the first displayed item is P at index 1. Q is active
             // beforehand, so the result cannot be a leftover.
             editor->editOutlineOrder([&] { editor->hideItem(items[0]); });
             editor->setActiveItemToFirstDisplayRelevant();
         },
         "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items = refill({{"R", 0}, {"P", 1}, {"X", 2}, {"Y", 3}, {"Q", 1}, {"S", 0}});
        editor->setActiveItem(items[size_t(c.active)]);
        c.act();
        EXPECT_EQ(name(editor->effectiveActiveItem()), std::string(c.expected));
    }
}

TEST_F(SelectionTest, AContentLinkActivatesItsItemAfterAMoment)
{
    items = refill({{"A", 0}, {"B", 0}});
    editor->setActiveItem(items[0]);
    // Time moves only when the test advances it, so the delay is checked without waiting. With any
    // other clock the cast gives null and the test stops.
    auto clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
    ASSERT_TRUE(clock);
    // The first has the wrong scheme, and the second names index 7 in an outline of two items.
    for (const char* ignored : {"http://items.index.1", "kqcontentlink://items.index.7"}) {
        editor->followContentLink(platform::Value(QString::fromUtf8(ignored)));
        // A full second is well beyond the delay of a valid link, so a late activation would be
        // caught.
        clock->advance(1);
        EXPECT_EQ(editor->effectiveActiveItem(), items[0]) << ignored;
    }
    editor->followContentLink(platform::Value(QStringLiteral("kqcontentlink://items.index.1")));
    // After 0.1 nothing has happened yet, and after 0.2 in all B is active, so the delay lies
    // between the two.
    clock->advance(0.1);
    EXPECT_EQ(editor->effectiveActiveItem(), items[0]);
    clock->advance(0.1);
    EXPECT_EQ(editor->effectiveActiveItem(), items[1]);
    // The same as a URL value.
    editor->followContentLink(platform::Value(*platform::Url::URLWithString(QStringLiteral("kqcontentlink://items.index.0"))));
    // B was active before, so the return to A can only come from the link given as a URL.
    clock->advance(0.2);
    EXPECT_EQ(editor->effectiveActiveItem(), items[0]);
}

// ---- the group line ----

TEST_F(SelectionTest, TheGroupLineRunsFromTheParentToItsLastDisplayedSubitem)
{
    // P0 A1 B2 C1 [f] with D2 hidden, E0.
    items = refill({{"P", 0}, {"A", 1}, {"B", 2}, {"C", 1}, {"D", 2}, {"E", 0}});
    fold(items[3]);
    // Writes each item as name, line type and layer, so "A2@0" is type 2 at layer 0 on A. Hidden
    // items are listed too.
    auto parts = [&] {
        QStringList list;
        for (const auto& item : items) {
            auto row = std::dynamic_pointer_cast<KQItemBackView>(item->itemView());
            list << QStringLiteral("%1%2@%3")
                        .arg(item->getItemString())
                        .arg(row->groupLineTypeToDraw())
                        .arg(row->layerToDrawGroupLineFor());
        }
        return list.join(QLatin1Char(' ')).toStdString();
    };
    struct Case {
        const char* name;
        int item;
        const char* expected;
        size_t drawn;
    };
    // Type 1 is on the parent, 2 on the rows the line passes, 3 on the last displayed subitem and
    // 0 where there is none. For P, the hidden D gets 2 as well and counts among the five drawn.
    // For A, the line is at layer 1 and covers only A and B.
    const Case cases[] = {
        {"the outer group; the end is on the folded C, not on hidden D", 0, "P1@0 A2@0 B2@0 C3@0 D2@0 E0@0", 5},
        {"a nested group at its own level, the first line cleared", 1, "P0@0 A1@1 B3@1 C0@0 D0@0 E0@0", 2},
        {"a folded group draws nothing", 3, "P0@0 A0@0 B0@0 C0@0 D0@0 E0@0", 0},
        {"an item without subitems draws nothing", 5, "P0@0 A0@0 B0@0 C0@0 D0@0 E0@0", 0},
    };
    auto controller = editor->highlightingController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // P's line is drawn first in each case, so the expected zeros prove that the next call
        // clears the old line.
        editor->showItemGroupLineForItem(items[0]);
        editor->showItemGroupLineForItem(items[size_t(c.item)]);
        EXPECT_EQ(parts(), std::string(c.expected));
        // A group with nothing to draw leaves an empty list, not a missing one. The list is
        // missing only after the line has been hidden.
        ASSERT_TRUE(controller->itemsLastDrawnWithGroupLine());
        EXPECT_EQ(controller->itemsLastDrawnWithGroupLine()->size(), c.drawn);
    }
    editor->showItemGroupLineForItem(items[0]);
    editor->hideItemGroupLineLastDrawn();
    EXPECT_EQ(parts(), "P0@0 A0@0 B0@0 C0@0 D0@0 E0@0");
    EXPECT_FALSE(controller->itemsLastDrawnWithGroupLine());
    // Clearing twice is harmless.
    editor->hideItemGroupLineLastDrawn();
    EXPECT_FALSE(controller->itemsLastDrawnWithGroupLine());
}

TEST_F(SelectionTest, HoveringAFoldTriangleShowsTheLineThroughTheEditor)
{
    items = refill({{"P", 0}, {"A", 1}, {"Q", 0}});
    // Starts at the item and not at the editor, so this also covers the way the item reports the
    // hover. A is P's only subitem and thus the last, hence type 3.
    items[0]->triangleButtonHoverBegan();
    EXPECT_EQ(std::dynamic_pointer_cast<KQItemBackView>(items[1]->itemView())->groupLineTypeToDraw(), 3u);
    items[0]->triangleButtonHoverEnded();
    EXPECT_EQ(std::dynamic_pointer_cast<KQItemBackView>(items[1]->itemView())->groupLineTypeToDraw(), 0u);
}

TEST_F(SelectionTest, CleaningUpTakesTheOverlayAwayAndDropsTheHelpers)
{
    fillWithFoldedGroup();
    editor->setActiveItem(items[0]);
    editor->setSelectionEndItem(items[2]);
    // Held here because the editor gives up its own pointer in cleanUp, and the mask is still
    // inspected afterwards.
    const auto mask = editor->highlightingMask();
    editor->cleanUp();
    EXPECT_FALSE(mask->superview());
    EXPECT_TRUE(mask->overlaysItems().empty());
    EXPECT_FALSE(editor->highlightingMask());
    EXPECT_FALSE(editor->highlightingController());
}

}  // namespace
