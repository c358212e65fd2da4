#include "tests/host/qt/HostFixture.h"
#include "tests/items/FakeItemEditor.h"
#include "tests/items/TextViewFixture.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "items/KQCheckboxButton.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemBackView.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/ShapeLayer.h"
#include "platform/ui/text/TextStorage.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Color;
using platform::Point;
using platform::Rect;

// Three full items in a window of the desktop host, the fake editor behind
// them, their rows stacked from the top edge.
class ItemRowsHostTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        KQAppPrefsController::sharedController()->writePrefsToDisk();
        window = showWindow(Rect(100, 200, 600, 150), QStringLiteral("Outline rows"));
        window->setDelegate(undo);
        editor->window = window;
        editor->checkboxes = true;
        editor->categories->categories = {{QStringLiteral("Errands"), category}};
    }

    void makeRows(const std::vector<double>& heights)
    {
        double top = 150;
        for (double height : heights) {
            auto item = KQItemViewController::make();
            item->view();
            item->setEditor(editor);
            item->loadAppearanceDataFromEditor();
            item->setIndex(int(items.size()));
            auto row = item->itemView();
            top -= height;
            row->setFrame(Rect(0, top, 600, height));
            window->contentView()->addSubview(row);
            items.push_back(item);
        }
        editor->outline = items;
        editor->calls.clear();
    }
    // A 60-point row: the text and its controls at the top, the note below.
    void makeRoomForNote(const KQItemViewControllerPtr& item)
    {
        item->textView()->setFrame(Rect(44, 33, 520, 24));
        item->indicator()->setFrame(Rect(20, 37, 16, 16));
        item->btnCheckbox()->setFrame(Rect(0, 37, 16, 16));
        item->attachmentContainer()->setFrame(Rect(44, 4, 520, 28));
        if (auto note = item->notesTextView())
            note->setFrame(Rect(0, 4, 520, 20));
        item->updateContentBoundingRect();
    }

    host::HostWindow* host() { return hostOf(window); }
    QImage grab()
    {
        window->contentView()->setNeedsDisplay(true);
        settle();
        return host()->grab().toImage();
    }
    // The device pixel under a point of a view (window at scale 1).
    QColor pixelAt(const QImage& image, const std::shared_ptr<platform::View>& view, Point p)
    {
        const QPointF at = host()->toWidget(view->convertRect_toView(Rect(p.x, p.y, 0, 0), nullptr)).topLeft();
        return QColor(image.pixel(int(at.x()), int(at.y())));
    }
    static bool near(const QColor& a, const QColor& b, int tolerance = 24)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }
    // Whether something is drawn in the rectangle (in the view's
    // coordinates): some pixel stands out from the window background.
    bool inked(const QImage& image, const std::shared_ptr<platform::View>& view, Rect r)
    {
        const QColor background = platform::ColorBridge::toQColor(Color::windowBackgroundColor());
        for (double x = r.origin.x + 0.5; x < r.origin.x + r.size.width; x += 1)
            for (double y = r.origin.y + 0.5; y < r.origin.y + r.size.height; y += 1)
                if (!near(pixelAt(image, view, {x, y}), background, 40))
                    return true;
        return false;
    }
    static void save(const QImage& image, const char* name)
    {
        image.save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    }
    void waitForCheckMarks()
    {
        ASSERT_TRUE(waitFor([&] {
            for (const auto& item : items)
                if (auto mark = item->btnCheckbox()->checkShapeLayer(); mark && !mark->animations().empty())
                    return false;
            return true;
        }));
    }

    const Color category = Color::colorWithDeviceRed(1.0, 0.80, 0.35, 1.0);
    std::shared_ptr<FakeItemEditor> editor = std::make_shared<FakeItemEditor>();
    std::shared_ptr<UndoWindowDelegate> undo = std::make_shared<UndoWindowDelegate>();
    std::shared_ptr<platform::Window> window;
    std::vector<KQItemViewControllerPtr> items;
};

TEST_F(ItemRowsHostTest, QtKeysEditThreeItemsAndTheNoteCheckMarkAndCategoryShow)
{
    makeRows({60, 30, 30});
    makeRoomForNote(items[0]);
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);

    // Typing, with Option-Return for a line break inside the item text.
    window->makeFirstResponder(items[0]->textView());
    QTest::keyClicks(h, QStringLiteral("Buy milk"));
    EXPECT_EQ(items[0]->getItemString(), QStringLiteral("Buy milk"));
    window->makeFirstResponder(items[1]->textView());
    QTest::keyClicks(h, QStringLiteral("Call"));
    QTest::keyClick(h, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(h, QStringLiteral("the plumber"));
    EXPECT_EQ(items[1]->getItemString(), QStringLiteral("Call\nthe plumber"));

    // Return and Tab are the editor's commands, not text.
    editor->calls.clear();
    QTest::keyClick(h, Qt::Key_Return);
    QTest::keyClick(h, Qt::Key_Tab);
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("addItemAfterActive"))) << editor->calls.join(", ").toStdString();
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("shiftLayerOfSelected: 1")))
        << editor->calls.join(", ").toStdString();
    EXPECT_EQ(items[1]->getItemString(), QStringLiteral("Call\nthe plumber"));

    // Backspace across two styled runs of the third item.
    platform::Dictionary bold;
    bold.set(platform::NSFontAttributeName, platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14));
    platform::AttributedString runs(QStringLiteral("Pay"), bold);
    runs.appendAttributedString(platform::AttributedString(QStringLiteral(" rentx")));
    items[2]->textView()->textStorage()->setAttributedString(runs);
    window->makeFirstResponder(items[2]->textView());
    items[2]->textView()->setSelectedRange(platform::Range{9, 0});
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(h, Qt::Key_Backspace);
    EXPECT_EQ(items[2]->getItemString(), QStringLiteral("Pa"));
    QTest::keyClicks(h, QStringLiteral("y rent"));
    EXPECT_EQ(items[2]->getItemString(), QStringLiteral("Pay rent"));
    // Typing reached the statistics, item by item.
    EXPECT_TRUE(editor->calls.contains(QStringLiteral("updateTextRelatedStatsWithChangeHint: Pay rent")));

    // The note, the check mark and the category colour.
    items[0]->setNote(QStringLiteral("two litres"));
    items[1]->setIsChecked(true);
    items[0]->setCategoryByID(0);
    makeRoomForNote(items[0]);
    window->makeFirstResponder(nullptr);
    waitForCheckMarks();
    const QImage image = grab();
    save(image, "item-rows-edited");

    const auto rowA = items[0]->itemView();
    const QColor shape = platform::ColorBridge::toQColor(category);
    const Rect shapeRect = std::dynamic_pointer_cast<KQItemBackView>(rowA)->categoryShapeRect();
    // Inside the shape, left of the indicator, and far right of the text.
    EXPECT_TRUE(near(pixelAt(image, rowA, {17, shapeRect.origin.y + 10}), shape))
        << pixelAt(image, rowA, {17, shapeRect.origin.y + 10}).name().toStdString();
    EXPECT_TRUE(near(pixelAt(image, rowA, {520, shapeRect.maxY() - 3}), shape))
        << pixelAt(image, rowA, {520, shapeRect.maxY() - 3}).name().toStdString();
    // Outside it the row shows the window background.
    EXPECT_FALSE(near(pixelAt(image, rowA, {590, shapeRect.origin.y + 10}), shape));
    // The note's letters.
    const auto note = items[0]->notesTextView();
    EXPECT_TRUE(inked(image, note, Rect(0, 0, 60, note->frame().size.height)));
    // The check mark of the second item is stroked in its box; the first
    // item's box is empty.
    const auto box = items[1]->btnCheckbox();
    EXPECT_TRUE(inked(image, box, Rect(4, 4, 8, 8)));
    EXPECT_FALSE(inked(image, items[0]->btnCheckbox(), Rect(4, 4, 8, 8)));
}

TEST_F(ItemRowsHostTest, HoveredCheckedAndCategorisedRowsWithTheGroupLine)
{
    makeRows({30, 30, 30});
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    items[0]->setItemString(QStringLiteral("Groceries"));
    items[1]->setItemString(QStringLiteral("Milk"));
    items[2]->setItemString(QStringLiteral("Bread"));
    items[0]->setCategoryByID(0);
    items[0]->updateContentBoundingRect();
    items[1]->setIsChecked(true);
    items[0]->drawItemGroupLinePartOfType_ForLayer(1, 0);
    items[1]->drawItemGroupLinePartOfType_ForLayer(2, 0);
    items[2]->drawItemGroupLinePartOfType_ForLayer(3, 0);

    // The pointer moves onto the third row through the desktop.
    const auto rowC = items[2]->itemView();
    mouse(h, QEvent::MouseMove, centerOf(h, rowC), Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(waitFor([&] { return editor->hoverItem == items[2]; }));
    EXPECT_FALSE(items[2]->btnaddAndEditNote()->isHidden());
    EXPECT_DOUBLE_EQ(items[2]->btnaddAndEditNote()->alphaValue(), 0.23);
    EXPECT_FALSE(items[2]->hoistButton()->isHidden());
    waitForCheckMarks();
    const QImage image = grab();
    save(image, "item-rows-hover-group-line");

    const QColor line = platform::ColorBridge::toQColor(KQAppearanceManager::editorOverlayUIColor());
    const auto rowA = items[0]->itemView();
    const auto rowB = items[1]->itemView();
    // Head: a dash from x 53 along the bottom, a gap from 59 to 63.
    EXPECT_TRUE(near(pixelAt(image, rowA, {55.5, 1}), line, 40)) << pixelAt(image, rowA, {55.5, 1}).name().toStdString();
    EXPECT_FALSE(near(pixelAt(image, rowA, {60.5, 1}), line, 40));
    // Middle: the vertical through the checked row.
    EXPECT_TRUE(near(pixelAt(image, rowB, {54, 12.5}), line, 40)) << pixelAt(image, rowB, {54, 12.5}).name().toStdString();
    // End: the line comes down and turns right near the bottom.
    EXPECT_TRUE(near(pixelAt(image, rowC, {54, 25.5}), line, 40)) << pixelAt(image, rowC, {54, 25.5}).name().toStdString();
    EXPECT_TRUE(near(pixelAt(image, rowC, {70.5, 4.5}), line, 40)) << pixelAt(image, rowC, {70.5, 4.5}).name().toStdString();
    // The category shape in the head row, left of its indicator.
    EXPECT_TRUE(near(pixelAt(image, rowA, {17, 15}), platform::ColorBridge::toQColor(category)));
    // The hovered row's hoist button is drawn.
    EXPECT_TRUE(inked(image, items[2]->hoistButton(), Rect(0, 0, 16, 16)));
    EXPECT_TRUE(inked(image, items[1]->btnCheckbox(), Rect(4, 4, 8, 8)));
}

}  // namespace
