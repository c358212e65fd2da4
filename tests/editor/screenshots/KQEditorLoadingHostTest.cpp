/*
 * Drives an outline editor in a desktop window with simulated key presses and checks the result
 * twice, in the editor's model and in the pixels of grabbed images. SetUp opens an empty editor,
 * gives its window a delegate that owns the undo manager, and installs an Edit menu whose Undo
 * leads back through the window to that manager. The tests then load outlines from dictionaries,
 * act on them, and measure text positions and dark pixels inside rectangles taken from the live
 * views. A grab shows one moment, so the tests call settle() after most keyboard edits before they
 * look at the rows.
 */
#include "tests/editor/screenshots/EditorHostFixture.h"

#include "editor/KQTitleTextField.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "items/KQItemTextView.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QTest>

namespace {

using platform::Rect;

// Builds the dictionary that loadEditorFromData takes: a flat outline with the texts "Entry 0",
// "Entry 1" and so on, each at layer 0. outlineOf(3) ends with "Entry 2". The texts are numbered
// so that firstTexts can tell an inserted row from a loaded one.
platform::Dictionary outlineOf(int items)
{
    platform::Array content;
    for (int i = 0; i < items; ++i)
        content.append(platform::Dictionary{{QStringLiteral("itemText"), QStringLiteral("Entry %1").arg(i)},
                                            {QStringLiteral("layer"), platform::Value::int32(0)}});
    return platform::Dictionary{{QStringLiteral("outlineContent"), content}};
}

// The document's part: the window's undo manager.
class UndoingDelegate : public platform::WindowDelegate {
public:
    // Hands out the same manager on each call, so the test can read undoActionName() from the very
    // object that the Undo command acts on.
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

// The application's Edit menu as far as this test needs it: Undo, on the
// window's undo manager.
class UndoCommand : public platform::Responder {
public:
    // Weak, so the command does not keep the window alive; once the window is gone, undo() does
    // nothing.
    std::weak_ptr<platform::Window> window;
    void undo()
    {
        if (auto w = window.lock())
            if (auto manager = w->undoManager())
                manager->undo();
    }
    const platform::ActionTable& actionTable() const override
    {
        // Built once, on the first call, and linked to the Responder's table. The name "undo:" has
        // to match the action string given to the menu item in SetUp, since that string is what
        // connects the item to the method.
        static const platform::ActionTable table =
            platform::ActionTable::of<UndoCommand>(&Responder::actionTable(), {{"undo:", &UndoCommand::undo}});
        return table;
    }
};

// Outlines opened into an editor window on the desktop, then edited with
// the keyboard.
class KQEditorLoadingHostTest : public EditorHostFixture {
protected:
    // The base SetUp and showEditorWithItems come first because the lines after them use window
    // and editor. The delegate and the undo command are members of the fixture, so both live as
    // long as the test that uses them.
    void SetUp() override
    {
        EditorHostFixture::SetUp();
        showEditorWithItems(Rect(100, 200, 520, 340), {});
        window->setDelegate(delegate);
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
        undoCommand->window = window;
        auto main = platform::Menu::make();
        auto edit = platform::Menu::make(QStringLiteral("Edit"));
        edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Undo"), QStringLiteral("undo:"), QStringLiteral("z"))
            ->setTarget(undoCommand);
        // The entry in the main menu has no action or key of its own; it serves to carry the Edit
        // submenu.
        main->addItemWithTitle_action_keyEquivalent(QStringLiteral("Edit"), QString(), QString())->setSubmenu(edit);
        platform::Application::sharedApplication().setMainMenu(main);
    }

    // Index counts items, not table rows, and must name an existing item whose view already sits
    // in a superview, as nothing is checked here.
    QRect rowRect(int index) { return rectOf(editor->itemAtIndex(index)->itemView()->superview()); }
    // Where the text of a row starts: the leftmost dark pixel right of the
    // level indicator's column.
    static int textStart(const QImage& image, QRect row)
    {
        // Clipping to the image keeps pixel() within valid coordinates when a row reaches past the
        // grabbed area.
        row = row.intersected(image.rect());
        // The outer loop walks columns, so the first hit is the leftmost dark pixel whatever its
        // height. A row without one, such as an empty item, gives -1.
        for (int x = row.left() + 40; x <= row.right(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 110)
                    return x;
        return -1;
    }
    // Count must not exceed the number of items.
    QStringList firstTexts(int count) const
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << editor->itemAtIndex(i)->getItemString();
        return texts;
    }

    std::shared_ptr<UndoCommand> undoCommand = std::make_shared<UndoCommand>();
    std::shared_ptr<UndoingDelegate> delegate = std::make_shared<UndoingDelegate>();
};

TEST_F(KQEditorLoadingHostTest, AThousandItemsOpenAndTheKeyboardEditsThem)
{
    ASSERT_FALSE(platform::Clock::current().isVirtual());
    editor->loadEditorFromData(outlineOf(1000));
    settle();
    // The table has one row more than there are items: 1000 items give 1001 rows, and the item
    // added below makes it 1001 and 1002.
    ASSERT_EQ(editor->editorTableView()->numberOfRows(), 1001);
    EXPECT_FALSE(editor->editorIsLoadingData());
    EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(0));

    const QImage opened = grab("loading-opened");
    // The left edge of unindented text, which the later images are measured against. The assertion
    // after it rules out the -1 of a row without text.
    const int left = textStart(opened, rowRect(1));
    ASSERT_GT(left, 0);
    EXPECT_EQ(textStart(opened, rowRect(0)), left);

    // Return adds an empty item after the first one; Tab indents it.
    host::HostWindow* h = host();
    // End puts the caret behind "Entry 0", so Return leaves that text whole and the new item
    // starts empty.
    QTest::keyClick(h, Qt::Key_End);
    QTest::keyClick(h, Qt::Key_Return);
    settle();
    ASSERT_EQ(editor->getItemCount(), 1001);
    EXPECT_EQ(firstTexts(3), QStringList({"Entry 0", "", "Entry 1"}));
    EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(1));
    // The text is typed before the indent is measured because textStart finds nothing in an empty
    // row.
    QTest::keyClicks(h, QStringLiteral("New"));
    QTest::keyClick(h, Qt::Key_Tab);
    settle();
    EXPECT_EQ(editor->itemAtIndex(1)->getItemString(), QStringLiteral("New"));
    EXPECT_EQ(editor->itemAtIndex(1)->layer(), 1);
    // The level change is now the latest undo step, so a single undo takes back the indent and
    // leaves the typed text.
    EXPECT_EQ(delegate->undo->undoActionName(), QStringLiteral("Increase Level"));
    const QImage indented = grab("loading-indented");
    EXPECT_GT(textStart(indented, rowRect(1)), left + 10);
    // The next row still starts at the old edge: Tab moved one item, not its neighbour.
    EXPECT_EQ(textStart(indented, rowRect(2)), left);
    EXPECT_GT(darkPixels(indented, rowRect(1)), 20);
    EXPECT_EQ(editor->editorTableView()->numberOfRows(), 1002);

    // Matches the "z" key equivalent of the Edit menu, whose item targets UndoCommand::undo.
    QTest::keyClick(h, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(editor->itemAtIndex(1)->layer(), 0);
    const QImage undone = grab("loading-undone");
    EXPECT_EQ(textStart(undone, rowRect(1)), left);
    // Still 1002 rows, so the undo removed the indent but not the item that Return had added.
    EXPECT_EQ(editor->editorTableView()->numberOfRows(), 1002);
}

TEST_F(KQEditorLoadingHostTest, TheFadedPlaceholderGivesWayToATypedTitle)
{
    editor->loadEditorFromData(outlineOf(3));
    // The flags keep this title out of the undo history and refuse an empty string.
    editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Add a title"), false, false);
    auto field = editor->titleTextField();
    ASSERT_TRUE(field);
    field->greyOut_animated(true, false);
    editor->reloadEditor();
    const QImage placeholder = grab("title-placeholder");
    const QRect title = rectOf(field);
    // QRect::bottom() is the last pixel row inside the rectangle, so a title that ends right above
    // the first item gives top - 1. The limit leaves a little room: with the item's top at 100, a
    // bottom of 101 still passes.
    EXPECT_LE(title.bottom(), rowRect(0).top() + 1);
    // Faded: grey strokes, none as dark as text.
    EXPECT_GT(darkPixels(placeholder, title, 235), 20);
    EXPECT_EQ(darkPixels(placeholder, title, 110), 0);

    // The field must hold the focus before the keys are sent, or the text would go elsewhere.
    window->makeFirstResponder(field);
    host::HostWindow* h = host();
    QTest::keyClicks(h, QStringLiteral("Groceries"));
    // The whole title equals the typed word, so typing replaced the placeholder instead of adding
    // to it. It is already readable before Return ends the editing.
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Groceries"));
    const QImage typed = grab("title-typed");
    EXPECT_GT(darkPixels(typed, title, 110), 20);

    QTest::keyClick(h, Qt::Key_Return);
    settle();
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Groceries"));
    // Return in the title hands the keyboard on to the text of the first item.
    EXPECT_EQ(window->firstResponder(), editor->itemAtIndex(0)->textView());
}

// While a long outline loads, a mask in the theme's background hides the
// half-built rows and a bar in its middle shows the progress.
TEST_F(KQEditorLoadingHostTest, TheActivityMaskCoversTheRowsWithABarInItsMiddle)
{
    editor->loadEditorFromData(outlineOf(20));
    const QImage rows = grab("activity-before");
    // Taken before the mask appears and used for all three images, so the counts compare the same
    // area. The assertion below proves there is text to hide; without it, a count of 0 under the
    // mask would mean nothing.
    const QRect firstRows = rowRect(0).united(rowRect(3));
    ASSERT_GT(darkPixels(rows, firstRows, 110), 50);

    editor->showActivityIndicatorModal(true);
    editor->loadingProgressIndicator()->setMaxValue(100);
    // With a maximum of 100 this fills the bar to 40 percent, so there is a part to draw.
    editor->loadingProgressIndicator()->setDoubleValue(40);
    const QImage masked = grab("activity-mask");
    EXPECT_EQ(darkPixels(masked, firstRows, 110), 0);
    const QRect bar = rectOf(editor->loadingProgressIndicator());
    EXPECT_NEAR(bar.center().x(), masked.width() / 2, 2);
    // The limit is 230 instead of the 110 used for text, because the bar may be drawn in much
    // lighter tones.
    EXPECT_GT(darkPixels(masked, bar, 230), 0);

    editor->showActivityIndicatorModal(false);
    const QImage after = grab("activity-after");
    EXPECT_GT(darkPixels(after, firstRows, 110), 50);
}

}  // namespace
