/*
 * Runs a real editor with the standard services and checks that the category and statistics
 * controllers work with it through the adapters. The fixture gives the editor its services and
 * window, loads the view and then takes both controllers back from the editor. Changes go in at a
 * controller, an item or the outline and are read at the other end as item categories, colours,
 * label texts or counts. The last test checks that an adapter does not own its editor and gives
 * empty answers once it is gone.
 */
#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQEditorAccessoriesAdapter.h"
#include "accessories/KQEditorCategoriesAdapter.h"
#include "accessories/KQEditorCategoryFilterAdapter.h"
#include "accessories/KQQuickStatsViewController.h"
#include "accessories/KQStandardEditorServices.h"
#include "items/KQCategoryLabelView.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/ScrollView.h"
#include "tests/editor/EditorFixture.h"
#include "tests/editor/operations/OperationsFixture.h"

#include <vector>

using platform::Value;

// A real editor prepared with the standard services, in a window whose undo
// manager groups by event.
class StandardServicesTest : public EditorFixture {
protected:
    void SetUp() override
    {
        editor = KQEditorViewController::make();
        // Services and window come before view(), which prepares the editor; the first test
        // expects the count made then to have gone through the adapter.
        editor->setServices(KQStandardEditorServices());
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 600),
                                                    platform::WindowStyleMask::Borderless);
        window->setDelegate(delegate);
        editor->setDocWindow(window);
        editor->view();
        // A controller of another type gives null here, and the assertions then keep the test body
        // from running.
        categories = std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
        stats = std::dynamic_pointer_cast<KQQuickStatsViewController>(editor->quickStatsController());
        ASSERT_NE(categories, nullptr);
        ASSERT_NE(stats, nullptr);
    }

    // An id is the index into the categories array, whose entry names its colour by colorId. The
    // id must be one that the controller holds.
    platform::Color colorOf(int categoryId) const
    {
        return categories->categoryColorForId(categories->categoriesArray()[categoryId]["colorId"]);
    }

    // Ids come in outline order, with -1 for an item without a category.
    std::vector<int> itemCategories() const
    {
        std::vector<int> ids;
        for (const auto& item : editor->outlineList())
            ids.push_back(item->getCategory());
        return ids;
    }

    // The statistics as a fresh count gives them.
    void recount() const
    {
        // Without this, updateAllStats would show the cached counts again.
        stats->invalidateCache();
        stats->updateAllStats();
    }

    std::shared_ptr<UndoWindowDelegate> delegate = std::make_shared<UndoWindowDelegate>();
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQCategoriesViewController> categories;
    std::shared_ptr<KQQuickStatsViewController> stats;
};

TEST_F(StandardServicesTest, TheComponentsReachTheEditorThroughTheirAdapters)
{
    // Prepare counted the master item through the statistics' adapter.
    EXPECT_EQ(stats->statsValuesDict().value(QStringLiteral("items")), QStringLiteral("1"));
    ASSERT_NE(categories->editor(), nullptr);
    EXPECT_EQ(categories->editor()->docWindow(), window);
    EXPECT_EQ(categories->editor()->undoManager(), delegate->undo);
}

// Ids are given out in order, so Work is 0 and Home is 1. An item that is given an id takes its
// colour from the controller and shows the category's name in that colour.
TEST_F(StandardServicesTest, AnItemTakesItsCategoryFromTheRealController)
{
    ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("Work")), 0);
    ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("Home")), 1);
    editor->setShowCategoryNameLabel(true);
    auto items = fill({{"a", 0}, {"b", 0}});
    items[0]->loadAppearanceDataFromEditor();

    items[0]->setCategoryByID(1);
    EXPECT_EQ(items[0]->getCategory(), 1);
    EXPECT_EQ(items[0]->categoryColor(), colorOf(1));
    ASSERT_NE(items[0]->categoryLabelView(), nullptr);
    EXPECT_EQ(items[0]->categoryLabelView()->categoryLabel()->stringValue(), QStringLiteral("Home"));
    EXPECT_EQ(items[0]->categoryLabelView()->categoryLabel()->textColor(), colorOf(1));

    // Ids the controller does not hold are refused.
    items[1]->setCategoryByID(2);
    // With ids 0 and 1 in use, 2 is one past the end, so the item keeps -1.
    EXPECT_EQ(items[1]->getCategory(), -1);
    EXPECT_FALSE(items[1]->categoryColor().has_value());

    // A rename reaches the label through the adapter.
    categories->renameCategoryFromChipText(1, QStringLiteral("House"));
    EXPECT_EQ(items[0]->categoryLabelView()->categoryLabel()->stringValue(), QStringLiteral("House"));
}

// Ids are positions, so removing B changes two groups of items: those with id 1 fall to -1, and
// those with id 2 move down to 1 along with C. The assignment 0, 1, 2, 1 becomes 0, -1, 1, -1.
TEST_F(StandardServicesTest, RemovingACategoryRenumbersTheItemsAndUndoesInOneStep)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_GE(categories->addCategoryNamed(QString::fromUtf8(name)), 0);
    auto items = fill({{"a", 0}, {"b", 0}, {"c", 1}, {"d", 0}});
    const std::vector<int> assigned{0, 1, 2, 1};
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setCategoryByID(assigned[i]);
    const platform::Array before = categories->categoriesArray();

    // Running the removal as one dispatched event puts the category change and the changes to the
    // items into one undo group.
    platform::RunLoop::main().dispatchEvent([&] { EXPECT_TRUE(categories->removeCategoryByID(1)); });
    EXPECT_EQ(itemCategories(), (std::vector<int>{0, -1, 1, -1}));
    // The item that moved down to id 1 shows the colour of its category.
    EXPECT_EQ(items[2]->categoryColor(), colorOf(1));
    EXPECT_FALSE(items[1]->categoryColor().has_value());
    EXPECT_EQ(delegate->undo->undoActionName(), QStringLiteral("Set Category"));

    delegate->undo->undo();
    EXPECT_EQ(categories->categoriesArray(), before);
    EXPECT_EQ(itemCategories(), assigned);
    EXPECT_EQ(items[1]->categoryColor(), colorOf(1));
    // Nothing is left after that one step, neither a part of the removal nor a step from the setup
    // above.
    EXPECT_FALSE(delegate->undo->canUndo());

    delegate->undo->redo();
    EXPECT_EQ(itemCategories(), (std::vector<int>{0, -1, 1, -1}));
    EXPECT_EQ(categories->numberOfCategories(), 2);
}

// A hidden item still counts in the statistics and in the total of its category. Two items have
// category 0 and one of them is hidden, so the total is 2 and the visible count 1.
TEST_F(StandardServicesTest, TheCountsFollowTheOutline)
{
    ASSERT_EQ(categories->addCategoryNamed(QStringLiteral("Work")), 0);
    auto items = fill({{"a", 0}, {"b", 1}, {"c", 1}});
    items[1]->setCategoryByID(0);
    items[2]->setCategoryByID(0);
    items[2]->setItemIsHidden(true);
    recount();
    EXPECT_EQ(stats->getItems(), QStringLiteral("3"));
    EXPECT_EQ(stats->getLayers(), QStringLiteral("2"));
    EXPECT_EQ(categories->numberOfItemsWithCategory(0), 2);
    EXPECT_EQ(categories->numberOfItemsVisibleWithCategory(0), 1);

    // The new outline replaces the old one, so 4 items are counted and not 7.
    fill({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 0}});
    recount();
    EXPECT_EQ(stats->getItems(), QStringLiteral("4"));
    EXPECT_EQ(stats->getLayers(), QStringLiteral("3"));
}

// The answer false has two causes here: no item is active, or the active item is hidden.
TEST_F(StandardServicesTest, TheFilterAdapterFollowsTheActiveItem)
{
    auto adapter = std::make_shared<KQEditorCategoryFilterAdapter>(editor);
    EXPECT_EQ(adapter->categoriesController(), categories);
    auto items = fill({{"a", 0}, {"b", 0}});
    editor->deactivateActiveItem();
    EXPECT_FALSE(adapter->effectiveActiveItemIsShown());
    adapter->showShowItemButtonOfEffectiveActiveItem(true);  // no active item: nothing happens

    editor->setActiveItem(items[1]);
    EXPECT_TRUE(adapter->effectiveActiveItemIsShown());
    adapter->showShowItemButtonOfEffectiveActiveItem(true);
    ASSERT_NE(items[1]->showItemButton(), nullptr);
    EXPECT_NE(items[1]->showItemButton()->superview(), nullptr);
    adapter->showShowItemButtonOfEffectiveActiveItem(false);
    // The button object still exists after hiding; it has only left the view tree.
    EXPECT_EQ(items[1]->showItemButton()->superview(), nullptr);

    items[1]->setItemIsHidden(true);
    EXPECT_FALSE(adapter->effectiveActiveItemIsShown());
}

// The area and the editor's view cover the same rectangle but count y in opposite directions, so a
// frame from one cannot be used unchanged in the other.
TEST_F(StandardServicesTest, TheAccessoriesAdapterHandsOverTheEditorsViews)
{
    KQEditorAccessoriesAdapter adapter(editor);
    auto scrollView = std::make_shared<platform::ScrollView>();
    editor->setEditorScrollView(scrollView);
    // The bars dock into a plain area that fills the editor's view, y up
    // as in the window, over the footer bar.
    const auto area = adapter.view();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area, editor->accessoryAreaView());
    EXPECT_EQ(area->superview(), editor->view());
    EXPECT_FALSE(area->isFlipped());
    EXPECT_TRUE(editor->view()->isFlipped());
    EXPECT_EQ(area->frame(), editor->view()->bounds());
    ASSERT_NE(adapter.footerView(), nullptr);
    EXPECT_EQ(adapter.footerView(), editor->footerView());
    EXPECT_EQ(adapter.footerView()->frame().origin.y, 0);
    EXPECT_EQ(adapter.editorScrollView(), std::static_pointer_cast<platform::View>(scrollView));
    EXPECT_EQ(adapter.docWindow(), window);

    // An editor not yet prepared is not prepared by asking for its view.
    auto unprepared = KQEditorViewController::make();
    EXPECT_EQ(KQEditorAccessoriesAdapter(unprepared).view(), nullptr);
    EXPECT_FALSE(unprepared->isViewLoaded());
}

TEST(StandardServicesAdapters, AnEditorThatIsGoneAnswersEmpty)
{
    std::shared_ptr<KQEditorCategoriesAdapter> adapter;
    std::weak_ptr<KQEditorViewController> gone;
    {
        auto editor = KQEditorViewController::make();
        adapter = std::make_shared<KQEditorCategoriesAdapter>(editor);
        gone = editor;
    }
    // This would fail if the adapter held a strong reference, since the editor would then outlive
    // its block.
    ASSERT_TRUE(gone.expired());
    EXPECT_TRUE(adapter->outlineItemCategories().empty());
    EXPECT_EQ(adapter->undoManager(), nullptr);
    EXPECT_EQ(adapter->docWindow(), nullptr);
    // These two calls give no result to compare; it is enough that they return when there is no
    // editor.
    adapter->removeCategoryFromItems(0);
    adapter->refeshCategories();
    // Locking an expired pointer gives null, so this adapter and the next have no editor from the
    // start, while the first one lost its editor later.
    KQEditorCategoryFilterAdapter filter(gone.lock());
    EXPECT_FALSE(filter.effectiveActiveItemIsShown());
    EXPECT_EQ(filter.categoriesController(), nullptr);
    KQEditorAccessoriesAdapter accessories(gone.lock());
    EXPECT_EQ(accessories.view(), nullptr);
    EXPECT_EQ(accessories.docWindow(), nullptr);
}
