#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQFoldToLevelEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

#include <random>

namespace {

// Random folds, unfolds, folds to a level and unfold-everything commands on
// a 50-item outline with random undo and redo in between. After every step
// an item is hidden exactly when one of its super items is folded; undoing
// everything gives back the starting outline, redoing everything the
// outline each command made.
class KQFoldRandomTest : public OperationsFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void checkInvariants()
    {
        ASSERT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        ASSERT_EQ(proxy->operationsStackHeight(), 0);
        editor->checkOutlineConsistency();
        // foldedAbove[l]: some super item at level l or shallower is folded.
        std::vector<bool> foldedAbove;
        for (const auto& item : editor->outlineList()) {
            const size_t level = size_t(item->layer());
            foldedAbove.resize(level);
            const bool underFold = level > 0 && foldedAbove[level - 1];
            ASSERT_EQ(item->itemIsHidden(), underFold) << item->getItemString().toStdString();
            foldedAbove.push_back(underFold || item->subitemsAreHidden());
        }
    }

    void randomCommand(std::mt19937& random)
    {
        const auto& list = editor->outlineList();
        std::vector<ItemPtr> shown;
        for (const auto& item : list)
            if (!item->itemIsHidden())
                shown.push_back(item);
        const unsigned command = random() % 6;
        if (command < 4) {
            auto fold = std::make_shared<KQFoldItemEditorOperation>();
            fold->setItem(shown[random() % shown.size()]);
            fold->setUnfold(fold->item()->subitemsAreHidden());
            fold->setUndoable(true);
            ASSERT_TRUE(perform(fold));
        } else {
            auto op = std::make_shared<KQFoldToLevelEditorOperation>();
            op->setUnfoldEverything(command == 5);
            op->setLevel(random() % 5);
            op->setUndoable(true);
            ASSERT_TRUE(perform(op));
        }
    }
};

TEST_P(KQFoldRandomTest, UndoAndRedoKeepFoldingConsistent)
{
    std::mt19937 random(GetParam());
    fillRandomOutline(random, 4);
    undo().removeAllActions();
    // history[k]: the outline after the first k commands still on the
    // undo stack.
    std::vector<QStringList> history = {outline()};
    int done = 0;
    for (int step = 0; step < 400; ++step) {
        const unsigned choice = random() % 8;
        if (choice == 0 && undo().canUndo()) {
            undoStep();
            --done;
            ASSERT_EQ(outline(), history[size_t(done)]) << "undo at step " << step;
        } else if (choice == 1 && undo().canRedo()) {
            redoStep();
            ++done;
            ASSERT_EQ(outline(), history[size_t(done)]) << "redo at step " << step;
        } else {
            ASSERT_NO_FATAL_FAILURE(randomCommand(random));
            ++done;
            history.resize(size_t(done));
            history.push_back(outline());
        }
        ASSERT_NO_FATAL_FAILURE(checkInvariants()) << "step " << step;
    }
    // Redo goes on past the last command's position when the loop ended
    // with undos.
    const int top = int(history.size()) - 1;
    while (undo().canUndo()) {
        undoStep();
        --done;
        ASSERT_GE(done, 0);
        ASSERT_NO_FATAL_FAILURE(checkInvariants());
        ASSERT_EQ(outline(), history[size_t(done)]) << "undoing to " << done;
    }
    EXPECT_EQ(done, 0);
    while (undo().canRedo()) {
        redoStep();
        ++done;
        ASSERT_LE(done, top);
        ASSERT_NO_FATAL_FAILURE(checkInvariants());
        ASSERT_EQ(outline(), history[size_t(done)]) << "redoing to " << done;
    }
    EXPECT_EQ(done, top);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KQFoldRandomTest, ::testing::Range(1u, 9u));

} // namespace
