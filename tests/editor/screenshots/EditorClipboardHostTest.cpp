#include "tests/editor/screenshots/EditorHostFixture.h"

#include "documents/KQEditorExporter.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "host/qt/MimeTypes.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/text/TextStorage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

namespace {

using platform::Rect;

// An editor of three items in a window of the desktop host, with an Edit
// menu whose Copy and Paste answer Ctrl+C and Ctrl+V, and the document's
// exporter for the plain text a copy offers other programs.
class EditorClipboardHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        EditorHostFixture::SetUp();
        QGuiApplication::clipboard()->clear();
        auto edit = platform::Menu::make(QStringLiteral("Edit"));
        edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Copy"), QStringLiteral("copy:"), QStringLiteral("c"));
        edit->addItemWithTitle_action_keyEquivalent(QStringLiteral("Paste"), QStringLiteral("paste:"), QStringLiteral("v"));
        auto bar = platform::Menu::make();
        bar->addItemWithTitle_action_keyEquivalent(QStringLiteral("Edit"), QString(), QString())->setSubmenu(edit);
        platform::Application::sharedApplication().setMainMenu(bar);

        KQEditorServices services;
        services.plainTextOfSelectedItems = [](const std::shared_ptr<KQEditorViewController>& e) {
            return KQEditorExporter::initWithEditor(e)->plainTextOfSelectedItems();
        };
        showEditorWithItems(Rect(100, 200, 600, 320), {"Milk", "Eggs", ""}, services);
        runOperationsWithUndo();
    }
    void TearDown() override
    {
        EditorHostFixture::TearDown();
        QGuiApplication::clipboard()->clear();
    }

    // Clicks into the item's text and puts the cursor at its end.
    void clickInto(const KQItemViewControllerPtr& item)
    {
        const auto text = item->textView();
        click(host(), rectOf(text).center());
        settle();
        ASSERT_EQ(window->firstResponder(), std::static_pointer_cast<platform::Responder>(text));
        text->setSelectedRange(platform::Range{text->textStorage()->length(), 0});
    }
    QRect rowRect(const KQItemViewControllerPtr& item) { return rectOf(item->itemView()->superview()); }
    // Pixels of about this colour inside the rectangle.
    static int pixelsLike(const QImage& image, const QRect& area, QColor colour)
    {
        int count = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
                const QColor c(image.pixel(x, y));
                if (std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                    std::abs(c.blue() - colour.blue()) < 30)
                    ++count;
            }
        return count;
    }
    void undoOnce()
    {
        platform::RunLoop::main().dispatchEvent([&] { undoDelegate->undo->undo(); });
        settle();
    }
};

// Ctrl+C with nothing selected in the text copies the whole item: other
// programs find its plain text and the item itself under its own type.
TEST_F(EditorClipboardHostTest, CtrlCOnAnItemPutsItsTextOnTheDesktopClipboard)
{
    clickInto(items[0]);
    const QString expected = KQEditorExporter::initWithEditor(editor)->plainTextOfSelectedItems();
    ASSERT_TRUE(expected.contains(QStringLiteral("Milk")));
    QTest::keyClick(host(), Qt::Key_C, Qt::ControlModifier);
    settle();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(data->hasFormat(host::MimeTypes::mimeForType(KQItemViewController::PasteboardType)));
    // Copying changed nothing in the outline.
    EXPECT_EQ(editor->getItemCount(), 3);
    EXPECT_FALSE(undoDelegate->undo->canUndo());
}

// Another program's image, pasted with Ctrl+V into an item's text, is
// attached to the item and shows in its row; one undo takes it away again.
TEST_F(EditorClipboardHostTest, AnImageFromAnotherProgramIsAttachedByCtrlV)
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 160));
    QGuiApplication::clipboard()->setImage(picture);
    settle();
    clickInto(items[1]);
    const QImage before = grab("editor-clipboard-before-image");
    EXPECT_EQ(pixelsLike(before, rowRect(items[1]), QColor(200, 30, 160)), 0);

    QTest::keyClick(host(), Qt::Key_V, Qt::ControlModifier);
    settle();
    ASSERT_EQ(items[1]->getAttachedImagesData().size(), 1u);
    EXPECT_EQ(undoDelegate->undo->undoActionName(), QStringLiteral("Add Image"));
    const QImage pasted = grab("editor-clipboard-image-pasted");
    // The picture shows inside the row of the item it was pasted into, and
    // not in the others.
    EXPECT_GT(pixelsLike(pasted, rowRect(items[1]), QColor(200, 30, 160)), 200);
    EXPECT_EQ(pixelsLike(pasted, rowRect(items[0]), QColor(200, 30, 160)), 0);

    undoOnce();
    EXPECT_FALSE(items[1]->hasAttachedImages());
    EXPECT_EQ(pixelsLike(grab("editor-clipboard-image-undone"), rowRect(items[1]), QColor(200, 30, 160)), 0);
}

// Lines of text another program copied become items below the one they are
// pasted into, the first filling the empty item itself, indented lines one
// level deeper.
TEST_F(EditorClipboardHostTest, LinesFromAnotherProgramBecomeItems)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Bread\n\tButter\nJam"));
    settle();
    clickInto(items[2]);
    QTest::keyClick(host(), Qt::Key_V, Qt::ControlModifier);
    settle();
    QStringList outline;
    for (const auto& item : editor->outlineList())
        outline << QStringLiteral("%1:%2").arg(item->getItemString()).arg(item->layer());
    ASSERT_EQ(outline, (QStringList{"Milk:0", "Eggs:0", "Bread:0", "Butter:1", "Jam:0"}));
    grab("editor-clipboard-lines-pasted");
    // On screen: one row per line, in order, the indented one further right.
    const auto textRect = [&](int index) {
        return rectOf(editor->itemAtIndex(index)->textView());
    };
    EXPECT_LT(textRect(2).top(), textRect(3).top());
    EXPECT_LT(textRect(3).top(), textRect(4).top());
    EXPECT_GT(textRect(3).left(), textRect(2).left() + 10);
    EXPECT_EQ(textRect(4).left(), textRect(2).left());
    undoOnce();
    EXPECT_EQ(editor->getItemCount(), 3);
}

}  // namespace
