/*
 * Checks what an outline-editing transaction leaves behind once its begin and end calls balance.
 * The tests build small outlines, change them through the editor, and compare the shown list, the
 * recorded index changes and the table's row calls with expected strings. Transactions nest, and
 * renumbering and row updates wait for the outermost end. Hiding and showing go through the same
 * transactions and are checked against the separate list of explicitly hidden items. Many tests
 * finish with checkOutlineConsistency, which throws when a stored index disagrees with the
 * outline.
 */
#include "EditorFixture.h"

#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"

namespace {

using TransactionTest = EditorFixture;

// The recorders are read between the two ends as well as after them. Work done too early, at the
// inner end, would leave the same final lists and could be noticed only in between.
TEST_F(TransactionTest, OnlyTheOutermostEndRenumbers)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}});
    auto x = makeItem("X");
    editor->beginEditingOutlineOrder();
    editor->beginEditingOutlineOrder();
    EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 2u);
    editor->insertItemIntoOutline(x, 0);
    editor->endEditingOutlineOrder();
    EXPECT_TRUE(editor->inEditingOutlineItems());
    EXPECT_TRUE(indexChanges.isEmpty());
    EXPECT_TRUE(rowCalls().isEmpty());
    editor->endEditingOutlineOrder();
    EXPECT_FALSE(editor->inEditingOutlineItems());
    // A new item starts at index 0, so X's number does not change.
    EXPECT_EQ(indexChanges, QStringList({"A:1", "B:2", "C:3", "D:4"}));
    EXPECT_EQ(x->index(), 0);
    // X stands at outline position 0 but is inserted as row 1: the table's rows run one ahead of
    // the display positions.
    EXPECT_EQ(rowCalls(), QStringList({"insert [1]"}));
    editor->checkOutlineConsistency();
}

TEST_F(TransactionTest, RenumbersOnlyWhatTheChangeTouched)
{
    struct Case {
        const char* name;
        // The second argument is an unplaced item E that a case may insert. Its index is 0 until a
        // transaction gives it another, which is why inserting it at the top reports no change for
        // E itself.
        std::function<void(KQEditorViewController&, const ItemPtr& extra)> change;
        QStringList indexChanges;
    };
    // Expected entries read name:new index, in the order of the new outline, and name only items
    // whose index differs from the one they had before the transaction. Moving 1 to 2 turns A B C
    // D into A C B D, so C:1 and B:2 are reported while A and D stay silent.
    const std::vector<Case> cases = {
        {"append", [](KQEditorViewController& e, const ItemPtr& x) { e.insertItemIntoOutline(x, 4); }, {"E:4"}},
        {"insert at the top", [](KQEditorViewController& e, const ItemPtr& x) { e.insertItemIntoOutline(x, 0); },
         {"A:1", "B:2", "C:3", "D:4"}},
        {"swap neighbours", [](KQEditorViewController& e, const ItemPtr&) { e.moveItemInOutline(1, 2); },
         {"C:1", "B:2"}},
        {"remove the last", [](KQEditorViewController& e, const ItemPtr&) { e.removeItemFromOutlineAtIndex(3); }, {}},
        {"remove the second", [](KQEditorViewController& e, const ItemPtr&) { e.removeItemFromOutlineAtIndex(1); },
         {"C:1", "D:2"}},
        {"a move and its way back",
         [](KQEditorViewController& e, const ItemPtr&) {
             // The first move gives B C D A and the second restores A B C D. The comparison has to
             // be between the start and the end of the transaction, since counting each move would
             // report all four items.
             e.moveItemInOutline(0, 3);
             e.moveItemInOutline(3, 0);
         },
         {}},
        {"an insert taken out again",
         [](KQEditorViewController& e, const ItemPtr& x) {
             // E goes in at 1 and leaves again, so B, C and D are back at their old indices and
             // nothing may be reported, not even for E.
             e.insertItemIntoOutline(x, 1);
             e.removeItemFromOutlineAtIndex(1);
         },
         {}},
        {"a move after an insert above it",
         [](KQEditorViewController& e, const ItemPtr& x) {
             // Positions given to a later call refer to the list as the earlier call left it.
             // After the insert the outline is E A B C D, so 4 means D, and moving it to 1 gives E
             // D A B C.
             e.insertItemIntoOutline(x, 0);
             e.moveItemInOutline(4, 1);
         },
         {"D:1", "A:2", "B:3", "C:4"}},
        {"two moves far apart",
         [](KQEditorViewController& e, const ItemPtr&) {
             // A B C D becomes A B D C and then B A D C. The two changes do not overlap, yet
             // together they shift all four items, so the changed stretch must cover both.
             e.moveItemInOutline(3, 2);
             e.moveItemInOutline(0, 1);
         },
         {"B:0", "A:1", "D:2", "C:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outline is built afresh for each case. The exact comparison of indexChanges below
        // also needs the recorder to hold nothing from the filling or from the case before.
        fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}});
        auto extra = makeItem("E");
        editor->beginEditingOutlineOrder();
        c.change(*editor, extra);
        editor->endEditingOutlineOrder();
        EXPECT_EQ(indexChanges, c.indexChanges);
        editor->checkOutlineConsistency();
    }
}

// Before its first change a transaction's earlier list is the current one,
// and a transaction that changes nothing touches no row and no number; a
// change after an empty inner transaction is still shown in full.
TEST_F(TransactionTest, ATransactionWithoutChangesTouchesNothing)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
    editor->beginEditingOutlineOrder();
    // Asked inside the open transaction, where an earlier list exists to be compared with the
    // current one.
    EXPECT_EQ(editor->displayRelevantPrevItems(), editor->displayRelevantOutlineItems());
    editor->endEditingOutlineOrder();
    EXPECT_TRUE(indexChanges.isEmpty());
    EXPECT_TRUE(rowCalls().isEmpty());
    editor->checkOutlineConsistency();

    auto x = makeItem("X");
    // The empty inner pair closes before the first change. It must not use up or replace the outer
    // transaction's earlier list, or the insert that follows would be missing from the difference.
    editor->beginEditingOutlineOrder();
    editor->beginEditingOutlineOrder();
    editor->endEditingOutlineOrder();
    editor->insertItemIntoOutline(x, 1);
    // Read while the transaction is still open: the earlier list keeps its three items although
    // the current list already counts X as a fourth.
    EXPECT_EQ(editor->displayRelevantPrevItems(), (KQEditorViewController::ItemList{items[0], items[1], items[2]}));
    EXPECT_EQ(editor->displayRelevantOutlineItems().size(), 4u);
    editor->endEditingOutlineOrder();
    EXPECT_EQ(indexChanges, QStringList({"X:1", "B:2", "C:3"}));
    EXPECT_EQ(rowCalls(), QStringList({"insert [2]"}));
    EXPECT_EQ(displayTexts(), QStringList({"A", "X", "B", "C"}));
    editor->checkOutlineConsistency();
}

// The end rebuilds only the stretch of the shown list between what the
// changes left alone; mixes of changes, also hiding an item whose stored
// index an insert above it has made stale, give the list the outline gives.
TEST_F(TransactionTest, TheShownListFollowsEveryMixOfChanges)
{
    struct Case {
        const char* name;
        std::function<void(KQEditorViewController&, const std::vector<ItemPtr>&, const ItemPtr& extra)> change;
        QStringList shown;
    };
    using Items = const std::vector<ItemPtr>&;
    // Every case starts from A B C D E F with C hidden, so A B D E F is shown. Outline positions
    // still count C: inserting X at 3 puts it after C and inserting it at 2 puts it before C, yet
    // both show A B X D E F.
    const std::vector<Case> cases = {
        {"insert in the middle", [](KQEditorViewController& e, Items, const ItemPtr& x) { e.insertItemIntoOutline(x, 3); },
         {"A", "B", "X", "D", "E", "F"}},
        {"insert before a hidden item", [](KQEditorViewController& e, Items, const ItemPtr& x) { e.insertItemIntoOutline(x, 2); },
         {"A", "B", "X", "D", "E", "F"}},
        {"remove the first", [](KQEditorViewController& e, Items, const ItemPtr&) { e.removeItemFromOutlineAtIndex(0); },
         {"B", "D", "E", "F"}},
        {"hide after an insert above it",
         [](KQEditorViewController& e, Items items, const ItemPtr& x) {
             // The insert gives X A B C D E F, but E still stores index 4 until the transaction
             // ends, and position 4 now holds D. Hiding by the stored index would take away D
             // instead of E.
             e.insertItemIntoOutline(x, 0);
             e.hideItem(items[4]);
         },
         {"X", "A", "B", "D", "F"}},
        {"show the hidden item and move the last up",
         [](KQEditorViewController& e, Items items, const ItemPtr&) {
             // Showing C gives A B C D E F in full, and moving 5 to 1 then puts F behind A. The
             // outline positions are the same whether C is hidden or shown.
             e.makeItemPresent(items[2]);
             e.moveItemInOutline(5, 1);
         },
         {"A", "F", "B", "C", "D", "E"}},
        {"remove and insert far apart",
         [](KQEditorViewController& e, Items, const ItemPtr& x) {
             // F is removed first, while it is still at 5. With the insert done first, F would
             // stand at 6 and the same call would remove E.
             e.removeItemFromOutlineAtIndex(5);
             e.insertItemIntoOutline(x, 0);
         },
         {"X", "A", "B", "D", "E"}},
        // Only hiding and showing: the end works out what shows from the
        // changes alone, so an item changed twice must count as unchanged.
        {"hide an item and show it again",
         [](KQEditorViewController& e, Items items, const ItemPtr&) {
             e.hideItem(items[3]);
             e.makeItemPresent(items[3]);
         },
         {"A", "B", "D", "E", "F"}},
        {"show the hidden item and hide it again",
         [](KQEditorViewController& e, Items items, const ItemPtr&) {
             e.makeItemPresent(items[2]);
             e.hideItem(items[2]);
         },
         {"A", "B", "D", "E", "F"}},
        {"hide, show, hide",
         [](KQEditorViewController& e, Items items, const ItemPtr&) {
             // Two hides in a row at the end: the second one finds E hidden already and must leave
             // it so, rather than flip it back to shown.
             e.hideItem(items[4]);
             e.makeItemPresent(items[4]);
             e.hideItem(items[4]);
             e.hideItem(items[4]);
         },
         {"A", "B", "D", "F"}},
        {"hide the first and the last, show the hidden, out of order",
         [](KQEditorViewController& e, Items items, const ItemPtr&) {
             // The changes arrive in the order F, C, A, which is not the outline's order. The
             // shown list must still come out in outline order, as B C D E.
             e.hideItem(items[5]);
             e.makeItemPresent(items[2]);
             e.hideItem(items[0]);
         },
         {"B", "C", "D", "E"}},
        {"show many at once among hides",
         [](KQEditorViewController& e, Items items, const ItemPtr&) {
             // The list passed in mixes D, hidden in this same transaction, C, hidden before it,
             // and A, which was not hidden at all. B is left out and so is the only one that stays
             // hidden.
             e.hideItem(items[1]);
             e.hideItem(items[3]);
             e.makeItemsPresent({items[3].get(), items[2].get(), items[0].get()});
         },
         {"A", "C", "D", "E", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hidden items of the case before leave the hidden list.
        const KQEditorViewController::ItemList stale = editor->explicitlyHiddenItems();
        editor->makeManyItemsPresent(stale);
        auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"F", 0}});
        // C is hidden in a transaction of its own, so that the case starts with C as part of the
        // settled state and not as one of its own changes.
        editor->beginEditingOutlineOrder();
        editor->hideItem(items[2]);
        editor->endEditingOutlineOrder();
        auto extra = makeItem("X");
        editor->beginEditingOutlineOrder();
        c.change(*editor, items, extra);
        editor->endEditingOutlineOrder();
        EXPECT_EQ(displayTexts(), c.shown);
        // The list and the table's rows are compared separately, since a list that was rebuilt
        // correctly says nothing about whether the rows followed it.
        EXPECT_EQ(rowTexts(), c.shown);
        editor->checkOutlineConsistency();
    }
}

TEST_F(TransactionTest, AnEndWithoutABeginIsLoggedAndChangesNothing)
{
    fill({{"A", 0}, {"B", 0}});
    // Cleared first, so that the messages found below can come only from the calls made in this
    // test.
    platform::LogCapture::clear();
    editor->endEditingOutlineOrder();
    EXPECT_TRUE(platform::LogCapture::contains("Called doneEditingOutlineItems without beginEditingOutlineItems!"));
    EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
    // This query is what logs the second message: outside a transaction there is no earlier list,
    // and the answer is an empty one.
    EXPECT_TRUE(editor->displayRelevantPrevItems().empty());
    EXPECT_TRUE(
        platform::LogCapture::contains("No prev outline items or prev hidden items to determine displayRelevantPrevItems!"));
    editor->checkOutlineConsistency();
}

TEST_F(TransactionTest, HidingSubitemsKeepsTheirRanksAndRenumbersTheItemsAfter)
{
    // The number beside each name is the item's layer, which makes B and C subitems of A.
    auto items = fill({{"A", 0}, {"B", 1}, {"C", 1}, {"D", 0}, {"E", 0}});
    editor->beginEditingOutlineOrder();
    EXPECT_TRUE(editor->hideItem(items[1]));
    EXPECT_TRUE(editor->hideItem(items[2]));
    EXPECT_EQ(editor->displayRelevantPrevItems().size(), 5u);
    editor->endEditingOutlineOrder();
    EXPECT_EQ(displayTexts(), QStringList({"A", "D", "E"}));
    // Ranks count displayed items, and a hidden item keeps the last rank it had. Before the hides
    // the ranks run from 0 to 4; afterwards D and E close up to 1 and 2 while B and C still hold 1
    // and 2. A rank therefore does not identify an item unless the item is displayed.
    EXPECT_EQ(items[1]->rank(), 1);
    EXPECT_EQ(items[2]->rank(), 2);
    EXPECT_EQ(items[3]->rank(), 1);
    EXPECT_EQ(items[4]->rank(), 2);
    EXPECT_TRUE(items[1]->itemIsHidden());
    EXPECT_EQ(editor->explicitlyHiddenItems().size(), 2u);
    editor->checkOutlineConsistency();

    // Called without a begin around it: it has to bring the list, the rows and the hidden list up
    // to date by itself.
    editor->makeManyItemsPresent({items[1], items[2]});
    EXPECT_EQ(displayTexts(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_FALSE(items[1]->itemIsHidden());
    EXPECT_TRUE(editor->explicitlyHiddenItems().empty());
    editor->checkOutlineConsistency();
}

// The limit follows the hides made so far in the open transaction, not the list as it stood at the
// begin. C is refused before the end is reached, because A and B have already gone.
TEST_F(TransactionTest, TheLastDisplayedItemIsNeverHidden)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
    editor->beginEditingOutlineOrder();
    EXPECT_TRUE(editor->hideItem(items[0]));
    EXPECT_TRUE(editor->hideItem(items[0]));   // already hidden
    EXPECT_TRUE(editor->hideItem(items[1]));
    EXPECT_FALSE(editor->hideItem(items[2]));  // the only one left
    EXPECT_FALSE(editor->hideItem(items[0]));  // refused before anything else is looked at
    editor->endEditingOutlineOrder();
    EXPECT_EQ(displayTexts(), QStringList({"C"}));
    // Two entries and not three: hiding A a second time succeeded but did not add it again.
    EXPECT_EQ(editor->explicitlyHiddenItems().size(), 2u);
    editor->checkOutlineConsistency();
}

TEST_F(TransactionTest, ShowingItemsInAnyOrderKeepsTheHiddenListWhole)
{
    // Items leave the hidden list by swapping with its last entry; taking
    // them off in an order unlike the hiding order must keep every other
    // entry findable.
    std::vector<ItemPtr> items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"F", 0}});
    editor->beginEditingOutlineOrder();
    for (size_t i = 1; i < items.size(); ++i)
        editor->hideItem(items[i]);
    editor->endEditingOutlineOrder();
    // With the hidden list as B C D E F, taking off C moves F into its place, giving B F D E.
    // Taking off F then moves E there, giving B E D, and taking off B leaves D E. F is thus looked
    // up after it has been moved, which fails if its remembered place was not updated.
    for (size_t i : {2u, 5u, 1u}) {
        editor->beginEditingOutlineOrder();
        editor->makeItemPresent(items[i]);
        editor->endEditingOutlineOrder();
        editor->checkOutlineConsistency();
    }
    EXPECT_EQ(displayTexts(), QStringList({"A", "B", "C", "F"}));
    editor->makeManyItemsPresent({items[3], items[4]});
    EXPECT_EQ(displayTexts(), QStringList({"A", "B", "C", "D", "E", "F"}));
    EXPECT_TRUE(editor->explicitlyHiddenItems().empty());
}

TEST_F(TransactionTest, ShowingManyAtOnceLeavesTheRestOfTheHiddenListWhole)
{
    // Showing many items at once fills the places they leave from the
    // list's end after all have left; whatever the mix, the hidden list
    // must hold exactly the items still hidden, each where it says.
    struct Case {
        const char* name;
        std::vector<size_t> shown;  // outline positions, in the order given
        QStringList display;
    };
    // The case names follow the outline, not the hidden list, where B is second and H third.
    // Repeated positions must count once, so 6, 3, 6, 1, 3 shows G, D and B; position 0 is A,
    // which is not hidden and must be passed over.
    const std::vector<Case> cases = {
        {"nothing", {}, {"A"}},
        {"the first hidden", {1}, {"A", "B"}},
        {"the last hidden", {7}, {"A", "H"}},
        {"the first half", {1, 2, 3, 4}, {"A", "B", "C", "D", "E"}},
        {"the second half", {5, 6, 7}, {"A", "F", "G", "H"}},
        {"every other", {2, 4, 6}, {"A", "C", "E", "G"}},
        {"in reverse, with repeats", {6, 3, 6, 1, 3}, {"A", "B", "D", "G"}},
        {"a shown item among them", {0, 5}, {"A", "F"}},
        {"all", {7, 1, 2, 3, 4, 5, 6}, {"A", "B", "C", "D", "E", "F", "G", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ItemPtr> items =
            fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"F", 0}, {"G", 0}, {"H", 0}});
        // Hidden out of order, so the list's order is not the outline's.
        editor->beginEditingOutlineOrder();
        for (size_t i : {4u, 1u, 7u, 2u, 6u, 3u, 5u})
            editor->hideItem(items[i]);
        editor->endEditingOutlineOrder();
        // Drops the row calls made by the filling and the hiding, so that the count below covers
        // makeItemsPresent alone.
        table()->clearUpdateLog();
        // Plain pointers, valid here because the items vector holds the items for the whole case.
        std::vector<KQItemViewController*> shown;
        for (size_t i : c.shown)
            shown.push_back(items[i].get());
        editor->makeItemsPresent(shown);
        EXPECT_EQ(displayTexts(), c.display);
        QStringList hidden;
        // An empty entry would mean that a vacated place was not filled from the end of the list.
        for (const ItemPtr& item : editor->explicitlyHiddenItems()) {
            ASSERT_TRUE(item);
            hidden << item->getItemString();
        }
        // The hidden list's order is not fixed, so it is sorted. The expected names need no
        // sorting, as the outline is already alphabetical.
        hidden.sort();
        QStringList expected;
        for (const ItemPtr& item : items)
            if (!c.display.contains(item->getItemString()))
                expected << item->getItemString();
        EXPECT_EQ(hidden, expected);
        editor->checkOutlineConsistency();
        // One transaction: the rows come in one call.
        EXPECT_LE(rowCalls().size(), 1);
        // Shows whatever is still hidden, so that the next case starts with an empty hidden list.
        editor->makeManyItemsPresent(editor->nonDisplayItems());
    }
}

TEST_F(TransactionTest, TheConsistencyCheckFindsAStaleIndex)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    // B stands at 1 and claims 7. The check must throw here, otherwise its calls in the other
    // tests would prove nothing.
    items[1]->setIndex(7);
    EXPECT_THROW(editor->checkOutlineConsistency(), platform::AssertionFailure);
}

TEST_F(TransactionTest, UpdateIndicesAndRanksOfGivenItems)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
    // Index and rank are both spoilt by hand; each update call has to work them out again from the
    // item's real place, which is 2 in both lists.
    items[2]->setIndex(0);
    items[2]->setRank(5);
    auto stranger = makeItem("S");
    stranger->setIndex(9);
    editor->updateIndicesOfItems({items[2], stranger});
    editor->updateRanksOfItems({items[2], stranger});
    EXPECT_EQ(items[2]->index(), 2);
    EXPECT_EQ(items[2]->rank(), 2);
    EXPECT_EQ(stranger->index(), 9);  // not in the outline: left alone
    EXPECT_EQ(stranger->rank(), -1);  // not displayed
}

}  // namespace
