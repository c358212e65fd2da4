#include "tests/editor/operations/OperationsFixture.h"

#include "editor/operations/KQRepairOutlineEditorOperation.h"

#include <random>

namespace {

// Random Tab, Shift-Tab, Option-Up/Down and group commands on a 50-item
// outline, each one undo step, checked after every step; undoing them all
// gives back the starting outline, and redoing them all the outline they
// made.
class KQMoveShiftGroupRandomTest : public OperationsFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void checkInvariants()
    {
        ASSERT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        ASSERT_EQ(stats->depth, 0);
        ASSERT_EQ(proxy->operationsStackHeight(), 0);
        editor->checkOutlineConsistency();
        int allowed = -1;
        const auto& list = editor->outlineList();
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(list[i]->index(), int(i));
            ASSERT_LE(list[i]->layer(), allowed + 1) << list[i]->getItemString().toStdString();
            allowed = list[i]->layer();
        }
        // A shift or a move repairs only around it; a repair of the whole
        // outline must find nothing left to do, levels or folds.
        const QStringList repaired = outline();
        editor->performEditorOperation(std::make_shared<KQRepairOutlineEditorOperation>());
        ASSERT_EQ(outline(), repaired);
    }

    void randomStep(std::mt19937& random)
    {
        const auto& visible = editor->visibleItems();
        const ItemPtr from = visible[random() % visible.size()];
        editor->removeMultipleSelection();
        editor->setActiveItem(from);
        if (random() % 3 == 0) {
            const ItemPtr to = visible[std::min(visible.size() - 1, size_t(from->rank()) + random() % 4)];
            if (to != from)
                editor->setSelectionEndItem(to);
        }
        const unsigned command = random() % 5;
        event([&] {
            switch (command) {
            case 0: editor->shiftLayerOfSelected(true); break;
            case 1: editor->shiftLayerOfSelected(false); break;
            case 2: editor->moveSelectedInDirectionDown(false); break;
            case 3: editor->moveSelectedInDirectionDown(true); break;
            default: editor->groupSelectedItems(); break;
            }
        });
    }

    // Order and levels; with folds, the fold flags the repair changes are
    // not its undo's to give back.
    QStringList shape(bool folds) const
    {
        if (!folds)
            return outline();
        QStringList lines;
        for (const auto& item : editor->outlineList())
            lines << QStringLiteral("%1:%2").arg(item->getItemString()).arg(item->layer());
        return lines;
    }
    void run(bool folds)
    {
        std::mt19937 random(GetParam());
        fillRandomOutline(random, folds ? 5 : 0);
        undo().removeAllActions();
        const QStringList start = shape(folds);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            const QStringList before = shape(folds);
            randomStep(random);
            ASSERT_NO_FATAL_FAILURE(checkInvariants());
            const QStringList after = shape(folds);
            if (after == before)
                continue;
            // A change is one undo step; undo and redo leave the outline
            // in line too.
            undoStep();
            ASSERT_EQ(shape(folds), before);
            ASSERT_NO_FATAL_FAILURE(checkInvariants());
            redoStep();
            ASSERT_EQ(shape(folds), after);
            ASSERT_NO_FATAL_FAILURE(checkInvariants());
        }
        const QStringList end = shape(folds);
        while (undo().canUndo()) {
            undoStep();
            ASSERT_NO_FATAL_FAILURE(checkInvariants());
        }
        EXPECT_EQ(shape(folds), start);
        while (undo().canRedo()) {
            redoStep();
            ASSERT_NO_FATAL_FAILURE(checkInvariants());
        }
        EXPECT_EQ(shape(folds), end);
    }
};

TEST_P(KQMoveShiftGroupRandomTest, UnfoldedOutline)
{
    run(false);
}

TEST_P(KQMoveShiftGroupRandomTest, OutlineWithFoldedGroups)
{
    run(true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KQMoveShiftGroupRandomTest, ::testing::Range(1u, 11u));

}
