#include "tests/editor/screenshots/EditorHostFixture.h"

#include "accessories/KQStandardEditorServices.h"
#include "editor/KQAccessoryBarsService.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQTitleTextField.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Rect;

class UndoDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

// The document's Delete Item command, reached by Ctrl+Backspace through the
// main menu whatever has the focus.
class DeleteItemCommand : public platform::Responder {
public:
    std::weak_ptr<KQEditorViewController> editor;
    void deleteItem()
    {
        if (auto e = editor.lock())
            e->deleteSelected();
    }
    const platform::ActionTable& actionTable() const override
    {
        static const platform::ActionTable table = platform::ActionTable::of<DeleteItemCommand>(
            &Responder::actionTable(), {{"deleteItem:", &DeleteItemCommand::deleteItem}});
        return table;
    }
};

// An editor of five items with its operations and undo, in a window of the
// desktop host, driven by Qt key and mouse events.
class EditorCommandsHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The accessory bars of the accessories component dock the fold-to-level bar.
        KQEditorServices services;
        services.makeAccessoryViewsController = KQStandardEditorServices().makeAccessoryViewsController;
        showEditorWithItems(Rect(100, 200, 600, 360), {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}, services);
        window->setDelegate(delegate);
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
    }

    // The text, short of the hoist button that a group's active row shows
    // over the text view's right end.
    QRect textRect(const KQItemViewControllerPtr& item)
    {
        QRect text = rectOf(item->textView());
        if (const auto hoist = item->hoistButton())
            text.setRight(std::min(text.right(), rectOf(hoist).left() - 1));
        return text;
    }
    void activateAtEnd(const KQItemViewControllerPtr& item)
    {
        editor->setActiveItem(item);
        auto text = item->textView();
        text->setSelectedRange(platform::Range{text->textStorage()->length(), 0});
    }
    QStringList texts() const
    {
        QStringList result;
        for (const auto& item : editor->outlineList())
            result << item->getItemString();
        return result;
    }
    void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }
    void undoOneStep() { event([&] { delegate->undo->undo(); }); }
    std::vector<int> levels() const
    {
        std::vector<int> result;
        for (const auto& item : editor->outlineList())
            result.push_back(item->layer());
        return result;
    }

    std::shared_ptr<UndoDelegate> delegate = std::make_shared<UndoDelegate>();
};

TEST_F(EditorCommandsHostTest, ReturnAddsAnEmptyRowAndCommandDeleteTakesItAwayAgain)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    const QRect charlieBefore = textRect(items[2]);
    activateAtEnd(items[1]);
    QTest::keyClick(h, Qt::Key_Return);
    settle();
    ASSERT_EQ(texts(), (QStringList{"Alpha", "Bravo", "", "Charlie", "Delta", "Echo"}));
    const auto added = editor->outlineList()[2];
    EXPECT_EQ(editor->effectiveActiveItem(), added);

    // The new row sits where Charlie was, empty; Charlie moved one row down.
    const QImage image = grab("editor-commands-return-added-row");
    const QRect addedRect = textRect(added);
    const QRect charlieAfter = textRect(items[2]);
    EXPECT_NEAR(addedRect.top(), charlieBefore.top(), 2);
    EXPECT_GT(charlieAfter.top(), addedRect.bottom() - 2);
    EXPECT_EQ(darkPixels(image, addedRect.adjusted(4, 2, -4, -2)), 0);
    EXPECT_GT(darkPixels(image, charlieAfter), 20);
    EXPECT_GT(darkPixels(image, textRect(items[1])), 20);

    // Command-Delete (Ctrl+Backspace here) deletes the active item.
    QTest::keyClick(h, Qt::Key_Backspace, Qt::ControlModifier);
    settle();
    ASSERT_EQ(texts(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    const QImage after = grab("editor-commands-row-deleted");
    EXPECT_NEAR(textRect(items[2]).top(), charlieBefore.top(), 2);
    EXPECT_GT(darkPixels(after, textRect(items[2])), 20);

    // Each key was one step: undoing the delete brings the empty row back.
    undoOneStep();
    settle();
    EXPECT_EQ(texts(), (QStringList{"Alpha", "Bravo", "", "Charlie", "Delta", "Echo"}));
}

// Clicked into the title, the delete command takes the title away, not the
// active item: the rows move up into its place and every item stays; undo
// brings the title back above them.
TEST_F(EditorCommandsHostTest, DeleteInTheTitleRemovesTheTitleAndKeepsTheItems)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    auto command = std::make_shared<DeleteItemCommand>();
    command->editor = editor;
    auto edit = platform::Menu::make(QStringLiteral("Edit"));
    edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Delete Item"), QStringLiteral("deleteItem:"),
                                                QString(QChar(0x7F)))
        ->setTarget(command);
    auto bar = platform::Menu::make();
    bar->addItemWithTitle_action_keyEquivalent(QStringLiteral("Edit"), QString(), QString())->setSubmenu(edit);
    platform::Application::sharedApplication().setMainMenu(bar);

    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Groceries"), false, false); });
    settle();
    ASSERT_TRUE(editor->titleIsShown());
    activateAtEnd(items[1]);
    const QRect titleRect = rectOf(editor->titleTextField());
    const QRect alphaWithTitle = textRect(items[0]);
    ASSERT_LT(titleRect.bottom(), alphaWithTitle.top());
    EXPECT_GT(darkPixels(grab("editor-commands-title-shown"), titleRect), 20);

    click(h, QPointF(titleRect.center()));
    settle();
    ASSERT_EQ(window->firstResponder(), std::static_pointer_cast<platform::Responder>(editor->titleTextField()));
    QTest::keyClick(h, Qt::Key_Backspace, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(editor->titleIsShown());
    EXPECT_EQ(editor->getTitle(), QString());
    EXPECT_EQ(texts(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_EQ(delegate->undo->undoActionName(), QStringLiteral("Remove Title"));
    const QImage removed = grab("editor-commands-title-removed");
    const QRect alphaAlone = textRect(items[0]);
    EXPECT_LT(alphaAlone.top(), alphaWithTitle.top() - 10);
    EXPECT_GT(darkPixels(removed, alphaAlone), 20);

    undoOneStep();
    settle();
    EXPECT_TRUE(editor->titleIsShown());
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Groceries"));
    EXPECT_NEAR(textRect(items[0]).top(), alphaWithTitle.top(), 2);
    EXPECT_GT(darkPixels(grab("editor-commands-title-back"), rectOf(editor->titleTextField())), 20);

    // In an item the same key deletes the item again.
    activateAtEnd(items[1]);
    window->makeFirstResponder(std::static_pointer_cast<platform::Responder>(items[1]->textView()));
    QTest::keyClick(h, Qt::Key_Backspace, Qt::ControlModifier);
    settle();
    EXPECT_EQ(texts(), (QStringList{"Alpha", "Charlie", "Delta", "Echo"}));
    EXPECT_TRUE(editor->titleIsShown());
}

TEST_F(EditorCommandsHostTest, ClickingACheckboxChecksTheGroupAndUndoUnchecksIt)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    editor->showCheckboxes(true);
    settle();
    // Tab indents Charlie under Bravo.
    activateAtEnd(items[2]);
    QTest::keyClick(h, Qt::Key_Tab);
    settle();
    ASSERT_EQ(items[2]->layer(), 1);

    ASSERT_TRUE(items[1]->btnCheckbox());
    click(h, QPointF(rectOf(items[1]->btnCheckbox()).center()));
    settle();
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isChecked()) << "the check spreads to the subitem";
    EXPECT_FALSE(items[3]->isChecked());

    // Checked items draw their text faded and their box ticked; the mouse
    // still rests on Bravo's box, so Charlie's box is compared.
    const auto boxImage = [&](const QImage& image, const KQItemViewControllerPtr& item) {
        return image.copy(rectOf(item->btnCheckbox()));
    };
    const QImage checked = grab("editor-commands-group-checked");
    for (size_t i : {1, 2}) {
        EXPECT_EQ(darkPixels(checked, textRect(items[i])), 0) << "row " << i;
        EXPECT_GT(darkPixels(checked, textRect(items[i]), 220), 20) << "row " << i;
    }
    EXPECT_GT(darkPixels(checked, textRect(items[3])), 20);
    EXPECT_NE(boxImage(checked, items[2]), boxImage(checked, items[3]));

    undoOneStep();
    settle();
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isChecked());
    const QImage unchecked = grab("editor-commands-group-unchecked");
    for (size_t i : {1, 2})
        EXPECT_GT(darkPixels(unchecked, textRect(items[i])), 20) << "row " << i;
    EXPECT_EQ(boxImage(unchecked, items[2]), boxImage(unchecked, items[3]));
}

}  // namespace

namespace {

TEST_F(EditorCommandsHostTest, TheFoldToLevelBarTakesALevelTypedIntoItsField)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    // Alpha > Bravo > Charlie, then Delta > Echo.
    event([&] {
        editor->shiftLayerOfIndex_Direction(1, true);
        editor->shiftLayerOfIndex_Direction(2, true);
        editor->shiftLayerOfIndex_Direction(2, true);
        editor->shiftLayerOfIndex_Direction(4, true);
    });
    ASSERT_EQ(levels(), (std::vector<int>{0, 1, 2, 0, 1}));
    const auto bars = editor->accessoryViewsController();
    ASSERT_TRUE(bars);

    const int alphaBefore = textRect(items[0]).top();
    event([&] { editor->pushFoldDownToLayer(); });
    // The outline slides down to make room for the bar.
    ASSERT_TRUE(waitFor([&] { return textRect(items[0]).top() >= alphaBefore + 35; }));
    settle();
    const QImage open = grab("editor-commands-fold-bar-open");
    const QRect bar = rectOf(editor->foldToLayerView());
    EXPECT_NEAR(bar.height(), 36, 1);
    EXPECT_NEAR(bar.width(), 600, 1);
    EXPECT_LE(bar.top(), 1) << "docked at the top";
    EXPECT_GT(darkPixels(open, rectOf(editor->foldToLayerField())), 0) << "the field with its 1";
    EXPECT_GT(darkPixels(open, bar), 60) << "the label and the buttons";
    // The bar covers no row: the outline's scroll view made room for it.
    for (const auto& item : items)
        EXPECT_FALSE(textRect(item).intersects(bar));

    // Typing replaces the field's selected text; Return folds and closes the bar.
    QTest::keyClicks(h, QStringLiteral("2"));
    QTest::keyClick(h, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !bars->accessoryViewVisible(editor->foldToLayerView()); }));
    settle();
    EXPECT_EQ(texts(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_TRUE(items[1]->subitemsAreHidden());
    EXPECT_TRUE(items[2]->itemIsHidden());
    EXPECT_FALSE(items[4]->itemIsHidden());
    const QImage folded = grab("editor-commands-folded-to-level-2");
    EXPECT_GT(darkPixels(folded, textRect(items[1])), 20);
    EXPECT_GT(darkPixels(folded, textRect(items[3])), 20);
    // Delta's row follows Bravo's straight away: Charlie's row is gone.
    EXPECT_LT(textRect(items[3]).top() - textRect(items[1]).top(), 2 * textRect(items[1]).height() + 12);
}

}  // namespace
