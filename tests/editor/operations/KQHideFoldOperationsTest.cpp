#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQFoldToLevelEditorOperation.h"
#include "editor/operations/KQHideItemsEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

#include <QSet>

namespace {

class KQHideFoldOperationsTest : public OperationsFixture {
protected:
    // Lines as "text:level", with "[f]" for a group folded as loading
    // folds it and "(h)" for an item hidden on its own.
    std::vector<ItemPtr> build(const QStringList& lines)
    {
        std::vector<ItemPtr> made;
        for (const QString& line : lines) {
            const QString core = line.section(QLatin1Char('['), 0, 0).section(QLatin1Char('('), 0, 0);
            made.push_back(makeItem(core.section(QLatin1Char(':'), 0, 0), core.section(QLatin1Char(':'), 1).toInt()));
        }
        // Taking items out of the outline directly leaves them on the hidden
        // list; each case starts from a clean one.
        const auto stale = editor->explicitlyHiddenItems();
        editor->makeManyItemsPresent(stale);
        replaceOutline(made);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QLatin1String("[f]"))) {
                if (made[size_t(i)]->itemIsHidden())
                    made[size_t(i)]->setSubitemsAreHidden(true);
                else
                    foldDirectly(made[size_t(i)]);
            }
        }
        editor->beginEditingOutlineOrder();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String("(h)")))
                editor->hideItem(made[size_t(i)]);
        editor->endEditingOutlineOrder();
        undo().removeAllActions();
        return made;
    }

    std::shared_ptr<KQFoldItemEditorOperation> fold(const QString& text, bool unfold)
    {
        auto op = std::make_shared<KQFoldItemEditorOperation>();
        op->setItem(named(text));
        op->setUnfold(unfold);
        op->setUndoable(true);
        return op;
    }

    std::shared_ptr<KQFoldToLevelEditorOperation> foldToLevel(int level)
    {
        auto op = std::make_shared<KQFoldToLevelEditorOperation>();
        op->setUnfoldEverything(level < 0);
        op->setLevel(quint64(std::max(level, 0)));
        op->setUndoable(true);
        return op;
    }

    // Runs a hide operation hiding the named items; answers the visible count.
    qint64 hide(const QSet<QString>& names, const QString& first = {}, const QString& last = {})
    {
        auto op = std::make_shared<KQHideItemsEditorOperation>();
        op->setHideItemCondition([names](const ItemPtr& item) { return names.contains(item->getItemString()); });
        if (!first.isEmpty())
            op->setFirstItemToEvaluate(named(first));
        if (!last.isEmpty())
            op->setLastItemToEvaluate(named(last));
        EXPECT_TRUE(perform(op));
        EXPECT_EQ(op->actionName(), "Hide/Show Items");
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
        QSet<QString> hidden;
        QString first;
        QString last;
        QStringList after;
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
    op->setHideItemCondition([](const ItemPtr& item) { return item->getItemString() != "A"; });
    EXPECT_TRUE(perform(op));
    // C and D are never evaluated: D stays hidden, C stays displayed.
    EXPECT_EQ(outline(), QStringList({"A:0", "B:0(h)", "C:0", "D:0(h)"}));
    EXPECT_EQ(op->visibleItemsCountAfterHideOp(), 1);
}

// Folding and unfolding one group, then undo and redo of it, both named
// "Fold Items".
TEST_F(KQHideFoldOperationsTest, FoldAndUnfoldAGroup)
{
    struct Case {
        const char* name;
        QStringList before;
        QString group;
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
        undoStep();
        EXPECT_EQ(outline(), c.before);
        EXPECT_EQ(undo().redoActionName(), "Fold Items");
        redoStep();
        EXPECT_EQ(outline(), c.after);
    }
}

// Undoing an unfold hides again exactly the subitems that were hidden,
// however they came to be hidden; undoing a fold unfolds as usual.
TEST_F(KQHideFoldOperationsTest, UndoOfAnUnfoldHidesExactlyWhatWasHidden)
{
    const QStringList before = {"A:0[f]", "B:1", "C:1(h)", "D:1"};
    build({"A:0", "B:1", "C:1(h)", "D:1"});
    named("A")->setSubitemsAreHidden(true);
    ASSERT_EQ(outline(), before);
    EXPECT_TRUE(perform(fold("A", true)));
    EXPECT_EQ(outline(), QStringList({"A:0", "B:1", "C:1", "D:1"}));
    undoStep();
    EXPECT_EQ(outline(), before);
    redoStep();
    undoStep();
    EXPECT_EQ(outline(), before);
}

TEST_F(KQHideFoldOperationsTest, ManualHiddenStatesApplyOnlyWhenTheyFit)
{
    struct Case {
        const char* name;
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
        op->setManualSubitemsHiddenStates(c.states);
        EXPECT_TRUE(perform(op));
        EXPECT_EQ(outline(), c.after);
    }
}

TEST_F(KQHideFoldOperationsTest, FoldingAHiddenItemChangesNothingAndRegistersNothing)
{
    const QStringList before = {"A:0[f]", "B:1[f](h)", "C:2(h)"};
    build(before);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.before);
        EXPECT_TRUE(perform(foldToLevel(c.level)));
        EXPECT_EQ(outline(), c.after);
        EXPECT_EQ(undo().undoActionName(), "Fold to Level");
        undoStep();
        EXPECT_EQ(outline(), c.before);
        EXPECT_EQ(undo().redoActionName(), "Restore Folding");
        redoStep();
        EXPECT_EQ(outline(), c.after);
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
    EXPECT_EQ(outline(), QStringList({"A:0[f]", "B:1(h)", "C:2(h)"}));
    EXPECT_EQ(op->inverseOperation(), nullptr);
    EXPECT_FALSE(undo().canUndo());
}

} // namespace
