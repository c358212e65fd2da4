#include "editor/KQItemsFetcher.h"
#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

#include <random>

namespace {

class KQItemOperationsRandomTest : public OperationsFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void buildStart(std::mt19937& random) { fillRandomOutline(random, 5); }

    void checkInvariants(const char* step)
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        ASSERT_EQ(stats->depth, 0);
        ASSERT_GT(editor->getItemCount(), 0);
        ASSERT_FALSE(editor->visibleItems().empty());
        editor->checkOutlineConsistency();
        int allowed = -1;
        for (const auto& item : editor->outlineList()) {
            ASSERT_LE(item->layer(), allowed + 1) << item->getItemString().toStdString();
            allowed = item->layer();
        }
        // The repairs after adds and deletes look only around the change; a
        // repair of the whole outline must find nothing left to do.
        const QStringList repaired = outline();
        auto whole = std::make_shared<KQRepairOutlineEditorOperation>();
        editor->performEditorOperation(whole);
        ASSERT_EQ(outline(), repaired);
    }

    void randomStep(std::mt19937& random)
    {
        const auto& list = editor->outlineList();
        const auto pick = [&] { return list[random() % list.size()]; };
        switch (random() % 2) {
        case 0: {
            auto add = std::make_shared<KQAddItemEditorOperation>();
            add->setMode(1 + random() % 4);
            add->setRelativeItem(pick());
            add->setMakeActive(true);
            add->setUndoable(true);
            perform(add);
            break;
        }
        default: {
            // A run over a stretch of the outline, as the delete command makes
            // it: a folded group goes with all its subitems.
            const size_t from = random() % list.size();
            size_t count = std::min<size_t>(random() % 2 ? 1 : 1 + random() % 4, list.size() - from);
            const ItemPtr& last = list[from + count - 1];
            if (last->subitemsAreHidden())
                count = size_t(editor->itemsFetcher()->getIndexAfterSubitemsOf(last)) - from;
            std::vector<ItemPtr> doomed(list.begin() + long(from), list.begin() + long(from + count));
            const auto run = KQDeleteItemEditorOperation::runForItems(doomed, true);
            event([&] {
                for (const auto& deletion : run)
                    editor->performEditorOperation(deletion);
            });
            break;
        }
        }
    }
};

// Random adds, deletes and runs of deletes, with undo and redo in between:
// every step leaves a consistent outline without level jumps, and undoing
// everything gives back the starting outline, item for item.
TEST_P(KQItemOperationsRandomTest, UndoingEverythingGivesBackTheStart)
{
    std::mt19937 random(GetParam());
    buildStart(random);
    const QStringList start = outline();
    const auto startItems = editor->outlineList();
    for (int step = 0; step < 400; ++step) {
        const unsigned roll = random() % 10;
        if (roll < 7 || !undo().canUndo())
            randomStep(random);
        else if (roll < 9)
            undoStep();
        else if (undo().canRedo())
            redoStep();
        checkInvariants("after a step");
        if (HasFatalFailure())
            return;
    }
    while (undo().canUndo()) {
        undoStep();
        checkInvariants("while undoing");
        if (HasFatalFailure())
            return;
    }
    const QStringList end = outline();
    for (qsizetype i = 0; i < std::min(end.size(), start.size()); ++i)
        if (end[i] != start[i]) {
            ADD_FAILURE() << "first difference at " << i << ": " << end[i].toStdString() << " instead of "
                          << start[i].toStdString();
            break;
        }
    EXPECT_EQ(end.size(), start.size());
    EXPECT_TRUE(editor->outlineList() == startItems);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KQItemOperationsRandomTest, ::testing::Range(1u, 9u));

}  // namespace
