/*
 * Checks text search from the operation that collects matches up to the controller and the search
 * bar. A search gathers the ranges for each item, first in its text and then in its note, and the
 * controller steps through them as one numbered sequence that wraps at both ends. The results are
 * a snapshot: later edits do not change the count until a new search runs. Showing a result may
 * change what is on display, since folds, a hoist or the category filter can hide its item.
 */
#include "editor/KQSearchController.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/TextField.h"
#include "tests/editor/FilteringFixture.h"

namespace {

class SearchTest : public FilteringFixture {
protected:
    // A holds two matches in its text and one in its note, B one; C none.
    void SetUp() override
    {
        FilteringFixture::SetUp();
        fill({{"apple and APPLE", 0}, {"Group", 0}, {"an Apple", 1}, {"none", 0}});
        // With this note the query "apple" has four results in this order: two in A's text, one in
        // A's note and one in B.
        named("apple and APPLE")->setNote(QStringLiteral("apple pie"));
        // The items are kept by pointer because one test changes A's text, after which looking it
        // up by the old name would no longer work.
        a = named("apple and APPLE");
        b = named("an Apple");
    }

    void search(const QString& query) { event([&] { editor->searchController()->searchForString(query); }); }
    void next() { event([&] { editor->pushNextSearchResult(); }); }
    void previous() { event([&] { editor->pushPreviousSearchResult(); }); }
    QString label() { return editor->searchResultsLabel()->stringValue(); }
    // Which item's result shows, as "text:r".
    QString current()
    {
        // Call this with a result showing: the index of the current item is used to read the list
        // directly, without a check for an empty one. The second number counts within the item,
        // text matches first, so "apple and APPLE:2" is the note's match.
        const auto controller = editor->searchController();
        const auto& results = controller->searchResultsDictionaries();
        const qint64 d = controller->currentlyHighlightedDictionaryIndex();
        return QStringLiteral("%1:%2")
            .arg(results[size_t(d)].item->getItemString())
            .arg(controller->currentlyHighlightedIndexWithinDictIndex());
    }

    ItemPtr a;
    ItemPtr b;
};

TEST_F(SearchTest, StepsThroughTextAndNoteMatchesAcrossItemsAndWraps)
{
    search(QStringLiteral("apple"));
    EXPECT_EQ(editor->searchController()->searchResultsCount(), 4);
    EXPECT_EQ(label(), QStringLiteral("Result 1 of 4"));
    EXPECT_EQ(a->textView()->findIndicatorRange(), (platform::Range{0, 5}));
    EXPECT_TRUE(editor->searchNextResultButton()->isEnabled());
    EXPECT_FALSE(editor->searchResultsLabel()->isHidden());

    // Four steps from result 1 visit each of the others and come back to the start, crossing from
    // text to note and from A to B on the way.
    const QStringList expected{"Result 2 of 4", "Result 3 of 4", "Result 4 of 4", "Result 1 of 4"};
    const QStringList shown{"apple and APPLE:1", "apple and APPLE:2", "an Apple:0", "apple and APPLE:0"};
    for (int step = 0; step < 4; ++step) {
        next();
        EXPECT_EQ(label(), expected[step]);
        EXPECT_EQ(current(), shown[step]);
    }
    // The third result was the note's match.
    EXPECT_EQ(a->notesTextView()->findIndicatorRange(), (platform::Range{0, 5}));
}

TEST_F(SearchTest, SteppingBackFromTheFirstShowsTheLastResult)
{
    search(QStringLiteral("APPLE"));
    // Wraps backwards to B. One more step back enters A at its last result, the note's match, and
    // not at its first.
    previous();
    EXPECT_EQ(label(), QStringLiteral("Result 4 of 4"));
    EXPECT_EQ(current(), QStringLiteral("an Apple:0"));
    previous();
    EXPECT_EQ(current(), QStringLiteral("apple and APPLE:2"));
}

TEST_F(SearchTest, TheSameQueryAgainStepsOn)
{
    search(QStringLiteral("apple"));
    // Repeating the query is how pressing return again moves on. It does not start over at result
    // 1.
    search(QStringLiteral("apple"));
    EXPECT_EQ(label(), QStringLiteral("Result 2 of 4"));
}

TEST_F(SearchTest, AQueryWithoutMatchesSaysNotFoundAndIgnoresStepping)
{
    search(QStringLiteral("pear"));
    EXPECT_EQ(label(), QStringLiteral("Not found"));
    EXPECT_FALSE(editor->searchResultsLabel()->isHidden());
    EXPECT_FALSE(editor->searchNextResultButton()->isEnabled());
    EXPECT_FALSE(editor->searchPreviousResultButton()->isEnabled());
    // Stepping with no results must leave the label and everything else alone. The buttons are
    // disabled, but the commands can still be called.
    next();
    previous();
    EXPECT_EQ(label(), QStringLiteral("Not found"));
}

TEST_F(SearchTest, AResultInsideAFoldedGroupUnfoldsItsAncestors)
{
    foldDirectly(named("Group"));
    search(QStringLiteral("apple"));
    // Three steps from result 1 reach result 4, which is B's and lies inside the folded group.
    next();
    next();
    next();
    EXPECT_FALSE(b->itemIsHidden());
    EXPECT_FALSE(named("Group")->subitemsAreHidden());
    EXPECT_EQ(rowTexts(), displayTexts());
    // The item was hidden by a fold, so opening its ancestors is enough and the filter must not be
    // asked to do anything.
    EXPECT_TRUE(filter->calls.isEmpty());
}

TEST_F(SearchTest, AResultOutsideTheHoistedGroupEndsHoisting)
{
    // Hoisting Group hides A, which holds the first result. Showing that result therefore needs
    // the full outline back.
    event([&] { editor->toggleHoist(named("Group")); });
    ASSERT_TRUE(a->itemIsHidden());
    filter->active = false;
    search(QStringLiteral("apple"));
    EXPECT_EQ(editor->hoistedItem(), nullptr);
    EXPECT_FALSE(a->itemIsHidden());
}

TEST_F(SearchTest, AResultHiddenByTheCategoryFilterSwitchesItOff)
{
    filter->active = true;
    event([&] {
        editor->beginEditingOutlineOrder();
        // The filter here records calls but hides nothing itself, so A is hidden by hand to match
        // what an active filter would have done.
        editor->hideItem(a);
        editor->endEditingOutlineOrder();
    });
    search(QStringLiteral("apple"));
    EXPECT_EQ(filter->calls, QStringList{"disable"});
}

TEST_F(SearchTest, ResultsAreASnapshotThatSkipsDeletedItemsAndShortenedTexts)
{
    search(QStringLiteral("apple"));
    // A's text loses its second match; B leaves the outline.
    a->setItemString(QStringLiteral("apple"));
    event([&] {
        editor->beginEditingOutlineOrder();
        // Index 2 is B, after A and Group.
        editor->removeItemFromOutlineAtIndex(2);
        editor->endEditingOutlineOrder();
    });
    next();
    EXPECT_EQ(current(), QStringLiteral("apple:1"));
    // The stored range was 10 to 15, but the text now has five characters. The range is cut to an
    // empty one at the end of the text, so the indicator never points past it.
    EXPECT_EQ(a->textView()->findIndicatorRange(), (platform::Range{5, 0}));
    next();
    next();  // past the note match, B is gone: round to the first
    EXPECT_EQ(label(), QStringLiteral("Result 1 of 4"));
    // Going back from the first result would reach B, which is gone, so the step carries on to the
    // note's match in A.
    previous();
    EXPECT_EQ(current(), QStringLiteral("apple:2"));

    // Searching again brings the results up to date.
    search(QString());
    search(QStringLiteral("apple"));
    EXPECT_EQ(editor->searchController()->searchResultsCount(), 2);
}

TEST_F(SearchTest, TheSearchBarSearchesFromItsFieldAndHidingItResets)
{
    // Showing the bar also moves the keyboard focus to its field. The result label stays hidden
    // until there has been a search.
    event([&] { editor->toggleSearch(); });
    ASSERT_EQ(bars->top, std::vector<std::shared_ptr<platform::View>>{editor->searchView()});
    EXPECT_EQ(window->firstResponder(), editor->searchField());
    EXPECT_TRUE(editor->searchResultsLabel()->isHidden());

    event([&] {
        editor->searchField()->userDidChangeText(QStringLiteral("apple"));
        editor->searchField()->userDidCommit();
    });
    EXPECT_EQ(label(), QStringLiteral("Result 1 of 4"));
    // A second commit with the text unchanged counts as the same query and steps on.
    event([&] { editor->searchField()->userDidCommit(); });
    EXPECT_EQ(label(), QStringLiteral("Result 2 of 4"));

    // Closing the bar must also clear the last search string. Otherwise the next search for
    // "apple" would pass for a repeat and step on in an empty list.
    event([&] { editor->pushSearchDone(); });
    EXPECT_TRUE(bars->top.empty());
    EXPECT_EQ(editor->searchField()->stringValue(), QString());
    EXPECT_EQ(editor->searchController()->searchResultsCount(), 0);
    EXPECT_EQ(editor->searchController()->lastSearchString(), QString());
    EXPECT_TRUE(editor->searchResultsLabel()->isHidden());
    EXPECT_TRUE(editor->searchNextResultButton()->isHidden());
    EXPECT_FALSE(editor->searchPreviousResultButton()->isEnabled());
}

TEST_F(SearchTest, TheOperationListsEveryMatchingItemInOutlineOrderWithItsTextAndNoteRanges)
{
    // The group is folded, so B is hidden, and still found; C matches in its
    // note only, D not at all, E in its text only after a note without one.
    fill({{"apple and APPLE", 0}, {"Group", 0}, {"an Apple", 1}, {"none", 0}, {"C", 0}, {"D", 0}, {"E apple", 0}});
    named("apple and APPLE")->setNote(QStringLiteral("apple pie"));
    named("C")->setNote(QStringLiteral("Apple, apple"));
    named("D")->setNote(QStringLiteral("pear"));
    named("E apple")->setNote(QStringLiteral("pear"));
    foldDirectly(named("Group"));
    ASSERT_TRUE(named("an Apple")->itemIsHidden());

    // Runs the operation without the controller, to see its raw results. The local name hides the
    // search() helper for the rest of this test.
    auto search = std::make_shared<KQSearchEditorOperation>();
    search->setQueryString(QStringLiteral("APPLE"));
    event([&] { editor->performEditorOperation(search); });
    const KQSearchResults& results = search->results();

    struct Expected {
        const char* item;
        std::vector<platform::Range> text;
        std::vector<platform::Range> note;
    };
    // The query is in capitals and the matches are not, so the ranges also show that case is
    // ignored. Each range is a start and a length: in "Apple, apple" the second word starts at 7
    // and has 5 characters. Items without a match, here Group, none and D, get no entry at all.
    const Expected expected[] = {
        {"apple and APPLE", {{0, 5}, {10, 5}}, {{0, 5}}},
        {"an Apple", {{3, 5}}, {}},
        {"C", {}, {{0, 5}, {7, 5}}},
        {"E apple", {{2, 5}}, {}},
    };
    ASSERT_EQ(results.items.size(), std::size(expected));
    qint64 total = 0;
    for (size_t d = 0; d < results.items.size(); ++d) {
        const Expected& e = expected[d];
        EXPECT_EQ(results.items[d].item, named(QString::fromUtf8(e.item))) << e.item;
        const auto text = results.stringResultRanges(d);
        const auto note = results.noteResultRanges(d);
        // Copied into vectors so that a failing comparison covers the whole list, its length
        // included.
        EXPECT_EQ(std::vector<platform::Range>(text.begin(), text.end()), e.text) << e.item;
        EXPECT_EQ(std::vector<platform::Range>(note.begin(), note.end()), e.note) << e.item;
        EXPECT_EQ(results.resultsCount(d), qint64(e.text.size() + e.note.size())) << e.item;
        total += results.resultsCount(d);
    }
    // The total has to equal the sum over the items, here 3 + 1 + 2 + 1 = 7.
    EXPECT_EQ(search->resultsCount(), quint64(total));

    // Nothing found leaves nothing behind.
    search->setQueryString(QStringLiteral("plum"));
    event([&] { editor->performEditorOperation(search); });
    EXPECT_TRUE(search->results().items.empty());
    EXPECT_EQ(search->resultsCount(), 0u);
}

TEST_F(SearchTest, ResultsCountAcrossNotesAndStepsOverAHiddenItem)
{
    fill({{"apple and APPLE", 0}, {"Group", 0}, {"an Apple", 1}, {"C", 0}});
    named("apple and APPLE")->setNote(QStringLiteral("apple pie"));
    named("C")->setNote(QStringLiteral("Apple, apple"));
    foldDirectly(named("Group"));
    search(QStringLiteral("apple"));
    // Three results in the first item, one in the folded "an Apple" and two in C's note make six.
    // Hidden items count from the start, before any step has unfolded them.
    EXPECT_EQ(label(), QStringLiteral("Result 1 of 6"));
    const QStringList labels{"Result 2 of 6", "Result 3 of 6", "Result 4 of 6", "Result 5 of 6", "Result 6 of 6"};
    const QStringList shown{"apple and APPLE:1", "apple and APPLE:2", "an Apple:0", "C:0", "C:1"};
    for (int step = 0; step < 5; ++step) {
        next();
        EXPECT_EQ(label(), labels[step]);
        EXPECT_EQ(current(), shown[step]);
    }
    // C has no match in its text, so its numbering starts with the note: "C:1" is the second match
    // there, at 7.
    EXPECT_EQ(named("C")->notesTextView()->findIndicatorRange(), (platform::Range{7, 5}));
    // An index outside the results shows nothing and keeps the current one.
    event([&] { editor->searchController()->highlightResult_FromDictAtIndex(-1, 0); });
    // The first item exists but has just three results, so 9 is out of range within it, as -1 is
    // for the list of items. Both calls must leave result 6 showing.
    event([&] { editor->searchController()->highlightResult_FromDictAtIndex(0, 9); });
    EXPECT_EQ(label(), QStringLiteral("Result 6 of 6"));
    EXPECT_EQ(current(), QStringLiteral("C:1"));
}

TEST_F(SearchTest, SearchingChangesNothingAndRegistersNoUndo)
{
    // Nothing is folded, hoisted or filtered here, so showing the result has no reason to alter
    // the outline, and no undo step may appear.
    const QStringList before = outline();
    search(QStringLiteral("apple"));
    EXPECT_EQ(outline(), before);
    EXPECT_FALSE(undo().canUndo());
    KQSearchEditorOperation operation;
    operation.setQueryString(QStringLiteral("x"));
    EXPECT_EQ(operation.actionName(), QStringLiteral("Search for x"));
}

}  // namespace
