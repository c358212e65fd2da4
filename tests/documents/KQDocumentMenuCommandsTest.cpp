#include "accessories/KQCategoriesViewController.h"
#include "accessories/KQStandardEditorServices.h"
#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/menus/MenuItem.h"
#include "tests/documents/KQDocumentTestFixture.h"

#include <cmath>

namespace {

TEST(KQDocumentTextZoom, FourteenStepsBiggerFromNormalSizeGiveTwice)
{
    EXPECT_FLOAT_EQ(KQDocument::TextZoomStep, 0.0714285746216774f);
    float factor = 1.0f;
    for (int i = 0; i < 14; ++i)
        factor = KQDocument::textZoomBigger(factor);
    EXPECT_NEAR(factor, 2.0f, 1e-5f);
}

TEST(KQDocumentTextZoom, SmallerNeverGoesBelowNormalSize)
{
    EXPECT_EQ(KQDocument::textZoomSmaller(1.0f), 1.0f);
    EXPECT_EQ(KQDocument::textZoomSmaller(1.05f), 1.0f);
    EXPECT_FLOAT_EQ(KQDocument::textZoomSmaller(KQDocument::textZoomBigger(KQDocument::textZoomBigger(1.0f))),
                    KQDocument::textZoomBigger(1.0f));
}

TEST(KQDocumentHideIndicators, TagsTurnBackIntoLevels)
{
    EXPECT_EQ(KQDocument::hideIndicatorsLevelForTag(110), 0u);
    EXPECT_EQ(KQDocument::hideIndicatorsLevelForTag(113), 3u);
    EXPECT_EQ(KQDocument::hideIndicatorsLevelForTag(1109999), 1109889u);
    EXPECT_EQ(KQDocument::hideIndicatorsLevelForTag(1110000), 10000u);
}

// An open outline with the real editor and its categories.
class KQDocumentMenuCommandsTest : public KQDocumentTestFixture<platform::DocumentController> {
protected:
    void SetUp() override
    {
        KQDocumentTestFixture::SetUp();
        useOutlineEditor(KQStandardEditorServices());
        controller->newDocument(nullptr);
        ASSERT_EQ(controller->documents().size(), 1u);
        document = std::dynamic_pointer_cast<KQDocument>(controller->documents()[0]);
        editor = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor())->editorViewController();
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
    }
    void TearDown() override
    {
        document->close();
        document.reset();
        editor.reset();
        KQDocumentTestFixture::TearDown();
    }
    std::shared_ptr<KQCategoriesViewController> categories() const
    {
        return std::dynamic_pointer_cast<KQCategoriesViewController>(editor->categoriesController());
    }

    std::shared_ptr<KQDocument> document;
    std::shared_ptr<KQEditorViewController> editor;
};

TEST_F(KQDocumentMenuCommandsTest, TheHideIndicatorsEntryTagged113HidesFromLevel3)
{
    auto entry = platform::MenuItem::make("From Level 3", "selectHideItemIndicatorsCondition:");
    entry->setTag(113);
    EXPECT_TRUE(document->tryToPerform("selectHideItemIndicatorsCondition:", entry));
    EXPECT_EQ(editor->outlineStyle()->hideIndicatorsFromLevel(), 3u);
    entry->setTag(1110000);
    document->selectHideItemIndicatorsCondition(entry);
    EXPECT_EQ(editor->outlineStyle()->hideIndicatorsFromLevel(), 10000u);
}

struct DeleteAllCase {
    long button;
    int categoriesLeft;
};

class KQDocumentDeleteAllCategoriesTest : public KQDocumentMenuCommandsTest,
                                          public ::testing::WithParamInterface<DeleteAllCase> {};

TEST_P(KQDocumentDeleteAllCategoriesTest, TheAlertDecidesWhetherTheCategoriesGo)
{
    for (const char* name : {"home", "work", "later"})
        categories()->addCategoryNamed(name);
    auto& broker = platform::InteractionBroker::shared();
    broker.script(platform::InteractionAnswer::button(GetParam().button));
    document->tryToPerform("deleteAllCategories:", nullptr);
    ASSERT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    const auto* alert = broker.lastRecord();
    EXPECT_EQ((*alert)["messageText"].string(), QString("Delete all Categories"));
    EXPECT_EQ((*alert)["informativeText"].string(),
              QString("Do you want to delete all Categories and remove them from all items?"));
    EXPECT_EQ(categories()->numberOfCategories(), GetParam().categoriesLeft);
}

INSTANTIATE_TEST_SUITE_P(Answers, KQDocumentDeleteAllCategoriesTest,
                         ::testing::Values(DeleteAllCase{0, 3}, DeleteAllCase{1, 0}));

// The check mark itself is the editor's undoable command.
TEST_F(KQDocumentMenuCommandsTest, ToggleCheckboxShowsHiddenCheckboxesFirst)
{
    ASSERT_FALSE(editor->checkBoxesShown());
    editor->setActiveItem(editor->outlineList().front());
    document->tryToPerform("toggleCheckbox:", nullptr);
    EXPECT_TRUE(editor->checkBoxesShown());
    document->tryToPerform("toggleCheckbox:", nullptr);
    EXPECT_TRUE(editor->checkBoxesShown()) << "shown checkboxes stay shown";
    document->tryToPerform("toggleCheckboxes:", nullptr);
    EXPECT_FALSE(editor->checkBoxesShown());
}

TEST_F(KQDocumentMenuCommandsTest, CommandsTheEditorDoesNotOfferYetDoNothing)
{
    for (const char* action : {"newSubitem:", "toggleSearch:", "toggleFoldingSelectionView:", "toggleLockItemGroup:",
                               "uncheckAllItems:", "deleteCheckedItems:"})
        EXPECT_TRUE(document->tryToPerform(QString::fromLatin1(action), nullptr)) << action;
    EXPECT_EQ(editor->outlineList().size(), 1u);
}

TEST_F(KQDocumentMenuCommandsTest, LevelAndMoveCommandsReachTheEditor)
{
    document->loadFromURLData(platform::Dictionary{{"itemText0", platform::Value("pack")},
                                                   {"itemText1", platform::Value("socks")},
                                                   {"itemText2", platform::Value("shoes")}});
    ASSERT_EQ(editor->outlineList().size(), 3u);
    auto levels = [this] {
        QStringList l;
        for (const auto& item : editor->outlineList())
            l << QStringLiteral("%1:%2").arg(item->layer()).arg(item->getItemString());
        return l;
    };
    editor->setActiveItem(editor->outlineList()[1]);
    document->tryToPerform("increaseLayer:", nullptr);
    EXPECT_EQ(levels(), QStringList({"0:pack", "1:socks", "0:shoes"}));
    document->tryToPerform("decreaseLayer:", nullptr);
    EXPECT_EQ(levels(), QStringList({"0:pack", "0:socks", "0:shoes"}));
    document->tryToPerform("moveSelectedDown:", nullptr);
    EXPECT_EQ(levels(), QStringList({"0:pack", "0:shoes", "0:socks"}));
    document->tryToPerform("moveSelectedUp:", nullptr);
    EXPECT_EQ(levels(), QStringList({"0:pack", "0:socks", "0:shoes"}));
}

TEST_F(KQDocumentMenuCommandsTest, FoldAndUnfoldEverythingFoldTheWholeOutlineUndoably)
{
    document->loadFromURLData(platform::Dictionary{{"itemText0", platform::Value("trip")},
                                                   {"itemText1", platform::Value("  pack")},
                                                   {"itemText2", platform::Value("    socks")},
                                                   {"itemText3", platform::Value("home")},
                                                   {"itemText4", platform::Value("  water plants")}});
    ASSERT_EQ(editor->outlineList().size(), 5u);
    ASSERT_EQ(editor->displayedCount(), 5);
    platform::Application::dispatchEvent([&] { document->tryToPerform("foldEverything:", nullptr); });
    EXPECT_EQ(editor->displayedCount(), 2) << "only the top level shows";
    platform::Application::dispatchEvent([&] { document->tryToPerform("unfoldEverything:", nullptr); });
    EXPECT_EQ(editor->displayedCount(), 5);
    platform::Application::dispatchEvent([&] { document->tryToPerform("foldEverything:", nullptr); });
    platform::Application::dispatchEvent([&] { document->undoManager()->undo(); });
    EXPECT_EQ(editor->displayedCount(), 5) << "undone";

    editor->setActiveItem(editor->outlineList()[1]);
    platform::Application::dispatchEvent([&] { document->tryToPerform("pushFoldDownToLayerOfActive:", nullptr); });
    EXPECT_EQ(editor->displayedCount(), 4) << "folded down to level 1: socks hides";
}

TEST(KQDocumentMailHelper, UrlEncodeReplacesOnlyAmpersands)
{
    EXPECT_EQ(KQDocument::urlEncode("a&b c&&d=e"), QString("a%26b c%26%26d=e"));
}

}  // namespace
