#include "tests/editor/screenshots/EditorHostFixture.h"

#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "items/KQNotesTextView.h"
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

class EditorWindowScreenshotTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
        KQAppPrefsController::sharedController()->writePrefsToDisk();
    }
    // An editor filling a shown window, with the outline loaded and drawn.
    std::shared_ptr<KQEditorViewController> showEditor(std::shared_ptr<platform::Window>& w, Rect frame,
                                                       const QString& title, const platform::Dictionary& document)
    {
        w = showWindow(frame, title);
        auto editor = KQEditorViewController::make();
        auto view = editor->view();
        view->setFrame(w->contentView()->bounds());
        w->contentView()->addSubview(view);
        editor->setDocWindow(w);
        editor->loadOutlineFromDocumentDictionary(document);
        editor->checkOutlineConsistency();
        w->contentView()->setNeedsDisplay(true);
        settle();
        return editor;
    }
};

TEST_F(EditorWindowScreenshotTest, TheFirstRowsOfALongOutlineShowAndTheWheelScrollsThem)
{
    std::shared_ptr<platform::Window> w;
    auto editor = showEditor(w, Rect(100, 100, 420, 300), QStringLiteral("Outline"), outlineOf(200));
    ASSERT_EQ(editor->editorTableView()->numberOfRows(), 201);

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

// The leftmost column of a band that holds a dark pixel, -1 when none does.
int firstDarkColumn(const QImage& image, QRect band)
{
    band = band.intersected(image.rect());
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return x;
    return -1;
}

TEST_F(EditorWindowScreenshotTest, DeeperLevelsIndentTheirTextsAndANoteGetsItsOwnLines)
{
    platform::Array content;
    const struct {
        const char* text;
        int level;
        const char* note;
    } rows[] = {{"Level zero", 0, nullptr},
                {"Level one", 1, nullptr},
                {"Level two", 2, nullptr},
                {"Back at zero with a note", 0, "The note stands under its item"}};
    for (const auto& row : rows) {
        platform::Dictionary item;
        item.set(QStringLiteral("itemText"), QString::fromLatin1(row.text));
        item.set(QStringLiteral("layer"), platform::Value::int32(row.level));
        if (row.note)
            item.set(QStringLiteral("notesText"), QString::fromLatin1(row.note));
        content.append(item);
    }
    platform::Dictionary document;
    document.set(QStringLiteral("outlineContent"), content);
    std::shared_ptr<platform::Window> w;
    auto editor = showEditor(w, Rect(100, 100, 520, 320), QStringLiteral("Levels"), document);
    ASSERT_EQ(editor->editorTableView()->numberOfRows(), 5);

    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage shot = h->grab().toImage();
    shot.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/editor-levels.png"));

    auto table = editor->editorTableView();
    auto rowRect = [&](long row) { return h->toWidget(table->convertRect_toView(table->rectOfRow(row), nullptr)); };
    const auto& items = editor->displayRelevantOutlineItems();
    ASSERT_EQ(items.size(), 4u);
    // Each level starts its text one indentation step further right; the
    // band is the text view's, so the level indicator does not count.
    std::vector<int> starts;
    for (size_t i = 0; i < items.size(); ++i) {
        auto text = items[i]->textView();
        const QRect band = h->toWidget(text->convertRect_toView(text->bounds(), nullptr)).toRect();
        EXPECT_TRUE(rowRect(long(i) + 1).toRect().contains(band.center())) << i;
        starts.push_back(firstDarkColumn(shot, band));
        EXPECT_GE(starts.back(), 0) << i;
    }
    const int step = int(items[1]->indentationForLayer(1));
    EXPECT_NEAR(starts[1] - starts[0], step, 2);
    EXPECT_NEAR(starts[2] - starts[1], step, 2);
    EXPECT_NEAR(starts[3], starts[0], 1);

    // The noted item's row is taller than a one-line row and shows the note
    // under its text, inside the row.
    const QRectF plain = rowRect(1);
    const QRectF noted = rowRect(4);
    EXPECT_GT(noted.height(), plain.height() + 10);
    auto note = items[3]->notesTextView();
    ASSERT_NE(note, nullptr);
    const QRectF noteBand = h->toWidget(note->convertRect_toView(note->bounds(), nullptr));
    EXPECT_TRUE(noted.contains(noteBand)) << "note clipped by its row";
    EXPECT_GT(noteBand.height(), 8);
    EXPECT_GT(darkPixels(shot, noteBand.toRect(), 200), 20);
}

}  // namespace

namespace {

// A long outline scrolled far down with the wheel shows the rows the
// table's records put there, each drawn in its own place, while only the
// rows around what shows have row views at all.
TEST_F(EditorWindowScreenshotTest, AWheelScrolledLongOutlineShowsTheRightRowsWithFewRowViews)
{
    std::shared_ptr<platform::Window> w;
    auto editor = showEditor(w, Rect(100, 100, 420, 300), QStringLiteral("Long"), outlineOf(2000));
    auto table = editor->editorTableView();
    ASSERT_EQ(table->numberOfRows(), 2001);
    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    auto clip = editor->editorScrollView()->contentView();
    // Stripes on odd ranks, so the picture shows which rank each row has.
    const platform::Color odd = platform::Color::colorWithDeviceRed(0.75, 0.85, 1.0, 1.0);
    editor->outlineStyle()->setItemBackgroundColorOddIndex(odd);

    auto rowViewsInTree = [&] {
        long count = 0;
        for (const auto& sub : table->subviews())
            count += dynamic_cast<platform::TableRowView*>(sub.get()) ? 1 : 0;
        return count;
    };
    // About a screen above and below what shows, never the whole outline.
    const long rowsOnScreen = long(clip->bounds().height() / table->rectOfRow(1).height()) + 1;
    EXPECT_EQ(rowViewsInTree(), table->numberOfRealizedRows());
    EXPECT_LE(rowViewsInTree(), 4 * rowsOnScreen);

    // Forty notches down over the rows.
    const QPointF at = h->toWidget(table->convertRect_toView(table->rectOfRow(2), nullptr)).center();
    for (int notch = 0; notch < 40; ++notch) {
        QWheelEvent wheel(at, h->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(h, &wheel);
    }
    w->contentView()->setNeedsDisplay(true);
    settle();
    const QImage shot = h->grab().toImage();
    shot.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/editor-long-outline-scrolled.png"));

    const platform::Rect shown = clip->bounds();
    const platform::Range rows = table->rowsInRect(table->convertRect_fromView(shown, clip.get()));
    ASSERT_GE(rows.location, 30);  // well past the first screen
    EXPECT_LE(rowViewsInTree(), 4 * rowsOnScreen);
    EXPECT_EQ(rowViewsInTree(), table->numberOfRealizedRows());

    const auto& items = editor->displayRelevantOutlineItems();
    for (long row = long(rows.location); row < long(rows.location + rows.length); ++row) {
        const QRect rowBand = h->toWidget(table->convertRect_toView(table->rectOfRow(row), nullptr)).toRect();
        if (rowBand.top() < 0 || rowBand.bottom() >= shot.height())
            continue;  // cut by the window's edge
        // The row's item is in its row view, which stands where the record says.
        const auto& item = items[size_t(row - 1)];
        auto rowView = table->rowViewAtRow_makeIfNecessary(row, false);
        ASSERT_TRUE(rowView) << row;
        EXPECT_EQ(item->itemView()->superview(), rowView) << row;
        EXPECT_EQ(rowView->frame(), table->rectOfRow(row)) << row;
        // Its text is drawn inside the row, starting further right the deeper
        // the item (levels 0, 1, 2 in turn).
        auto text = item->textView();
        const QRect textBand = h->toWidget(text->convertRect_toView(text->bounds(), nullptr)).toRect();
        EXPECT_TRUE(rowBand.contains(textBand.center())) << row;
        EXPECT_GT(darkPixels(shot, textBand), 20) << row;
        const double indent = item->baseLayerIndent_TextView() + item->indentationForLayer(item->layer());
        EXPECT_NEAR(firstDarkColumn(shot, textBand) - rowBand.left(), indent, 8) << row;
        // Odd ranks carry the stripe colour at the row's right edge, even
        // ones the table's background.
        const QColor pixel = shot.pixelColor(rowBand.right() - 3, rowBand.center().y());
        const bool striped = std::abs(pixel.redF() - odd.redComponent()) < 0.02 &&
                             std::abs(pixel.greenF() - odd.greenComponent()) < 0.02 &&
                             std::abs(pixel.blueF() - odd.blueComponent()) < 0.02;
        EXPECT_EQ(striped, (row - 1) % 2 == 1) << row;
    }
}

}  // namespace
