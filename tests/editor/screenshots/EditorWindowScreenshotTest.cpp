#include "tests/host/qt/HostFixture.h"

#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQItemViewController.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"

#include <QImage>
#include <QWheelEvent>

namespace {

using platform::Rect;

platform::Dictionary outlineOf(int items)
{
    platform::Array content;
    for (int i = 0; i < items; ++i) {
        platform::Dictionary item;
        item.set(QStringLiteral("itemText"), QStringLiteral("Item number %1").arg(i));
        item.set(QStringLiteral("layer"), platform::Value::int32(i % 3));
        content.append(item);
    }
    platform::Dictionary document;
    document.set(QStringLiteral("outlineContent"), content);
    return document;
}

// How many dark pixels a band of the image holds: text drawn there.
int darkPixels(const QImage& image, QRect band)
{
    int dark = 0;
    band = band.intersected(image.rect());
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

class EditorWindowScreenshotTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        KQAppPrefsController::sharedController()->writePrefsToDisk();
    }
};

TEST_F(EditorWindowScreenshotTest, TheFirstRowsOfALongOutlineShowAndTheWheelScrollsThem)
{
    auto w = showWindow(Rect(100, 100, 420, 300), QStringLiteral("Outline"));
    auto editor = KQEditorViewController::make();
    auto view = editor->view();
    view->setFrame(w->contentView()->bounds());
    w->contentView()->addSubview(view);
    editor->setDocWindow(w);
    editor->loadOutlineFromDocumentDictionary(outlineOf(200));
    ASSERT_EQ(editor->editorTableView()->numberOfRows(), 201);
    editor->checkOutlineConsistency();
    w->contentView()->setNeedsDisplay(true);
    settle();

    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage before = h->grab().toImage();
    before.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/editor-first-rows.png"));

    // Row 1, the first item, lies right below the title strip; its text is
    // drawn in it, and the strip above stays empty.
    auto table = editor->editorTableView();
    const QRectF firstRow = h->toWidget(table->convertRect_toView(table->rectOfRow(1), nullptr));
    const QRectF strip = h->toWidget(table->convertRect_toView(table->rectOfRow(0), nullptr));
    EXPECT_GT(darkPixels(before, firstRow.toRect()), 20);
    EXPECT_EQ(darkPixels(before, strip.toRect().adjusted(0, 0, 0, -2)), 0);
    const QRectF thirdRow = h->toWidget(table->convertRect_toView(table->rectOfRow(3), nullptr));
    EXPECT_GT(darkPixels(before, thirdRow.toRect()), 20);

    // One wheel notch down over the rows moves the document up by a notch.
    auto clip = editor->editorScrollView()->contentView();
    const double top = clip->bounds().origin.y;
    const QPointF at = firstRow.center();
    QWheelEvent notch(at, h->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(h, &notch);
    EXPECT_GT(clip->bounds().origin.y, top);
    w->contentView()->setNeedsDisplay(true);
    settle();
    const QImage after = h->grab().toImage();
    after.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/editor-after-wheel.png"));
    EXPECT_NE(after, before);
    // The first item's row moved up with the document: what was drawn at its
    // place now shows further rows, drawn at their new places.
    const QRectF movedRow = h->toWidget(table->convertRect_toView(table->rectOfRow(1), nullptr));
    EXPECT_LT(movedRow.top(), firstRow.top());
    const long lastVisible = table->rowAtPoint(platform::Point{10, clip->bounds().origin.y + clip->bounds().height() - 1});
    EXPECT_GT(lastVisible, 3);
}

}  // namespace
