#include "tests/host/qt/HostFixture.h"

#include "editor/KQEditorViewController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/text/TextStorage.h"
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

// How many pixels darker than the limit a band of the image holds: text
// drawn there (faded text needs a lighter limit).
int darkPixels(const QImage& image, QRect band, int below = 100)
{
    int dark = 0;
    band = band.intersected(image.rect());
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            dark += qGray(image.pixel(x, y)) < below ? 1 : 0;
    return dark;
}

// An editor of five items with its operations and undo, in a window of the
// desktop host, driven by Qt key and mouse events.
class EditorCommandsHostTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        window = showWindow(Rect(100, 200, 600, 360), QStringLiteral("Outline"));
        window->setDelegate(delegate);
        editor = KQEditorViewController::make();
        window->setContentView(editor->view());
        editor->setDocWindow(window);
        editor->setOperationsProxy(KQEditorOperationsProxy::make(editor));
        editor->beginEditingOutlineOrder();
        editor->removeItemFromOutlineAtIndex(0);
        for (const char* text : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) {
            auto item = editor->makeItem();
            item->setItemString(QString::fromUtf8(text));
            editor->insertItemIntoOutline(item, size_t(editor->getItemCount()));
            items.push_back(item);
        }
        editor->endEditingOutlineOrder();
        settle();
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
    QRect rectOf(const std::shared_ptr<platform::View>& view)
    {
        return host()->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toRect();
    }
    QRect textRect(const KQItemViewControllerPtr& item) { return rectOf(item->textView()); }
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
    void undoOneStep() { platform::RunLoop::main().dispatchEvent([&] { delegate->undo->undo(); }); }

    std::shared_ptr<UndoDelegate> delegate = std::make_shared<UndoDelegate>();
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQEditorViewController> editor;
    std::vector<KQItemViewControllerPtr> items;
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
