#include "tests/host/qt/HostFixture.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQTitleTextField.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Rect;

platform::Dictionary outlineOf(int items)
{
    platform::Array content;
    for (int i = 0; i < items; ++i)
        content.append(platform::Dictionary{{QStringLiteral("itemText"), QStringLiteral("Entry %1").arg(i)},
                                            {QStringLiteral("layer"), platform::Value::int32(0)}});
    return platform::Dictionary{{QStringLiteral("outlineContent"), content}};
}

// The application's Edit menu as far as this test needs it: Undo, on the
// key window's undo manager.
class UndoCommand : public platform::Responder {
public:
    std::weak_ptr<platform::Window> window;
    void undo()
    {
        if (auto w = window.lock())
            if (auto manager = w->undoManager())
                manager->undo();
    }
    const platform::ActionTable& actionTable() const override
    {
        static const platform::ActionTable table =
            platform::ActionTable::of<UndoCommand>(&Responder::actionTable(), {{"undo:", &UndoCommand::undo}});
        return table;
    }
};

// The document's part: the window's undo manager.
class UndoingDelegate : public platform::WindowDelegate {
public:
    std::shared_ptr<platform::UndoManager> windowWillReturnUndoManager(platform::Window*) override { return undo; }
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
};

// A long outline opened into an editor window on the desktop, then edited
// with the keyboard.
class KQEditorLoadingHostTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        KQAppPrefsController::sharedController()->writePrefsToDisk();
        window = showWindow(Rect(100, 200, 520, 340), QStringLiteral("Long outline"));
        window->setDelegate(delegate);
        editor = KQEditorViewController::make();
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
        window->setContentView(editor->view());
        editor->setDocWindow(window);
        undoCommand->window = window;
        auto main = platform::Menu::make();
        auto edit = platform::Menu::make(QStringLiteral("Edit"));
        edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Undo"), QStringLiteral("undo:"), QStringLiteral("z"))
            ->setTarget(undoCommand);
        main->addItemWithTitle_action_keyEquivalent(QStringLiteral("Edit"), QString(), QString())->setSubmenu(edit);
        platform::Application::sharedApplication().setMainMenu(main);
    }
    void TearDown() override
    {
        editor->cleanUp();
        HostFixture::TearDown();
    }

    host::HostWindow* host() { return hostOf(window); }
    QImage grab(const char* name)
    {
        window->contentView()->setNeedsDisplay(true);
        settle();
        const QImage image = host()->grab().toImage();
        image.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
        return image;
    }
    QRect rowRect(int index)
    {
        const auto row = editor->itemAtIndex(index)->itemView()->superview();
        return host()->toWidget(row->convertRect_toView(row->bounds(), nullptr)).toRect();
    }
    // Where the text of a row starts: the leftmost dark pixel right of the
    // level indicator's column.
    static int textStart(const QImage& image, QRect row)
    {
        row = row.intersected(image.rect());
        for (int x = row.left() + 40; x <= row.right(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 110)
                    return x;
        return -1;
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQEditorViewController> editor;
    std::shared_ptr<UndoCommand> undoCommand = std::make_shared<UndoCommand>();
    std::shared_ptr<UndoingDelegate> delegate = std::make_shared<UndoingDelegate>();
};

TEST_F(KQEditorLoadingHostTest, AThousandItemsOpenAndTheKeyboardEditsThem)
{
    ASSERT_FALSE(platform::Clock::current().isVirtual());
    editor->loadEditorFromData(outlineOf(1000));
    settle();
    ASSERT_EQ(editor->editorTableView()->numberOfRows(), 1001);
    EXPECT_FALSE(editor->editorIsLoadingData());
    EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(0));

    const QImage opened = grab("loading-opened");
    const int left = textStart(opened, rowRect(1));
    ASSERT_GT(left, 0);
    EXPECT_EQ(textStart(opened, rowRect(0)), left);

    host::HostWindow* h = host();
    QTest::keyClick(h, Qt::Key_Down);
    QTest::keyClick(h, Qt::Key_Tab);
    settle();
    EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(1));
    EXPECT_EQ(editor->itemAtIndex(1)->layer(), 1);
    const QImage indented = grab("loading-indented");
    EXPECT_GT(textStart(indented, rowRect(1)), left + 10);
    EXPECT_EQ(textStart(indented, rowRect(2)), left);
    EXPECT_EQ(delegate->undo->undoActionName(), QStringLiteral("Increase Level"));

    QTest::keyClick(h, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(editor->itemAtIndex(1)->layer(), 0);
    const QImage undone = grab("loading-undone");
    EXPECT_EQ(textStart(undone, rowRect(1)), left);
    EXPECT_EQ(editor->editorTableView()->numberOfRows(), 1001);
}

// How many pixels of a band are at most this grey.
int pixelsDarkerThan(const QImage& image, QRect band, int grey)
{
    int count = 0;
    band = band.intersected(image.rect());
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            count += qGray(image.pixel(x, y)) < grey ? 1 : 0;
    return count;
}

TEST_F(KQEditorLoadingHostTest, TheFadedPlaceholderGivesWayToATypedTitle)
{
    editor->loadEditorFromData(outlineOf(3));
    editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Add a title"), false, false);
    auto field = editor->titleTextField();
    ASSERT_TRUE(field);
    field->greyOut_animated(true, false);
    editor->reloadEditor();
    const QImage placeholder = grab("title-placeholder");
    const QRect title = host()->toWidget(field->convertRect_toView(field->bounds(), nullptr)).toRect();
    const QRect firstRow = rowRect(0);
    EXPECT_LE(title.bottom(), firstRow.top() + 1);
    // Faded: grey strokes, none as dark as text.
    EXPECT_GT(pixelsDarkerThan(placeholder, title, 235), 20);
    EXPECT_EQ(pixelsDarkerThan(placeholder, title, 110), 0);

    window->makeFirstResponder(field);
    host::HostWindow* h = host();
    QTest::keyClicks(h, QStringLiteral("Groceries"));
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Groceries"));
    const QImage typed = grab("title-typed");
    EXPECT_GT(pixelsDarkerThan(typed, title, 110), 20);

    QTest::keyClick(h, Qt::Key_Return);
    settle();
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Groceries"));
    EXPECT_EQ(window->firstResponder(), editor->itemAtIndex(0)->textView());
}

// While a long outline loads, a mask in the theme's background hides the
// half-built rows and a bar in its middle shows the progress.
TEST_F(KQEditorLoadingHostTest, TheActivityMaskCoversTheRowsWithABarInItsMiddle)
{
    editor->loadEditorFromData(outlineOf(20));
    const QImage rows = grab("activity-before");
    const QRect firstRows = rowRect(0).united(rowRect(3));
    ASSERT_GT(pixelsDarkerThan(rows, firstRows, 110), 50);

    editor->showActivityIndicatorModal(true);
    editor->loadingProgressIndicator()->setMaxValue(100);
    editor->loadingProgressIndicator()->setDoubleValue(40);
    const QImage masked = grab("activity-mask");
    EXPECT_EQ(pixelsDarkerThan(masked, firstRows, 110), 0);
    const auto bar = editor->loadingProgressIndicator();
    const QRect barRect = host()->toWidget(bar->convertRect_toView(bar->bounds(), nullptr)).toRect();
    EXPECT_NEAR(barRect.center().x(), masked.width() / 2, 2);
    EXPECT_GT(pixelsDarkerThan(masked, barRect, 230), 0);

    editor->showActivityIndicatorModal(false);
    const QImage after = grab("activity-after");
    EXPECT_GT(pixelsDarkerThan(after, firstRows, 110), 50);
}

}  // namespace
