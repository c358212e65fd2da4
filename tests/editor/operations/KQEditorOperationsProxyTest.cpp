/*
 * Runs operations through perform() and checks when an operation counts as done, what is filed for
 * undo and which follow-ups run. LevelStep is the operation used in most of the tests: its answer
 * decides success, and its inverse is the same step with the opposite sign. Each test fills a
 * small outline, sets the flags before performing, and then compares item levels with the titles
 * and state of the undo manager. Undo runs the filed inverse, which in turn files its own inverse
 * for redo.
 */
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "editor/operations/KQSequenceEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

namespace {

// An operation that changes one item's level by a step and answers as told;
// its inverse undoes the step. Counts how often it ran.
class LevelStep : public KQEditorOperation {
public:
    // With answer false the step leaves the level as it was and executeOn() returns false.
    LevelStep(KQEditorViewController::ItemPtr item, int step, bool answer = true)
        : item_(std::move(item)), step_(step), answer_(answer)
    {
    }
    QString className() const override { return QStringLiteral("LevelStep"); }
    bool executeOn(KQEditorViewController&) override
    {
        // Counted ahead of the refusal, so a step that answers false still shows one run and can
        // be told from one that was never started.
        ++runs;
        if (!answer_)
            return false;
        item_->setLayer(item_->layer() + step_);
        return true;
    }
    Ptr inverseOperation() override
    {
        // The inverse answers true even when this step answers false. Running it after a refused
        // step would lower a level that was never raised, so nothing may be filed in that case.
        auto inverse = std::make_shared<LevelStep>(item_, -step_);
        // Both flags are carried over so that the inverse, when undo runs it, files its own
        // inverse in the same way. Redo depends on this.
        inverse->setUndoable(undoable());
        inverse->setRegisterUndoAfterExecutionNotBefore(registerUndoAfterExecutionNotBefore());
        return inverse;
    }
    QString actionName() const override { return step_ > 0 ? QStringLiteral("Step In") : QStringLiteral("Step Out"); }

    int runs = 0;

private:
    KQEditorViewController::ItemPtr item_;
    int step_;
    bool answer_;
};

class KQEditorOperationsProxyTest : public OperationsFixture {};

// An operation whose execution changed nothing leaves no trace, whether its
// inverse would be filed before or after it ran.
TEST_F(KQEditorOperationsProxyTest, AFailedExecutionFilesNothingAndRunsNoFollowUp)
{
    for (bool after : {false, true}) {
        SCOPED_TRACE(after ? "inverse after execution" : "inverse before execution");
        // B sits two levels below A, a jump that the outline repair would reduce to level 1. It
        // shows afterwards whether the repair ran.
        auto items = fill({{"A", 0}, {"B", 2}});
        editor->setSelectionEndItem(items[1]);
        auto step = std::make_shared<LevelStep>(items[0], 1, false);
        step->setUndoable(true);
        step->setRegisterUndoAfterExecutionNotBefore(after);
        step->setMightInvalidateOutline(true);
        step->setRemovesMutlipleSelection(true);
        EXPECT_FALSE(perform(step));
        EXPECT_EQ(step->runs, 1);
        // Results count as ready although the answer was false, because the operation did run.
        EXPECT_TRUE(step->resultsReady());
        EXPECT_FALSE(undo().canUndo());
        // No repair ran: the jump is still there; no follow-up cleared the selection.
        EXPECT_EQ(levels(), (std::vector<int>{0, 2}));
        EXPECT_EQ(editor->selectionEndItem(), items[1]);
    }
}

TEST_F(KQEditorOperationsProxyTest, AnOperationThatIsNotReadyChangesNothing)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    // The item is given both directly and by index. Both point to A, yet the operation is refused
    // before it runs.
    auto both = std::make_shared<KQDeleteItemEditorOperation>();
    both->setItem(items[0]);
    both->setItemIndex(0);
    both->setUndoable(true);
    EXPECT_FALSE(perform(both));
    EXPECT_FALSE(both->resultsReady());
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0"}));
    EXPECT_FALSE(undo().canUndo());

    // Two items make 0 and 1 the valid indexes, so 2 is the first one past the end.
    for (qint64 index : {-1, 2, 40}) {
        auto outside = std::make_shared<KQDeleteItemEditorOperation>();
        outside->setItemIndex(index);
        EXPECT_FALSE(perform(outside)) << index;
    }
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0"}));
}

TEST_F(KQEditorOperationsProxyTest, UndoRegistrationTitlesAndRedo)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    for (bool after : {false, true}) {
        SCOPED_TRACE(after ? "inverse after execution" : "inverse before execution");
        auto step = std::make_shared<LevelStep>(items[1], 1);
        step->setUndoable(true);
        step->setRegisterUndoAfterExecutionNotBefore(after);
        EXPECT_TRUE(perform(step));
        EXPECT_EQ(undo().undoActionName(), "Step In");
        EXPECT_EQ(levels(), (std::vector<int>{0, 1}));
        undoStep();
        EXPECT_EQ(levels(), (std::vector<int>{0, 0}));
        // The redo title comes from the inverse that undo ran: its step is -1, so it answers "Step
        // Out".
        EXPECT_EQ(undo().redoActionName(), "Step Out");
        redoStep();
        EXPECT_EQ(levels(), (std::vector<int>{0, 1}));
        // Both rounds share the same items, so B must be back at level 0 before the next step of
        // 1.
        undoStep();
    }
}

TEST_F(KQEditorOperationsProxyTest, SkippedExecutionStillFilesTheInverse)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    auto step = std::make_shared<LevelStep>(items[1], 1);
    step->setUndoable(true);
    step->setSkipExecution(true);
    EXPECT_TRUE(perform(step));
    // No run and no results, yet the inverse is filed. Undoing it would take off a step that this
    // operation never added.
    EXPECT_EQ(step->runs, 0);
    EXPECT_FALSE(step->resultsReady());
    EXPECT_EQ(undo().undoActionName(), "Step In");
}

// The repair keeps the title of the group it joins, and is titled on its own
// otherwise; an operation that is not undoable still gets an undoable repair.
TEST_F(KQEditorOperationsProxyTest, RepairTitleRule)
{
    struct Case {
        const char* name;
        bool undoable;
        const char* title;
    } cases[] = {{"undoable operation", true, "Step In"}, {"operation without undo", false, "Autocorrect Outline"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that canUndo() at the end of the round reflects just what this round filed.
        undo().removeAllActions();
        auto items = fill({{"A", 0}, {"B", 0}});
        // B goes from level 0 to 2, and the repair then brings it down to 1.
        auto step = std::make_shared<LevelStep>(items[1], 2);
        step->setUndoable(c.undoable);
        step->setMightInvalidateOutline(true);
        EXPECT_TRUE(perform(step));
        EXPECT_EQ(levels(), (std::vector<int>{0, 1}));
        EXPECT_EQ(undo().undoActionName(), c.title);
        undoStep();
        // With undo, step and repair form one group and B returns to 0. Without it only the repair
        // is undone, which puts B back at 2.
        EXPECT_EQ(levels(), (std::vector<int>{0, c.undoable ? 0 : 2}));
        EXPECT_FALSE(undo().canUndo());
    }

    // The last case left the levels at 0 and 2, so this repair has a jump to correct. That relies
    // on the case without undo coming last.
    auto alone = std::make_shared<KQRepairOutlineEditorOperation>();
    alone->setUndoable(true);
    EXPECT_TRUE(perform(alone));
    EXPECT_EQ(undo().undoActionName(), "Autocorrect Outline");
}

// A sequence that stops at a member that changes nothing keeps what the
// earlier members did, and undo takes back exactly those.
TEST_F(KQEditorOperationsProxyTest, SequenceStoppingHalfwayUndoesOnlyWhatRan)
{
    for (bool after : {false, true}) {
        SCOPED_TRACE(after ? "inverse after execution" : "inverse before execution");
        undo().removeAllActions();
        auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
        auto sequence = std::make_shared<KQSequenceEditorOperation>();
        sequence->setName(QStringLiteral("Group items"));
        sequence->setUndoable(true);
        sequence->setRegisterUndoAfterExecutionNotBefore(after);
        auto third = std::make_shared<LevelStep>(items[2], 1);
        sequence->setOperationsSequence(
            {std::make_shared<LevelStep>(items[1], 1), std::make_shared<LevelStep>(items[2], 1, false), third});
        // One member that changed something is enough for the whole sequence to answer true.
        EXPECT_TRUE(perform(sequence));
        EXPECT_EQ(sequence->executedCount(), 1u);
        EXPECT_EQ(third->runs, 0);
        EXPECT_EQ(levels(), (std::vector<int>{0, 1, 0}));
        EXPECT_EQ(undo().undoActionName(), "Group items");
        undoStep();
        EXPECT_EQ(levels(), (std::vector<int>{0, 0, 0}));
    }

    // When the very first member refuses, nothing was changed, so the sequence itself answers
    // false and files nothing.
    auto none = std::make_shared<KQSequenceEditorOperation>();
    none->setUndoable(true);
    auto items = fill({{"A", 0}});
    none->setOperationsSequence({std::make_shared<LevelStep>(items[0], 1, false)});
    EXPECT_FALSE(perform(none));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQEditorOperationsProxyTest, BaseOperationAnswersItsDefaults)
{
    auto base = std::make_shared<KQEditorOperation>();
    EXPECT_EQ(base->actionName(), "(No action name implemented)");
    EXPECT_EQ(base->inverseOperation(), nullptr);
    // Undo is requested although the inverse is null. Performing has to cope with that and file
    // nothing.
    base->setUndoable(true);
    base->setRegisterUndoAfterExecutionNotBefore(true);
    EXPECT_FALSE(perform(base));
    EXPECT_FALSE(undo().canUndo());
}

}  // namespace
