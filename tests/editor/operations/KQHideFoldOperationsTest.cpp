/*
 * Checks hiding by a condition, folding single groups, folding to a level and restoring a folding
 * snapshot. Most tests are tables: a case describes the outline as text, one operation runs
 * through perform(), and the resulting outline is compared as text again, often followed by undo
 * and redo. Fold flags and hidden states are separate properties of an item, and the cases check
 * both. The editor and the undo manager are shared by all cases of a test, so each case first
 * rebuilds the outline and clears the undo stack. The last two tests add hoisting and a category
 * filter on a second fixture.
 */
#include "editor/operations/KQFilterItemsOperation.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQFoldToLevelEditorOperation.h"
#include "editor/operations/KQHideItemsEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "tests/editor/FilteringFixture.h"

#include <QSet>
#include <random>

namespace {

// Builds outlines from text and prepares the operations under test. The lines use the same form
// that outline() gives back, so a case can compare the outline with its own starting lines after
// undo.
class KQHideFoldOperationsTest : public OperationsFixture {
protected:
    // Lines as "text:level", with "[f]" for a group folded as loading
    // folds it and "(h)" for an item hidden on its own.
    std::vector<ItemPtr> build(const QStringList& lines)
    {
        std::vector<ItemPtr> made;
        for (const QString& line : lines) {
            // Cuts the marks off before splitting at the colon: "C:2[f](h)" becomes "C:2", then
            // text "C" and level 2. Item texts must therefore not contain a colon or an opening
            // bracket of either kind.
            const QString core = line.section(QLatin1Char('['), 0, 0).section(QLatin1Char('('), 0, 0);
            made.push_back(makeItem(core.section(QLatin1Char(':'), 0, 0), core.section(QLatin1Char(':'), 1).toInt()));
        }
        // Taking items out of the outline directly leaves them on the hidden
        // list; each case starts from a clean one.
        const auto stale = editor->explicitlyHiddenItems();
        // The list was copied first, so it can shrink while these items are made present.
        editor->makeManyItemsPresent(stale);
        replaceOutline(made);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Outline order puts an outer group before its subgroups. In "A:0[f]", "B:1[f](h)"
            // folding A has already hidden B, so B only takes its flag; folding it as a visible
            // group is left to the other branch.
            if (lines[i].contains(QLatin1String("[f]"))) {
                if (made[size_t(i)]->itemIsHidden())
                    made[size_t(i)]->setSubitemsAreHidden(true);
                else
                    foldDirectly(made[size_t(i)]);
            }
        }
        // Hiding comes after folding, within one bracket that must be closed again. Items under a
        // folded group carry "(h)" as well and pass through here although the fold has already
        // hidden them.
        editor->beginEditingOutlineOrder();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String("(h)")))
                editor->hideItem(made[size_t(i)]);
        editor->endEditingOutlineOrder();
        // From here on canUndo() tells just whether the operation under test filed something.
        undo().removeAllActions();
        return made;
    }

    std::shared_ptr<KQFoldItemEditorOperation> fold(const QString& text, bool unfold)
    {
        // The operation is returned without being performed, so a test can still change it, for
        // example by adding manual hidden states. The item is looked up now, which means build()
        // must have run before.
        auto op = std::make_shared<KQFoldItemEditorOperation>();
        op->setItem(named(text));
        op->setUnfold(unfold);
        op->setUndoable(true);
        return op;
    }

    std::shared_ptr<KQFoldToLevelEditorOperation> foldToLevel(int level)
    {
        auto op = std::make_shared<KQFoldToLevelEditorOperation>();
        // A negative level selects unfolding everything.
        op->setUnfoldEverything(level < 0);
        // The level is unsigned in the operation. Without the lower bound, -1 would turn into a
        // huge number.
        op->setLevel(quint64(std::max(level, 0)));
        op->setUndoable(true);
        return op;
    }

    // Runs a hide operation hiding the named items; answers the visible count.
    qint64 hide(const QSet<QString>& names, const QString& first = {}, const QString& last = {})
    {
        // The operation is not made undoable here, and the tests rely on that when they expect an
        // empty undo stack.
        auto op = std::make_shared<KQHideItemsEditorOperation>();
        // The names are captured by value, so the condition does not depend on how long the
        // argument lives.
        op->setHideItemCondition([names](const ItemPtr& item) { return names.contains(item->getItemString()); });
        if (!first.isEmpty())
            op->setFirstItemToEvaluate(named(first));
        if (!last.isEmpty())
            op->setLastItemToEvaluate(named(last));
        EXPECT_TRUE(perform(op));
        EXPECT_EQ(op->actionName(), "Hide/Show Items");
        // The count covers evaluated items that do not meet the condition, not everything on
        // display.
        return op->visibleItemsCountAfterHideOp();
    }
};

// Items meeting the condition are hidden, the other evaluated items are
// made present again, and items outside the range keep their state.
TEST_F(KQHideFoldOperationsTest, HideItemsOverARange)
{
    struct Case {
        const char* name;
        QStringList before;
        // Texts of the items that meet the condition. Evaluated items left out of this set are
        // shown, even if they were hidden before.
        QSet<QString> hidden;
        // Empty starts the evaluation at the top of the outline.
        QString first;
        // Empty evaluates to the end. It has an effect only together with a first item: with "A"
        // as last and no first, B is still reached and shown.
        QString last;
        QStringList after;
        // For the range B to D with D hidden this is 2, for B and C. When everything meets the
        // condition it is 0, although the editor keeps C on display.
        qint64 visible;
    } cases[] = {
        {"whole outline", {"A:0", "B:0(h)", "C:0"}, {"A"}, {}, {}, {"A:0(h)", "B:0", "C:0"}, 2},
        {"a last item without a first is ignored", {"A:0", "B:0(h)", "C:0"}, {}, {}, "A",
         {"A:0", "B:0", "C:0"}, 3},
        {"from a first item to the end", {"A:0(h)", "B:0", "C:0(h)"}, {"B"}, "B", {},
         {"A:0(h)", "B:0(h)", "C:0"}, 1},
        {"first to last, both included", {"A:0(h)", "B:0(h)", "C:0(h)", "D:0", "E:0(h)"}, {"D"}, "B", "D",
         {"A:0(h)", "B:0", "C:0", "D:0(h)", "E:0(h)"}, 2},
        // Only C is displayed and must go: the first pass refuses it, the
        // second hides it once A is shown.
        {"the last displayed item is hidden once another shows",
         {"A:0(h)", "B:0(h)", "C:0"}, {"B", "C"}, {}, {}, {"A:0", "B:0(h)", "C:0(h)"}, 1},
        // With nothing left to show, the editor keeps the last item.
        {"hiding everything keeps the last displayed item", {"A:0", "B:0", "C:0"}, {"A", "B", "C"}, {}, {},
         {"A:0(h)", "B:0(h)", "C:0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.before);
        EXPECT_EQ(hide(c.hidden, c.first, c.last), c.visible);
        EXPECT_EQ(outline(), c.after);
        EXPECT_FALSE(undo().canUndo());
    }
}

TEST_F(KQHideFoldOperationsTest, StopsAfterTheFirstMatchWhenAsked)
{
    build({"A:0", "B:0", "C:0", "D:0(h)"});
    auto op = std::make_shared<KQHideItemsEditorOperation>();
    op->setTerminateAfterFirstMatch(true);
    // B, C and D all meet this condition, so C staying on display shows that the evaluation ended
    // at B.
    op->setHideItemCondition([](const ItemPtr& item) { return item->getItemString() != "A"; });
    EXPECT_TRUE(perform(op));
    // C and D are never evaluated: D stays hidden, C stays displayed.
    EXPECT_EQ(outline(), QStringList({"A:0", "B:0(h)", "C:0", "D:0(h)"}));
    // Counts A alone. C is on display too but was not evaluated.
    EXPECT_EQ(op->visibleItemsCountAfterHideOp(), 1);
}

// Folding and unfolding one group, then undo and redo of it, both named
// "Fold Items".
TEST_F(KQHideFoldOperationsTest, FoldAndUnfoldAGroup)
{
    struct Case {
        const char* name;
        // Must be written exactly as outline() gives it, since undo is checked against the same
        // lines.
        QStringList before;
        QString group;
        // Unfolding stops at subgroups that are still folded. With A unfolded and C:2[f] inside,
        // D:3 and E:4 stay hidden, while F:2 is back at the level of C and shows again.
        bool unfold;
        QStringList after;
    } cases[] = {
        {"fold hides every subitem", {"A:0", "B:1", "C:2", "D:1", "E:0"}, "A", false,
         {"A:0[f]", "B:1(h)", "C:2(h)", "D:1(h)", "E:0"}},
        {"fold over folded subgroup", {"A:0", "B:1[f]", "C:2(h)", "D:1"}, "A", false,
         {"A:0[f]", "B:1[f](h)", "C:2(h)", "D:1(h)"}},
        {"unfold keeps folded subgroups folded", {"A:0[f]", "B:1[f](h)", "C:2(h)", "D:1(h)"}, "A", true,
         {"A:0", "B:1[f]", "C:2(h)", "D:1"}},
        {"unfold keeps everything below a folded subgroup",
         {"A:0[f]", "B:1(h)", "C:2[f](h)", "D:3(h)", "E:4(h)", "F:2(h)", "G:1(h)"}, "A", true,
         {"A:0", "B:1", "C:2[f]", "D:3(h)", "E:4(h)", "F:2", "G:1"}},
        {"unfold inside an unfolded group", {"A:0", "B:1[f]", "C:2[f](h)", "D:3(h)", "E:2(h)", "F:0"}, "B", true,
         {"A:0", "B:1", "C:2[f]", "D:3(h)", "E:2", "F:0"}},
        {"fold a childless item changes only its flag", {"A:0", "B:0(h)", "C:0"}, "A", false,
         {"A:0[f]", "B:0(h)", "C:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.before);
        EXPECT_TRUE(perform(fold(c.group, c.unfold)));
        EXPECT_EQ(outline(), c.after);
        EXPECT_EQ(undo().undoActionName(), "Fold Items");
        // For an unfold this has to hide the subitems again and leave the flags of inner groups
        // untouched.
        undoStep();
        EXPECT_EQ(outline(), c.before);
        // A fold is undone by another fold operation, so the title is the same in both directions.
        EXPECT_EQ(undo().redoActionName(), "Fold Items");
        redoStep();
        EXPECT_EQ(outline(), c.after);
    }
}

// Undoing an unfold hides again exactly the subitems that were hidden,
// however they came to be hidden; undoing a fold unfolds as usual.
TEST_F(KQHideFoldOperationsTest, UndoOfAnUnfoldHidesExactlyWhatWasHidden)
{
    // A carries the fold flag while B and D are on display and C is hidden on its own, a state
    // that folding A would not produce.
    const QStringList before = {"A:0[f]", "B:1", "C:1(h)", "D:1"};
    build({"A:0", "B:1", "C:1(h)", "D:1"});
    // The flag is set directly because the "[f]" mark would run a real fold and hide B and D too.
    named("A")->setSubitemsAreHidden(true);
    ASSERT_EQ(outline(), before);
    EXPECT_TRUE(perform(fold("A", true)));
    EXPECT_EQ(outline(), QStringList({"A:0", "B:1", "C:1", "D:1"}));
    // An ordinary fold of A would hide B, C and D. Only C was hidden before the unfold, so the
    // earlier states must have been recorded.
    undoStep();
    EXPECT_EQ(outline(), before);
    // The second round checks that redo records the hidden states anew for the undo that follows
    // it.
    redoStep();
    undoStep();
    EXPECT_EQ(outline(), before);
}

TEST_F(KQHideFoldOperationsTest, ManualHiddenStatesApplyOnlyWhenTheyFit)
{
    struct Case {
        const char* name;
        // One entry per subitem in outline order, where true means hidden: true, false, true hides
        // B and D and shows C.
        std::vector<bool> states;
        QStringList after;
    } cases[] = {
        {"one state per subitem", {true, false, true}, {"A:0", "B:1(h)", "C:1", "D:1(h)"}},
        {"too few states show every subitem", {true, false}, {"A:0", "B:1", "C:1", "D:1"}},
        {"too many states show every subitem", {true, true, true, true}, {"A:0", "B:1", "C:1", "D:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build({"A:0[f]", "B:1(h)", "C:1(h)", "D:1(h)"});
        auto op = fold("A", true);
        // A list whose length differs from the three subitems is ignored as a whole, and the
        // unfold shows them all.
        op->setManualSubitemsHiddenStates(c.states);
        EXPECT_TRUE(perform(op));
        EXPECT_EQ(outline(), c.after);
    }
}

TEST_F(KQHideFoldOperationsTest, FoldingAHiddenItemChangesNothingAndRegistersNothing)
{
    const QStringList before = {"A:0[f]", "B:1[f](h)", "C:2(h)"};
    build(before);
    // Unfolding would change the flag of B and folding would leave it set. Both are refused alike,
    // because B is itself hidden under A.
    for (bool unfold : {true, false}) {
        EXPECT_FALSE(perform(fold("B", unfold)));
        EXPECT_EQ(outline(), before);
        EXPECT_FALSE(undo().canUndo());
    }
}

// Fold to level and unfold everything; undo restores every fold flag,
// those of groups that are themselves hidden included.
TEST_F(KQHideFoldOperationsTest, FoldToLevelAndUnfoldEverything)
{
    struct Case {
        const char* name;
        QStringList before;
        // Groups at this level are folded, shallower ones are unfolded, and deeper ones keep their
        // flags. Items without subitems get no flag: at level 1, E:1 stays plain while B:1, which
        // holds C:2, is folded.
        int level; // -1: unfold everything
        QStringList after;
    } cases[] = {
        {"fold to level 1", {"A:0", "B:1", "C:2", "D:0", "E:1"}, 1,
         {"A:0", "B:1[f]", "C:2(h)", "D:0", "E:1"}},
        {"fold to level 0 keeps deeper flags", {"A:0", "B:1[f]", "C:2(h)", "D:1", "E:0"}, 0,
         {"A:0[f]", "B:1[f](h)", "C:2(h)", "D:1(h)", "E:0"}},
        {"fold to level 1 unfolds shallower groups",
         {"A:0[f]", "B:1(h)", "C:2(h)", "D:1(h)"}, 1, {"A:0", "B:1[f]", "C:2(h)", "D:1"}},
        {"fold to a level below everything shows all", {"A:0[f]", "B:1(h)", "C:2(h)"}, 5,
         {"A:0", "B:1", "C:2"}},
        {"unfold everything", {"A:0", "B:1[f]", "C:2(h)", "D:1"}, -1, {"A:0", "B:1", "C:2", "D:1"}},
        {"unfold everything under a folded group", {"A:0[f]", "B:1[f](h)", "C:2(h)", "D:3(h)", "E:0"}, -1,
         {"A:0", "B:1", "C:2", "D:3", "E:0"}},
        {"unfold everything with nested hidden subgroups",
         {"A:0[f]", "B:1(h)", "C:2[f](h)", "D:3[f](h)", "E:4(h)", "F:1(h)"}, -1,
         {"A:0", "B:1", "C:2", "D:3", "E:4", "F:1"}},
        {"fold to level 2 folds one group and unfolds another",
         {"A:0", "B:1[f]", "C:2(h)", "D:3(h)", "E:1", "F:2", "G:3", "H:0"}, 2,
         {"A:0", "B:1", "C:2[f]", "D:3(h)", "E:1", "F:2[f]", "G:3(h)", "H:0"}},
        {"fold to a deep level below hidden subgroups folded and not",
         {"A:0[f]", "B:1(h)", "C:2[f](h)", "D:3(h)", "E:4(h)", "F:2(h)", "G:3(h)"}, 3,
         {"A:0", "B:1", "C:2", "D:3[f]", "E:4(h)", "F:2", "G:3"}},
        {"fold to level 0 next to a folded group with a folded subgroup",
         {"A:0[f]", "B:1(h)", "C:2(h)", "D:0", "E:1[f]", "F:2(h)"}, 0,
         {"A:0[f]", "B:1(h)", "C:2(h)", "D:0[f]", "E:1[f](h)", "F:2(h)"}},
        {"fold to level 1 in an outline without groups", {"A:0", "B:0", "C:0"}, 1, {"A:0", "B:0", "C:0"}},
        {"unfold everything in a one-item outline", {"A:0"}, -1, {"A:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.before);
        // Succeeds and files an undo step even when there is nothing to fold, as in the outline
        // without groups.
        EXPECT_TRUE(perform(foldToLevel(c.level)));
        EXPECT_EQ(outline(), c.after);
        EXPECT_EQ(undo().undoActionName(), "Fold to Level");
        undoStep();
        EXPECT_EQ(outline(), c.before);
        // Undo runs a restoring operation instead of another fold to level, and redo takes its
        // title from that one.
        EXPECT_EQ(undo().redoActionName(), "Restore Folding");
        redoStep();
        EXPECT_EQ(outline(), c.after);
        // A second undo shows that redo filed a complete snapshot as well.
        undoStep();
        EXPECT_EQ(outline(), c.before);
    }
}

TEST_F(KQHideFoldOperationsTest, AFoldToLevelThatIsNotUndoableRegistersNothing)
{
    build({"A:0", "B:1", "C:2"});
    auto op = foldToLevel(0);
    op->setUndoable(false);
    EXPECT_TRUE(perform(op));
    // B is hidden by the fold of A but keeps its own flag unset, since level 0 folds just the top
    // groups.
    EXPECT_EQ(outline(), QStringList({"A:0[f]", "B:1(h)", "C:2(h)"}));
    // Without undo there is no inverse to ask for, even after a successful run.
    EXPECT_EQ(op->inverseOperation(), nullptr);
    EXPECT_FALSE(undo().canUndo());
}

// Restoring a folding snapshot walks the outline once; it must leave every
// flag, hidden state and row as folding and unfolding each changed group in
// outline order does. Starting states are arbitrary: items hidden on their
// own, folded groups whose subitems show, hidden groups folded or not.
TEST_F(KQHideFoldOperationsTest, RestoringFoldingInOneWalkEqualsFoldingEachGroupInTurn)
{
    // One entry per item in outline order. The two lists are independent, so a folded group can
    // have visible subitems and an unfolded one hidden subitems.
    struct State {
        std::vector<bool> folded;
        std::vector<bool> hidden;
    };
    // Puts the outline into the given state whatever it was before. Items to be shown are handled
    // first and the hiding follows in a second pass, because the editor refuses to hide the last
    // displayed item; in a single pass an item could be refused merely because later ones were not
    // shown yet.
    auto apply = [&](const State& state) {
        const auto list = editor->outlineList();
        editor->beginEditingOutlineOrder();
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->setSubitemsAreHidden(state.folded[i]);
            if (!state.hidden[i])
                editor->makeItemPresent(list[i]);
        }
        for (size_t i = 0; i < list.size(); ++i)
            if (state.hidden[i])
                editor->hideItem(list[i]);
        editor->endEditingOutlineOrder();
    };
    auto texts = [](const KQEditorViewController::ItemList& items) {
        QStringList result;
        for (const auto& item : items)
            result << item->getItemString();
        return result;
    };
    // The seed alone decides outline, starting state and snapshot, so a failing round can be
    // repeated from the number in the trace.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        fillRandomOutline(random, 0, 30);
        const size_t count = editor->outlineList().size();
        // Sets a flag for about one item in oneIn. The list has one entry per item, which both
        // apply() and the snapshot need.
        auto randomFlags = [&](unsigned oneIn) {
            std::vector<bool> flags(count);
            for (size_t i = 0; i < count; ++i)
                flags[i] = random() % oneIn == 0;
            return flags;
        };
        // The second argument runs through 2, 3 and 4 with the seed: seed 1 hides about one item
        // in three, seed 2 one in four, seed 3 every other one. The braces fix the order of the
        // draws, fold flags first.
        const State start{randomFlags(2), randomFlags(seed % 3 + 2)};
        const std::vector<bool> snapshot = randomFlags(2);

        apply(start);
        auto restore = std::make_shared<KQRestoreOutlineStateOperation>();
        restore->setRestoreMode(KQRestoreOutlineStateOperation::Folding);
        restore->setFolding(snapshot);
        ASSERT_TRUE(perform(restore));
        // Kept as text, because the same items are changed again below.
        const QStringList inOneWalk = outline();
        const QStringList rowsInOneWalk = texts(editor->displayRelevantOutlineItems());
        editor->checkOutlineConsistency();

        // Back to the same start for the second way. apply() sets the fold flag and hidden state
        // of each item, so nothing of the first restore remains.
        apply(start);
        bool restored = true;
        // Goes straight to the editor without perform(), so the event and the editing bracket have
        // to be supplied here.
        event([&] {
            editor->beginEditingOutlineOrder();
            // Outline order matters, since folding an outer group changes what its subgroups find.
            // The loop ends at the first failure, and the result is asserted outside, as an
            // assertion in the lambda would leave just the lambda.
            for (size_t i = 0; restored && i < count; ++i)
                restored = restore->restoreFoldingAtIndex(i, *editor);
            editor->endEditingOutlineOrder();
        });
        ASSERT_TRUE(restored);
        EXPECT_EQ(inOneWalk, outline());
        EXPECT_EQ(rowsInOneWalk, texts(editor->displayRelevantOutlineItems()));
        // Two equal results could still both be wrong, so the flags are also compared with the
        // snapshot itself.
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(editor->outlineList()[i]->subitemsAreHidden(), snapshot[i]) << i;
    }
}

// A snapshot taken for another outline length restores nothing.
TEST_F(KQHideFoldOperationsTest, AFoldingSnapshotOfAnotherLengthRestoresNothing)
{
    build({"A:0[f]", "B:1(h)", "C:0"});
    auto restore = std::make_shared<KQRestoreOutlineStateOperation>();
    restore->setRestoreMode(KQRestoreOutlineStateOperation::Folding);
    // Two flags for three items. Applying them as far as they reach would unfold A, so the whole
    // snapshot must be refused.
    restore->setFolding({false, false});
    EXPECT_FALSE(perform(restore));
    EXPECT_EQ(outline(), QStringList({"A:0[f]", "B:1(h)", "C:0"}));
}

// Fold to level and unfold everything end hoisting and the category filter
// first; undoing them puts the folding back on the whole outline.
class KQFoldToLevelFilteredTest : public FilteringFixture {
protected:
    // A > A1 (folded) > A11, A2; B (category 2) > B1 (category 2); C
    void SetUp() override
    {
        FilteringFixture::SetUp();
        fill();
        undo().removeAllActions();
    }
    // Lines here leave out the level: "A1[f](h)" is a folded group that is itself hidden.
    QStringList outline() const
    {
        QStringList lines;
        for (const auto& item : editor->outlineList())
            lines << QStringLiteral("%1%2%3")
                         .arg(item->getItemString())
                         .arg(item->subitemsAreHidden() ? QStringLiteral("[f]") : QString())
                         .arg(item->itemIsHidden() ? QStringLiteral("(h)") : QString());
        return lines;
    }
    QStringList rows() const { return rowTexts(); }
    // The outline as set up, nothing hoisted, the filter off.
    void start()
    {
        // Hoisting and the filter are ended before the outline is filled again, so the new items
        // do not start out under either of them.
        if (editor->hoistedItem())
            event([&] { editor->unhoist(); });
        filter->active = false;
        const auto stale = editor->explicitlyHiddenItems();
        editor->makeManyItemsPresent(stale);
        fill();
        undo().removeAllActions();
    }
    void fill()
    {
        // Each entry holds text, level and category, with -1 for no category.
        fillWithCategories({{"A", 0, -1}, {"A1", 1, -1}, {"A11", 2, -1}, {"A2", 1, -1}, {"B", 0, 2}, {"B1", 1, 2},
                            {"C", 0, -1}});
        foldDirectly(named("A1"));
    }
    // Performs the operation at once, unlike the helper of the same name in the other fixture.
    bool foldToLevel(int level)
    {
        auto op = std::make_shared<KQFoldToLevelEditorOperation>();
        op->setUnfoldEverything(level < 0);
        op->setLevel(quint64(std::max(level, 0)));
        op->setUndoable(true);
        return perform(op);
    }
    void categoryFilter(int id)
    {
        // Not made undoable, so a later undoStep() reaches the fold to level that was performed
        // before it.
        auto op = std::make_shared<KQFilterItemsOperation>();
        op->setCategoriesToInclude(platform::Array{platform::Value(id)});
        perform(op);
    }
};

TEST_F(KQFoldToLevelFilteredTest, HoistingAndTheFilterEndFirstAndUndoBringsBackTheOutlineAsItWas)
{
    // Filtered runs the filter operation but leaves the active flag of the filter object off; the
    // last mode switches that flag on as well.
    enum Mode { Plain, Hoisted, Filtered, FilteredAndFilterOn };
    struct Case {
        const char* name;
        Mode mode;
        int level; // -1: unfold everything
        // For a given level these lines are the same in each mode, because hoisting and the filter
        // end before the folding starts.
        QStringList after;
        QStringList rowsAfter;
    } cases[] = {
        {"fold to level 0", Plain, 0, {"A[f]", "A1[f](h)", "A11(h)", "A2(h)", "B[f]", "B1(h)", "C"}, {"A", "B", "C"}},
        {"fold to level 1 changes nothing", Plain, 1, {"A", "A1[f]", "A11(h)", "A2", "B", "B1", "C"},
         {"A", "A1", "A2", "B", "B1", "C"}},
        {"unfold everything", Plain, -1, {"A", "A1", "A11", "A2", "B", "B1", "C"},
         {"A", "A1", "A11", "A2", "B", "B1", "C"}},
        {"hoisted, fold to level 0", Hoisted, 0, {"A[f]", "A1[f](h)", "A11(h)", "A2(h)", "B[f]", "B1(h)", "C"},
         {"A", "B", "C"}},
        {"hoisted, fold to level 1", Hoisted, 1, {"A", "A1[f]", "A11(h)", "A2", "B", "B1", "C"},
         {"A", "A1", "A2", "B", "B1", "C"}},
        {"hoisted, unfold everything", Hoisted, -1, {"A", "A1", "A11", "A2", "B", "B1", "C"},
         {"A", "A1", "A11", "A2", "B", "B1", "C"}},
        {"filtered, fold to level 0", Filtered, 0, {"A[f]", "A1[f](h)", "A11(h)", "A2(h)", "B[f]", "B1(h)", "C"},
         {"A", "B", "C"}},
        {"filtered, unfold everything", Filtered, -1, {"A", "A1", "A11", "A2", "B", "B1", "C"},
         {"A", "A1", "A11", "A2", "B", "B1", "C"}},
        {"filter on, fold to level 0", FilteredAndFilterOn, 0,
         {"A[f]", "A1[f](h)", "A11(h)", "A2(h)", "B[f]", "B1(h)", "C"}, {"A", "B", "C"}},
        {"filter on, fold to level 1", FilteredAndFilterOn, 1, {"A", "A1[f]", "A11(h)", "A2", "B", "B1", "C"},
         {"A", "A1", "A2", "B", "B1", "C"}},
        {"filter on, unfold everything", FilteredAndFilterOn, -1, {"A", "A1", "A11", "A2", "B", "B1", "C"},
         {"A", "A1", "A11", "A2", "B", "B1", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        if (c.mode == Hoisted)
            event([&] { editor->toggleHoist(named("A")); });
        if (c.mode == Filtered || c.mode == FilteredAndFilterOn)
            categoryFilter(2);
        // Set after the filter operation has run, so the two filtered modes differ just in this
        // flag.
        filter->active = c.mode == FilteredAndFilterOn;
        // Taken after hoisting and filtering, so for a hoisted case undo must lead back to the
        // hoisted outline.
        const QStringList before = outline();
        const QStringList rowsBefore = rows();
        ASSERT_TRUE(foldToLevel(c.level));
        EXPECT_EQ(outline(), c.after);
        EXPECT_EQ(rows(), c.rowsAfter);
        EXPECT_EQ(editor->hoistedItem(), nullptr);
        EXPECT_FALSE(editor->categoryFilterActive());
        EXPECT_EQ(undo().undoActionName(), "Fold to Level");
        undoStep();
        // The filter is not brought back; hoisting is, with the folding.
        if (c.mode == Plain || c.mode == Hoisted) {
            EXPECT_EQ(outline(), before);
            EXPECT_EQ(rows(), rowsBefore);
        } else {
            // This is the outline as filled, not the one recorded before: the items the filter had
            // hidden are on display again, and A1 is folded.
            EXPECT_EQ(outline(), QStringList({"A", "A1[f]", "A11(h)", "A2", "B", "B1", "C"}));
        }
        EXPECT_EQ(editor->hoistedItem() != nullptr, c.mode == Hoisted);
        EXPECT_FALSE(editor->categoryFilterActive());
        // Redo has to end the hoisting that undo brought back.
        redoStep();
        EXPECT_EQ(outline(), c.after);
        EXPECT_EQ(rows(), c.rowsAfter);
        EXPECT_EQ(editor->hoistedItem(), nullptr);
        editor->checkOutlineConsistency();
    }
}

// With the filter on when the folding is put back, each group is folded and
// unfolded in turn, and the first of them turns the filter off.
TEST_F(KQFoldToLevelFilteredTest, UndoWhileTheFilterIsOnRestoresGroupByGroup)
{
    // Performed on the plain outline, so the filed undo step remembers A1 as the one folded group.
    ASSERT_TRUE(foldToLevel(0));
    categoryFilter(2);
    filter->active = true;
    // B1 is on display although B is folded, because it matches the category. A and C do not match
    // and are hidden.
    ASSERT_EQ(outline(), QStringList({"A[f](h)", "A1[f](h)", "A11(h)", "A2(h)", "B[f]", "B1", "C(h)"}));
    // Cleared so that the check below sees just the calls made during undo.
    filter->calls.clear();
    undoStep();
    // A is hidden by the filter and only takes its flag; B is unfolded.
    EXPECT_EQ(outline(), QStringList({"A(h)", "A1[f](h)", "A11(h)", "A2(h)", "B", "B1", "C(h)"}));
    // Both A and B need a change, yet the filter is turned off once and not per group.
    EXPECT_EQ(filter->calls, QStringList{"disable"});
    EXPECT_FALSE(editor->categoryFilterActive());
    // Turning the filter off does not by itself show A and C again.
    EXPECT_EQ(rows(), QStringList({"B", "B1"}));
}

} // namespace
