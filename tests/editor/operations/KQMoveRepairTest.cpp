#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

namespace {

// Option-Up and Option-Down repair only the stretch the moves disturbed.
// Each case runs the key twice from the same outline: once with every
// repair walking the whole outline, once with the repair kept to the moves'
// stretch; both must leave the same outline, and undo and redo must give
// back the outline before and after.
class KQMoveRepairTest : public OperationsFixture {
protected:
    // "A0 B1f C2": name, level, and "f" for a group folded as loading folds it.
    void build(const QString& spec)
    {
        std::vector<ItemPtr> items;
        std::vector<ItemPtr> folded;
        for (const QString& token : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool fold = token.endsWith(QLatin1Char('f'));
            const QString core = fold ? token.chopped(1) : token;
            items.push_back(makeItem(core.chopped(1), core.right(1).toInt()));
            if (fold)
                folded.push_back(items.back());
        }
        // The previous case's items leave the hidden list before they leave
        // the outline, as a deletion takes them out.
        editor->makeManyItemsPresent(KQEditorViewController::ItemList(editor->outlineList()));
        replaceOutline(items);
        for (const auto& group : folded)
            fold(group);
        // The outline starts in line, as after loading: a whole repair has
        // looked at it once and found nothing.
        const QStringList before = outline();
        editor->performEditorOperation(std::make_shared<KQRepairOutlineEditorOperation>());
        ASSERT_EQ(outline(), before) << "the case's outline must start in line";
        undo().removeAllActions();
    }

    // Folds as loading does: the flag set, every item under the group hidden.
    void fold(const ItemPtr& group)
    {
        group->setSubitemsAreHidden(true);
        const auto& list = editor->outlineList();
        editor->beginEditingOutlineOrder();
        for (size_t i = size_t(group->index()) + 1; i < list.size() && list[i]->layer() > group->layer(); ++i)
            editor->hideItem(list[i]);
        editor->endEditingOutlineOrder();
    }

    void press(const QString& from, const QString& to, bool down)
    {
        editor->removeMultipleSelection();
        editor->setActiveItem(named(from));
        if (!to.isEmpty())
            editor->setSelectionEndItem(named(to));
        event([&] { editor->moveSelectedInDirectionDown(down); });
    }

    static qsizetype folds(const QStringList& lines) { return lines.join(QString()).count(QLatin1String("[f]")); }
    // Order and levels: the fold flags a repair clears are not its undo's
    // to give back.
    QStringList levelsInOrder() const
    {
        QStringList lines;
        for (const auto& item : editor->outlineList())
            lines << QStringLiteral("%1:%2").arg(item->getItemString()).arg(item->layer());
        return lines;
    }
};

TEST_F(KQMoveRepairTest, LocalRepairAfterAMoveLeavesWhatAWholeRepairLeaves)
{
    struct Case {
        const char* name;
        const char* outline;
        const char* from;
        const char* to;
        bool down;
        const char* expected;
    } cases[] = {
        {"up out of its group, too deep for its new place", "A0 B1 C2 D1", "C", "", false, "A:0 C:1 B:1 D:1"},
        {"down past a shallower item, left too deep", "A0 B1 C2 D0 E0", "C", "", true, "A:0 B:1 D:0 C:1 E:0"},
        {"a group down past its sibling", "A0 B1 C2 D1 E0", "B", "", true, "A:0 D:1 B:1 C:2 E:0"},
        {"a group up to the start", "A0 B1 C0 D1 E2", "C", "", false, "C:0 D:1 E:2 A:0 B:1"},
        {"a group down to the end", "A0 B1 C0 D1", "A", "", true, "C:0 D:1 A:0 B:1"},
        {"the last item up", "A0 B0 C1 D0", "D", "", false, "A:0 D:0 B:0 C:1"},
        {"the first item down past a group", "A0 B0 C1 D2 E0", "A", "", true, "B:0 C:1 D:2 A:0 E:0"},
        {"down past a folded group", "X0 A0f B1 C0", "X", "", true, "A:0[f] B:1(h) X:0 C:0"},
        {"up past a folded group", "A0f B1 C2 X0", "X", "", false, "X:0 A:0[f] B:1(h) C:2(h)"},
        {"a folded group down", "A0f B1 X0 Y1", "A", "", true, "X:0 Y:1 A:0[f] B:1(h)"},
        {"a folded group up past a deeper item", "P0 Q1 A1f B2 C1", "A", "", false,
         "P:0 A:1[f] B:2(h) Q:1 C:1"},
        {"up to just after a folded group's hidden items: the repair unfolds it", "P0 A0f B1 Q0 R1", "R", "",
         false, "P:0 A:0 B:1 R:1 Q:0"},
        {"a deeper item up to just after hidden items: the repair unfolds their group", "A0 B1f C2 D2 E1 F2",
         "F", "", false, "A:0 B:1 C:2 D:2 F:2 E:1"},
        {"a shallower item up across hidden items", "A0 B1f C2 D2 E1", "E", "", false,
         "A:0 E:1 B:1[f] C:2(h) D:2(h)"},
        {"a run up whose first item lands too deep", "A0 B1 C2 D1 E0", "C", "D", false, "A:0 C:1 D:1 B:1 E:0"},
        {"a run down whose items stay in line", "A0 B1 C2 D0", "B", "C", true, "A:0 D:0 B:1 C:2"},
        {"a run down leaving a deeper item behind", "A0 B0 C1 D2 E0", "B", "C", true, "A:0 D:1 B:0 C:1 E:0"},
        {"a run down into a folded group: the repair unfolds it", "A0 B1 C1 D0f E1 F0", "B", "C", true,
         "A:0 D:0 E:1 B:1 C:1 F:0"},
        {"a run up leaving a subitem after a folded group: the repair unfolds it", "A0f B1 C0 D0 E1", "C", "D",
         false, "C:0 D:0 A:0 B:1 E:1"},
        {"a run up leaving a deeper subitem just past its stretch", "A0 B0 C0 D1 E2 F0", "C", "D", false,
         "A:0 C:0 D:1 B:0 E:1 F:0"},
        {"a run up past a folded group", "A0f B1 C0 D0", "C", "D", false, "C:0 D:0 A:0[f] B:1(h)"},
        {"a group of three up to the start past a longer group", "A0 B1 C1 D2 E1 F0 G1 H2", "F", "", false,
         "F:0 G:1 H:2 A:0 B:1 C:1 D:2 E:1"},
        {"a group of three down to the end past a folded group", "A0 B1 C2 D0f E1 F2 G1", "A", "", true,
         "D:0[f] E:1(h) F:2(h) G:1(h) A:0 B:1 C:2"},
        {"a run of three down past a longer group to the end", "A0 B0 C0 D0 E1 F1 G2", "A", "C", true,
         "D:0 E:1 F:1 G:2 A:0 B:0 C:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(QString::fromUtf8(c.outline));
        const QStringList start = outline();
        const QStringList startLevels = levelsInOrder();

        proxy->setRepairsAroundChanges(false);
        press(QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.down);
        const QStringList whole = outline();
        undoStep();
        proxy->setRepairsAroundChanges(true);
        build(QString::fromUtf8(c.outline));

        press(QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.down);
        const QStringList moved = outline();
        EXPECT_EQ(moved.join(QLatin1Char(' ')), QString::fromUtf8(c.expected));
        EXPECT_EQ(moved, whole);
        editor->checkOutlineConsistency();
        // Nothing is left for a repair of everything.
        editor->performEditorOperation(std::make_shared<KQRepairOutlineEditorOperation>());
        EXPECT_EQ(outline(), moved);

        undoStep();
        EXPECT_EQ(levelsInOrder(), startLevels);
        editor->checkOutlineConsistency();
        redoStep();
        EXPECT_EQ(outline(), moved);
        editor->checkOutlineConsistency();
        undoStep();
        if (folds(moved) == folds(start))
            EXPECT_EQ(outline(), start);
        else
            EXPECT_EQ(levelsInOrder(), startLevels);
    }
}

}
