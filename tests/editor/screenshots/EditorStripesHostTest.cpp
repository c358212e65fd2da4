#include "tests/editor/screenshots/EditorHostFixture.h"

#include "foundation/KQOutlineStyle.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/text/TextStorage.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Rect;

// A long outline in a window of the desktop host, scrolled far down, its
// odd rows on a coloured ground: after a Return in the middle every row
// below the new one has changed from odd to even or back, and the grounds
// the picture shows must have followed.
class EditorStripesHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        showEditorWithItems(Rect(100, 100, 600, 420), {"Row 0"});
        editor->editOutlineOrder([&] {
            for (int i = 1; i < 240; ++i) {
                auto item = editor->makeItem();
                item->setItemString(QStringLiteral("Row %1").arg(i));
                editor->insertItemIntoOutline(item, size_t(i));
                items.push_back(item);
            }
        });
        editor->outlineStyle()->setItemBackgroundColorOddIndex(stripe);
        runOperationsWithUndo();
        editor->editorTableView()->scrollRowToVisible(long(items.size()) - 1);
        editor->editorTableView()->scrollRowToVisible(121);
        settle();
    }

    QRect rowRect(const KQItemViewControllerPtr& item) { return rectOf(item->itemView()->superview()); }
    // Whether the row shows the stripe where no text or control lies.
    bool striped(const QImage& image, const KQItemViewControllerPtr& item)
    {
        const QRect r = rowRect(item);
        const QColor c(image.pixel(r.right() - 60, r.center().y()));
        const QColor want = platform::ColorBridge::toQColor(stripe);
        return std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 &&
               std::abs(c.blue() - want.blue()) < 8;
    }
    bool white(const QImage& image, const KQItemViewControllerPtr& item)
    {
        const QRect r = rowRect(item);
        return qGray(image.pixel(r.right() - 60, r.center().y())) > 245;
    }
    // The items whose rows lie wholly inside the window.
    std::vector<KQItemViewControllerPtr> rowsOnScreen(const QImage& image)
    {
        std::vector<KQItemViewControllerPtr> shown;
        for (const auto& item : editor->outlineList()) {
            // A row the table has not made (far off screen) shows nowhere.
            if (!item->itemView() || !item->itemView()->superview() || !item->itemView()->window())
                continue;
            const QRect r = rowRect(item);
            if (r.top() >= 0 && r.bottom() < image.height() - 2)
                shown.push_back(item);
        }
        return shown;
    }
    void expectGroundsFollowRanks(const QImage& image, const std::vector<KQItemViewControllerPtr>& shown)
    {
        for (const auto& item : shown) {
            const int shownAt = int(std::find(editor->visibleItems().begin(), editor->visibleItems().end(), item) -
                                    editor->visibleItems().begin());
            if (shownAt % 2 == 1) {
                EXPECT_TRUE(striped(image, item)) << item->getItemString().toStdString();
            } else {
                EXPECT_TRUE(white(image, item)) << item->getItemString().toStdString();
            }
        }
    }

    const platform::Color stripe = platform::Color::colorWithDeviceRed(0.80, 0.86, 1.0, 1.0);
};

TEST_F(EditorStripesHostTest, AReturnInTheMiddleFlipsTheGroundsOfEveryRowBelowIt)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    const QImage before = grab("editor-stripes-scrolled-down");
    const auto shownBefore = rowsOnScreen(before);
    ASSERT_GE(shownBefore.size(), 8u);
    ASSERT_GT(editor->outlineList().size() - size_t(shownBefore.front()->index()), 100u);
    expectGroundsFollowRanks(before, shownBefore);
    std::vector<bool> stripedBefore;
    for (const auto& item : shownBefore)
        stripedBefore.push_back(striped(before, item));

    // Return at the end of a row in the upper half of the window.
    const auto target = shownBefore[2];
    editor->setActiveItem(target);
    auto text = target->textView();
    text->setSelectedRange(platform::Range{text->textStorage()->length(), 0});
    QTest::keyClick(h, Qt::Key_Return);
    settle();
    ASSERT_EQ(editor->outlineList()[size_t(target->index()) + 1]->getItemString(), QString());

    const QImage after = grab("editor-stripes-after-return");
    const auto shownAfter = rowsOnScreen(after);
    ASSERT_GE(shownAfter.size(), 8u);
    expectGroundsFollowRanks(after, shownAfter);
    // The rows below the new one that were on screen before show the other
    // ground now.
    for (size_t i = 3; i < shownBefore.size(); ++i)
        if (std::find(shownAfter.begin(), shownAfter.end(), shownBefore[i]) != shownAfter.end()) {
            EXPECT_NE(stripedBefore[i], striped(after, shownBefore[i]))
                << shownBefore[i]->getItemString().toStdString();
        }
}

}  // namespace
