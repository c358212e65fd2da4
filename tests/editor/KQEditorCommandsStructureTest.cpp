/*
 * Exercises the commands that add, delete, shift and insert items in the outline editor, the
 * queries that count them, and the setting of categories. Tests build an outline from strings of
 * text and zero-based level, run a command inside event() and compare the resulting order, levels,
 * active item and undo state. Much of the checking concerns which calls file an undo step and
 * which change the outline without one. The category tests remake the editor with a fake list of
 * categories, because the editor asks for its categories while it is being set up.
 */
#include "items/KQItemCategories.h"
#include "tests/editor/KQEditorCommandsFixture.h"

#include <QVector>

namespace {

using Editor = KQEditorViewController;

class KQEditorCommandsStructureTest : public KQEditorCommandsFixture {};

TEST_F(KQEditorCommandsStructureTest, CommandsChangeTheOutlineAndUndoAndRedoRestoreIt)
{
    const QStringList group{"A:0", "B:1", "C:1", "D:0"};
    const QStringList folded{"A:0[f]", "B:1", "C:1", "D:0"};
    // An entry such as ":1" is a new item with empty text at level 1. Where it lands depends on
    // the fold: after an unfolded A it becomes the first subitem at index 1, while a folded A
    // hides B and C, so it passes them and lands at index 3 with level 0. Deleting B alone from
    // A:0 B:1 C:2 pulls C up to level 1, since an item may be at most one level deeper than the
    // one above it.
    const QVector<KQEditorCommandCase> cases{
        {"add after an unfolded parent gives its first subitem", group, "A", "",
         [](Editor& e) { e.addItemAfterActive(); }, {"A:0", ":1", "B:1", "C:1", "D:0"}, "Add Item", ""},
        {"add after a folded parent passes its group", folded, "A", "",
         [](Editor& e) { e.addItemAfterActive(); }, {"A:0[f]", "B:1(h)", "C:1(h)", ":0", "D:0"}, "Add Item", ""},
        {"add after the group", group, "A", "", [](Editor& e) { e.addItemAfterActiveGroup(); },
         {"A:0", "B:1", "C:1", ":0", "D:0"}, "Add Item", ""},
        {"add before takes the active item's level", group, "B", "", [](Editor& e) { e.addItemBeforeActive(); },
         {"A:0", ":1", "B:1", "C:1", "D:0"}, "Add Item", ""},
        {"add a subitem as the last of the group", group, "A", "", [](Editor& e) { e.addSubitemForActive(); },
         {"A:0", "B:1", "C:1", ":1", "D:0"}, "Add Item", ""},
        {"add at an index", group, "D", "", [](Editor& e) { e.addItemAtIndex_Layer(3, 1); },
         {"A:0", "B:1", "C:1", ":1", "D:0"}, "Add Item", ""},
        {"add at the end", group, "A", "", [](Editor& e) { e.addItemAtEndWithLayer(0); },
         {"A:0", "B:1", "C:1", "D:0", ":0"}, "Add Item", ""},
        {"delete without a selection takes the item alone", {"A:0", "B:1", "C:2", "D:0"}, "B", "",
         [](Editor& e) { EXPECT_TRUE(e.deleteSelected()); }, {"A:0", "C:1", "D:0"}, "Delete Items", nullptr},
        {"delete on a folded parent takes its group", folded, "A", "",
         [](Editor& e) { EXPECT_TRUE(e.deleteSelected()); }, {"D:0"}, "Delete Items", "D"},
        {"delete a selection", group, "B", "C", [](Editor& e) { EXPECT_TRUE(e.deleteSelected()); },
         {"A:0", "D:0"}, "Delete Items", nullptr},
        {"delete the active group, unfolded", {"A:0", "B:1", "C:2", "D:0"}, "B", "",
         [](Editor& e) { EXPECT_TRUE(e.deleteActiveGroup()); }, {"A:0", "D:0"}, "Delete Items", nullptr},
        {"delete at an index", group, "A", "", [](Editor& e) { EXPECT_TRUE(e.deleteItemAtIndex(3)); },
         {"A:0", "B:1", "C:1"}, "Delete Items", nullptr},
        {"indent the active item", group, "C", "", [](Editor& e) { EXPECT_TRUE(e.shiftLayerOfActive_Animate(true, false)); },
         {"A:0", "B:1", "C:2", "D:0"}, "Increase Level", "C"},
        {"outdent the active item", group, "C", "", [](Editor& e) { e.shiftLayerOfActive_Animate(false, true); },
         {"A:0", "B:1", "C:0", "D:0"}, "Decrease Level", "C"},
    };
    runCommandCases(cases);
}

// The outline does not stay empty: an item without text at level 0 takes the place of the last one
// and becomes active.
TEST_F(KQEditorCommandsStructureTest, DeletingTheOnlyItemLeavesANewEmptyActiveItem)
{
    build({"A:0"});
    select("A");
    expectUndoableCommand([&] { EXPECT_TRUE(editor->deleteSelected()); }, {":0"}, "Delete Items");
    // Stops the test before the next line uses the item, should there be none.
    ASSERT_TRUE(editor->effectiveActiveItem());
    EXPECT_EQ(editor->effectiveActiveItem()->getItemString(), QString());
}

// Commands whose preconditions fail change nothing and file no undo.
TEST_F(KQEditorCommandsStructureTest, RefusedCommandsChangeNothing)
{
    // The return values differ: deleteSelected gives true even with nothing to delete, whereas
    // deleteActiveGroup and deleteItemAtIndex give false when refused. With three items, index 3
    // is already out of range for deleting and shifting, while the add is tried with 4. The first
    // item cannot be indented because there is no item above it to belong to.
    const QVector<std::pair<const char*, std::function<void(Editor&)>>> cases{
        {"add after no active item", [](Editor& e) { e.addItemAfterActive(); }},
        {"add after the group of no active item", [](Editor& e) { e.addItemAfterActiveGroup(); }},
        {"add before no active item", [](Editor& e) { e.addItemBeforeActive(); }},
        {"add a subitem to no active item", [](Editor& e) { e.addSubitemForActive(); }},
        {"delete the group of no active item", [](Editor& e) { EXPECT_FALSE(e.deleteActiveGroup()); }},
        {"delete nothing to work on", [](Editor& e) { EXPECT_TRUE(e.deleteSelected()); }},
        {"shift no active item", [](Editor& e) { e.shiftLayerOfActive_Animate(true, true); }},
        {"add below the first index", [](Editor& e) { e.addItemAtIndex_Layer(-1, 0); }},
        {"add beyond the end", [](Editor& e) { e.addItemAtIndex_Layer(4, 0); }},
        {"delete beyond the end", [](Editor& e) { EXPECT_FALSE(e.deleteItemAtIndex(3)); }},
        {"delete below the first index", [](Editor& e) { EXPECT_FALSE(e.deleteItemAtIndex(-1)); }},
        {"shift an index beyond the end", [](Editor& e) { e.shiftLayerOfIndex_Direction(3, true); }},
        {"indent the first item by its index", [](Editor& e) { e.shiftLayerOfIndex_Direction(0, true); }},
        {"insert after an item that is not in the outline",
         [](Editor& e) { e.insertItem_AfterItem(e.makeItem(), e.makeItem()); }},
        {"insert at an index beyond the end", [](Editor& e) { e.insertItem_atIndex(e.makeItem(), 9); }},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        // Every case starts from a fresh outline, so a change made by one command cannot hide or
        // cause a failure in the next.
        build({"A:0", "B:1", "C:1"});
        // The cases without an active item depend on this; the ones that work by index do not need
        // an active item.
        event([&] { editor->deactivateActiveItem(); });
        event([&] { command(*editor); });
        EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", "C:1"}));
        EXPECT_FALSE(undo().canUndo());
    }
}

TEST_F(KQEditorCommandsStructureTest, AddingAfterAnActiveItemRemovedBehindTheEditorsBackClearsTheActiveItem)
{
    // The returned items are kept so that B can still be named after it has left the outline.
    const auto items = build({"A:0", "B:0"});
    select("B");
    // The removal works on the outline order directly, between a begin and its matching end, and
    // not through a delete command. That way no undo step is filed, which the last check of the
    // test relies on.
    event([&] {
        editor->beginEditingOutlineOrder();
        editor->removeItemFromOutlineAtIndex(1);
        editor->endEditingOutlineOrder();
    });
    // Makes the removed B the active item again, a state in which the active item has no index in
    // the outline. The add then has no place to insert at, so it adds nothing and gives up the
    // active item.
    editor->setActiveItemPagedOut(items[1]);
    event([&] { editor->addItemAfterActive(); });
    EXPECT_EQ(outline(), (QStringList{"A:0"}));
    EXPECT_FALSE(editor->effectiveActiveItem());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQEditorCommandsStructureTest, WithoutSettingActiveAddsNeitherActiveNorUndoable)
{
    build({"A:0", "B:0"});
    select("A");
    // Index 2 equals the number of items and therefore appends. A must stay active, unlike with
    // the adds above, which make the new item active.
    event([&] { editor->addItemAtIndexWithoutSettingActive_Layer(2, 0); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", ":0"}));
    EXPECT_EQ(editor->effectiveActiveItem(), named("A"));
    // Only the outline check that follows every add may file its own step.
    EXPECT_NE(undo().undoActionName(), QStringLiteral("Add Item"));
}

// The three ways to insert differ in their side effects: by index files no undo, after an item
// files "Insert Items" and activates the inserted item, and the variant with a level and a false
// last argument does neither.
TEST_F(KQEditorCommandsStructureTest, InsertingExistingItems)
{
    build({"A:0", "B:0"});
    auto x = makeItem(QStringLiteral("X"), 0);
    event([&] { editor->insertItem_atIndex(x, 1); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "X:0", "B:0"}));
    EXPECT_FALSE(undo().canUndo());

    auto y = makeItem(QStringLiteral("Y"), 0);
    expectUndoableCommand([&] { editor->insertItem_AfterItem(y, named("B")); }, {"A:0", "X:0", "B:0", "Y:0"},
                          "Insert Items");
    EXPECT_EQ(editor->effectiveActiveItem(), y);

    auto z = makeItem(QStringLiteral("Z"), 0);
    // Z goes right after A at level 1, which is allowed because A is at level 0.
    event([&] { editor->insertItem_AfterItem_AtLayer_setActiveAndUpdateEditor(z, named("A"), 1, false); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "Z:1", "X:0", "B:0", "Y:0"}));
    EXPECT_EQ(editor->effectiveActiveItem(), y);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Insert Items")) << "the level insert files nothing";
}

TEST_F(KQEditorCommandsStructureTest, ShiftingByIndexAndByRecordFollowsTheLevelRulesWithoutUndo)
{
    build({"A:0", "B:0", "C:0"});
    // True indents. B goes from 0 to 1, the deepest level that A at 0 allows.
    event([&] { editor->shiftLayerOfIndex_Direction(1, true); });
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 0}));
    // C follows B one level at a time, never deeper than the item above it allows.
    const auto shiftC = [&](const platform::Dictionary& record) { event([&] { editor->shiftLayerByDataset(record); }); };
    // The record carries the same two values as the call by index: the position of the item and
    // true for indenting.
    const platform::Dictionary indentC{{QStringLiteral("index"), platform::Value::int32(2)},
                                       {QStringLiteral("direction"), true}};
    // Three attempts give only two steps: C goes from 0 to 1 and then to 2, and the third is
    // refused because B above it is at level 1.
    shiftC(indentC);
    shiftC(indentC);
    shiftC(indentC);
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 2}));
    // Without a direction the record outdents.
    shiftC(platform::Dictionary{{QStringLiteral("index"), platform::Value::int32(2)}});
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 1}));
    EXPECT_FALSE(undo().canUndo());
}

// Folding A hides B and C, which leaves A, D, E and F visible. The deepest level is therefore 2
// with C counted but 1 among the visible items. countItemsOnLayer includes hidden items, so level
// 1 has B, E and F.
TEST_F(KQEditorCommandsStructureTest, CountingQueries)
{
    build({"A:0[f]", "B:1", "C:2", "D:0", "E:1", "F:1"});
    EXPECT_EQ(editor->getCount(), 6);
    EXPECT_EQ(editor->getItemCountVisible(), 4u);
    EXPECT_EQ(editor->getMaxLayerIndex(), 2);
    EXPECT_EQ(editor->getMaxLayerIndexOfVisibleItems(), 1);
    EXPECT_EQ(editor->countItemsOnLayer(1), 3);
    EXPECT_EQ(editor->countItemsOnLayer(3), 0);
    build({"A:0", "B:0"});
    EXPECT_EQ(editor->getMaxLayerIndex(), 0);
    EXPECT_EQ(editor->getMaxLayerIndexOfVisibleItems(), 0);
}

// Categories 0 and 1 exist; a name makes the next one.
class FakeCategories : public KQItemCategories {
public:
    // The id -1, which stands for no category, passes as existing, so setting it can clear a
    // category. Otherwise the ids run from 0 to count - 1.
    bool categoryExists(int id) const override { return id >= -1 && id < count; }
    platform::Array categoriesArray() const override { return {}; }
    std::optional<QString> nameForCategoryId(int) const override { return std::nullopt; }
    platform::Color categoryColorForId(const platform::Value&) const override { return {}; }
    // The new id is the count before the increase, so ids stay consecutive: the first added name
    // gets 2, and categoryExists(2) is true from then on.
    int addCategoryNamed(const QString& name) override
    {
        made << name;
        return count++;
    }
    int count = 2;
    QStringList made;
};

class KQEditorCategoryCommandsTest : public KQEditorCommandsFixture {
protected:
    void SetUp() override
    {
        KQEditorCommandsFixture::SetUp();
        // The categories are made while the editor prepares itself.
        KQEditorServices services;
        // The fake is shared between the editor and the test, so the test can see which names were
        // asked for.
        services.makeCategoriesController = [this](const std::shared_ptr<KQEditorViewController>&) {
            return categories;
        };
        remakeEditor(services);
    }
    // Lists the category ids in outline order, with -1 for an item that has none.
    QList<int> categoriesOfItems() const
    {
        QList<int> ids;
        for (const auto& item : editor->outlineList())
            ids << item->getCategory();
        return ids;
    }
    std::shared_ptr<FakeCategories> categories = std::make_shared<FakeCategories>();
};

// Both selected items change together, and one undo step has to take both back to -1. C is outside
// the selection and keeps -1 throughout.
TEST_F(KQEditorCategoryCommandsTest, ASelectionGetsTheCategoryAsOneUndoStep)
{
    build({"A:0", "B:0", "C:0"});
    select("A", "B");
    event([&] { editor->addCategoryToSelected(1); });
    EXPECT_EQ(categoriesOfItems(), (QList<int>{1, 1, -1}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Set Category"));
    undoStep();
    EXPECT_EQ(categoriesOfItems(), (QList<int>{-1, -1, -1}));
    redoStep();
    EXPECT_EQ(categoriesOfItems(), (QList<int>{1, 1, -1}));
    // No category takes it off again.
    event([&] { editor->addCategoryToSelected(-1); });
    EXPECT_EQ(categoriesOfItems(), (QList<int>{-1, -1, -1}));
}

// New items have category -1, so setting -1 is no change, and 5 is beyond the ids 0 and 1. Neither
// may file an undo step or add a category, since this command gets no name to make one from.
TEST_F(KQEditorCategoryCommandsTest, TheCurrentCategoryOrAMissingOneChangesNothing)
{
    build({"A:0", "B:0"});
    select("A");
    event([&] { editor->addCategoryToSelected(-1); });
    event([&] { editor->addCategoryToSelected(5); });
    EXPECT_EQ(categoriesOfItems(), (QList<int>{-1, -1}));
    EXPECT_FALSE(undo().canUndo());
    EXPECT_TRUE(categories->made.isEmpty());
    // For a single item the result tells whether anything changed, so setting the category it
    // already has gives false.
    EXPECT_FALSE(editor->addCategoryToItem(named("A"), -1));
}

TEST_F(KQEditorCategoryCommandsTest, ANameMakesTheMissingCategoryFirst)
{
    build({"A:0", "B:0"});
    select("B");
    // Id 2 is the first missing one and also the id the fake hands out next, so B ends up with the
    // id that was asked for.
    event([&] { editor->addCategoryToSelected_createNewIfNotExistingWithName(2, QStringLiteral("New 3")); });
    EXPECT_EQ(categories->made, QStringList{"New 3"});
    EXPECT_EQ(categoriesOfItems(), (QList<int>{-1, 2}));
    // An existing id makes nothing.
    event([&] { editor->addCategoryToSelected_createNewIfNotExistingWithName(0, QStringLiteral("New 1")); });
    EXPECT_EQ(categories->made, QStringList{"New 3"});
    EXPECT_EQ(categoriesOfItems(), (QList<int>{-1, 0}));
}

}  // namespace
