/*
 * Drives the print and OPML sheets with real mouse clicks and checks the resulting pixels. The
 * fixture starts the Qt host, shows the document window and installs a spooler that turns each
 * printed page into an image. The printing test goes from the sheet through the print dialog to
 * that spooler, then maps layout frames to page pixels and counts matching colours there. The
 * other two tests click controls in a sheet and compare both the controls' state and a grabbed
 * image of the window.
 */
#include "documents/printing/KQPrintView.h"
#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "host/qt/QtInteractionPresenter.h"
#include "documents/KQDocumentExportsSheets.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/printing/PrintSpooler.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Window.h"
#include "documents/KQDocumentExportsSheets.h"
#include "tests/documents/ExportsTestFixture.h"
#include "tests/host/qt/Screenshots.h"

#include <QImage>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

constexpr double PixelsPerPoint = 2.0;

// The printer: each page drawn through the host's painter, as the desktop
// printer gets it, into an image of the paper at two pixels per point.
class PageImageSpool : public platform::PrintSpooler {
public:
    // Draws all pages before returning, so the images can be inspected as soon as they appear in
    // pages. On a 612 x 792 point paper each image is 1224 x 1584 pixels.
    bool spoolJob(const platform::PrintJob& job) override
    {
        title = job.title;
        for (int page = 0; page < job.pageCount; ++page) {
            QImage image(int(std::ceil(job.paperSize.width * PixelsPerPoint)),
                         int(std::ceil(job.paperSize.height * PixelsPerPoint)), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised memory, so the paper has to be painted white before
            // the page is drawn.
            image.fill(Qt::white);
            {
                // The inner scope destroys the painter before the image is copied into pages, so
                // no painter is still at work on it.
                platform::QtPainter painter(&image, job.paperSize, true, PixelsPerPoint);
                job.drawPage(page, painter);
            }
            pages.push_back(image);
        }
        return true;
    }

    QString title;
    std::vector<QImage> pages;
};

// Counts the pixels in the area that pass the test. The area is clipped to the image first because
// QImage::pixel needs valid coordinates; callers may pass rectangles that reach past the page, and
// one lying wholly outside counts as 0.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return count;
}

// Qt's lightness runs from 0 for black to 255 for white and is the mean of the largest and
// smallest channel. Pure red gives 127 and so is not dark, which keeps strong colours apart from
// black text.
bool isDark(const QColor& c)
{
    return c.lightness() < 100;
}

}  // namespace

class PrintedPageScreenshotTest : public ExportsTestFixture {
protected:
    void SetUp() override
    {
        // Level marks on every level, as the first launch's defaults have it.
        KQAppPrefsController prefs;
        // Written to disk before the base fixture's SetUp, so that the preference is already
        // stored when the test's document is set up.
        prefs.setPrefInt(10000, QStringLiteral("editorHideItemIndicatorsCondition"));
        prefs.writePrefsToDisk();
        ExportsTestFixture::SetUp();
        host::QtHost::start();
        spool = std::make_shared<PageImageSpool>();
        platform::PrintSpooler::setShared(spool);
        document->docwindow()->setReleasedWhenClosed(false);
        document->docwindow()->makeKeyAndOrderFront();
        settle();
    }
    void TearDown() override
    {
        // The hook may hold a reference to a local variable of the test body, which no longer
        // exists at this point, so it goes before anything else can show a dialog. The window is
        // then taken off the screen while the host is still running.
        host::QtInteractionPresenter::setDialogShownHook(nullptr);
        document->docwindow()->orderOut();
        host::QtHost::stop();
        ExportsTestFixture::TearDown();
    }
    // The condition is never true, so events are processed for the whole timeout.
    void settle() { host::QtHost::processEventsUntil([] { return false; }, 30); }

    // A real click in the middle of a control of a shown window.
    void click(const std::shared_ptr<platform::Window>& window, const std::shared_ptr<platform::View>& control)
    {
        // The window must already be shown through the host. A failing ASSERT_NE returns from this
        // helper only; the calling test carries on.
        host::HostWindow* h = host::QtHost::hostWindowFor(window.get());
        ASSERT_NE(h, nullptr);
        const QPointF point = h->toWidget(control->convertRect_toView(control->bounds(), nullptr)).center();
        QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, point.toPoint());
        settle();
    }

    // Shared with the print system as its spooler and kept here so that tests can read what was
    // printed.
    std::shared_ptr<PageImageSpool> spool;
};

TEST_F(PrintedPageScreenshotTest, ThePrintedPageShowsTitleItemsAndLegend)
{
    editor->title = QStringLiteral("Garden plan");
    load({item(QStringLiteral("Dig the beds"), 0, 0), item(QStringLiteral("Buy seeds"), 1, 1),
          item(QStringLiteral("Tomatoes and beans"), 2), item(QStringLiteral("Water every morning"), 0, 0)},
         {category(QStringLiteral("Outside"), 0), category(QStringLiteral("Shopping"), 1)});

    int panels = 0;
    // Accepts any dialog that appears but counts only print dialogs. The accept is put off to the
    // next pass of the event loop, after the dialog has finished being shown, and having the
    // dialog as the timer's context cancels it if the dialog is destroyed first.
    host::QtInteractionPresenter::setDialogShownHook([&panels](QDialog* dialog) {
        if (qobject_cast<QPrintDialog*>(dialog))
            ++panels;
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    document->printDocument(nullptr);
    settle();
    const auto sheet = document->exportSheets().printingSettingsPanel;
    ASSERT_EQ(document->docwindow()->attachedSheet(), sheet);
    // The sheet's own Print button, clicked as the user would.
    std::shared_ptr<platform::Button> printButton;
    // Found by its action, so the button's label and position can change without breaking the
    // test.
    for (const auto& view : sheet->contentView()->subviews())
        if (auto button = std::dynamic_pointer_cast<platform::Button>(view);
            button && button->action() == QStringLiteral("pushSelectSettingsPrinting:"))
            printButton = button;
    ASSERT_TRUE(printButton);
    click(sheet, printButton);
    // The dialog is accepted from the event loop, so the pages may arrive later than the click;
    // the wait ends as soon as the first one is there.
    ASSERT_TRUE(host::QtHost::processEventsUntil([this] { return !spool->pages.empty(); }, 5000));

    EXPECT_EQ(panels, 1);
    EXPECT_EQ(spool->title, QStringLiteral("Garden plan"));
    ASSERT_EQ(spool->pages.size(), 1u);
    const QImage page = spool->pages[0];
    screenshots::save(page, QStringLiteral(KQ_DOCUMENTS_SCREENSHOT_DIR), QStringLiteral("printed-page"), 1);

    // Where the layout puts things, on paper: 40 pt left margin, 50 pt top
    // margin, the layout printed at 75 %.
    auto toPixels = [](const platform::Rect& r) {
        // One layout point is 1.5 pixels on the page. A frame origin of (36, 20) lands at ((40 +
        // 27) * 2, (50 + 15) * 2) = (134, 130).
        const double s = 0.75 * PixelsPerPoint;
        return QRect(int((40 + r.origin.x * 0.75) * PixelsPerPoint), int((50 + r.origin.y * 0.75) * PixelsPerPoint),
                     int(r.size.width * s), int(r.size.height * s));
    };
    const auto view = editor->printView();
    ASSERT_TRUE(view);
    const QRect title = toPixels(editor->printingTitleTextField()->frame());
    EXPECT_GT(countPixels(page, title, isDark), 50) << "the title's letters";
    // The margin is 100 pixels high; the last two rows are left out to allow for rounding and soft
    // edges.
    EXPECT_EQ(countPixels(page, QRect(0, 0, page.width(), int(50 * PixelsPerPoint) - 2), isDark), 0)
        << "nothing in the top margin";

    std::vector<QRect> blocks;
    for (const auto& sub : view->subviews())
        if (sub->className() == QStringLiteral("KQPrintingItemView"))
            blocks.push_back(toPixels(sub->frame()));
    ASSERT_EQ(blocks.size(), 4u);
    for (const QRect& block : blocks)
        EXPECT_GT(countPixels(page, block, isDark), 30) << "each item's text";
    // The category colour behind the first item and in the legend below.
    const platform::Color outside = categories().categoryColorForId(platform::Value::int32(0));
    const QColor shape = platform::ColorBridge::toQColor(outside);
    // Each channel may differ by up to 11, which allows for small rounding differences in the
    // drawn colour.
    auto isShape = [shape](const QColor& c) {
        return std::abs(c.red() - shape.red()) < 12 && std::abs(c.green() - shape.green()) < 12 &&
               std::abs(c.blue() - shape.blue()) < 12;
    };
    EXPECT_GT(countPixels(page, blocks[0], isShape), 200);
    const QRect legend = toPixels(view->subviews().back()->frame());
    EXPECT_GT(legend.top(), blocks.back().bottom());
    EXPECT_GT(countPixels(page, legend, isShape), 100) << "the legend's chip";
    // The rectangle starts just below the legend and reaches past the page's end; countPixels cuts
    // it back to the page.
    EXPECT_EQ(countPixels(page, QRect(0, legend.bottom() + 4, page.width(), page.height()), isDark), 0)
        << "nothing below the legend";
}

TEST_F(PrintedPageScreenshotTest, ThePrintSheetsSliderZoomsLiveAndCancelRestores)
{
    loadItems(3);
    editor->zoom = 1.0f;
    document->printDocument(nullptr);
    settle();
    const auto& sheets = document->exportSheets();
    const auto sheet = sheets.printingSettingsPanel;
    host::HostWindow* h = host::QtHost::hostWindowFor(sheet.get());
    ASSERT_NE(h, nullptr);

    // A real press three quarters along the slider's track.
    const auto slider = sheets.printingTextSizeSlider;
    const platform::Rect frame = slider->convertRect_toView(slider->bounds(), nullptr);
    // The track is taken to start 8 points inside the slider and to end 8 points before its right
    // edge, hence the 16 taken off the width.
    const double trackStart = frame.origin.x + 8;
    const double trackWidth = frame.size.width - 16;
    const QPointF press = h->toWidget(platform::Rect(trackStart + trackWidth * 0.75, frame.origin.y + frame.size.height / 2, 0, 0)).topLeft();
    QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, press.toPoint());
    settle();
    // The position maps linearly to the value: with a range of 50 to 150, for example, three
    // quarters would be 125 and a zoom of 1.25. The tolerances of 2 and 0.02 are the same amount
    // in both units and absorb the rounding of the press to a whole pixel.
    const double expected = slider->minValue() + 0.75 * (slider->maxValue() - slider->minValue());
    EXPECT_NEAR(slider->doubleValue(), expected, 2.0);
    EXPECT_NEAR(editor->zoom, expected / 100.0, 0.02) << "the outline follows the slider at once";

    // Widget coordinates are used below as pixel positions in this image, which holds at a device
    // pixel ratio of 1.
    const QImage image = h->grab().toImage();
    screenshots::save(image, QStringLiteral(KQ_DOCUMENTS_SCREENSHOT_DIR), QStringLiteral("print-sheet"), 2);
    // The knob sits where the slider's value puts it, drawn on the track.
    const platform::Point knob = slider->convertPoint_toView(slider->knobCenter(), nullptr);
    const QRect knobPixels = h->toWidget(platform::Rect(knob.x - 8, knob.y - 8, 16, 16)).toAlignedRect();
    EXPECT_GT(countPixels(image, knobPixels, [](const QColor& c) { return c.lightness() < 200; }), 10)
        << "the knob's outline";
    const QColor blue = platform::ColorBridge::toQColor(platform::Color::selectedTextBackgroundColor());
    // A strip 2 points high that starts 4 points into the track and stops 12 points before the
    // knob's centre, so it does not touch the knob's square tested above.
    const QRect filledTrack = h->toWidget(platform::Rect(trackStart + 4, knob.y - 1, knob.x - trackStart - 16, 2)).toAlignedRect();
    EXPECT_GT(countPixels(image, filledTrack, [blue](const QColor& c) {
                  return std::abs(c.red() - blue.red()) < 30 && std::abs(c.blue() - blue.blue()) < 30;
              }),
              20)
        << "the track is filled up to the knob";

    std::shared_ptr<platform::Button> cancel;
    for (const auto& view : sheet->contentView()->subviews())
        if (auto button = std::dynamic_pointer_cast<platform::Button>(view);
            button && button->action() == QStringLiteral("pushSelectSettingsPrintCancel:"))
            cancel = button;
    ASSERT_TRUE(cancel);
    click(sheet, cancel);
    // The slider had already changed the zoom, so Cancel has to put back the value from before the
    // sheet opened, and nothing may have been printed.
    EXPECT_FLOAT_EQ(editor->zoom, 1.0f);
    EXPECT_FALSE(document->docwindow()->attachedSheet());
    EXPECT_TRUE(spool->pages.empty());
}

TEST_F(PrintedPageScreenshotTest, TheOPMLSheetTakesClicksOnItsChoices)
{
    loadItems(1);
    document->exportOPML(nullptr);
    settle();
    const auto& sheets = document->exportSheets();
    const auto sheet = sheets.exportPanelOPML;
    host::HostWindow* h = host::QtHost::hostWindowFor(sheet.get());
    ASSERT_NE(h, nullptr);
    const auto matrix = sheets.exportOPMLNoteStettingMatrix;
    // Rows count from 0, so this is the third choice. The cell's own frame is needed because
    // click() aims at the middle of a whole control, not at one of its rows.
    const platform::Rect row = matrix->convertRect_toView(matrix->cellFrameAtRow_column(2, 0), nullptr);
    QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, h->toWidget(row).center().toPoint());
    click(sheet, sheets.exportOPMLCheckboxCategories);
    EXPECT_EQ(matrix->selectedRow(), 2);
    EXPECT_EQ(sheets.exportOPMLCheckboxCategories->state(), platform::ControlStateValue::On);
    const QImage image = h->grab().toImage();
    screenshots::save(image, QStringLiteral(KQ_DOCUMENTS_SCREENSHOT_DIR), QStringLiteral("opml-sheet"), 2);
    const QColor blue = platform::ColorBridge::toQColor(platform::Color::selectedTextBackgroundColor());
    auto isBlue = [blue](const QColor& c) {
        return std::abs(c.red() - blue.red()) < 30 && std::abs(c.green() - blue.green()) < 30 &&
               std::abs(c.blue() - blue.blue()) < 30;
    };
    const auto box = sheets.exportOPMLCheckboxCategories;
    // The state checked above could be right without being drawn; this looks for the selection
    // colour within the checkbox in the grabbed window.
    EXPECT_GT(countPixels(image, h->toWidget(box->convertRect_toView(box->bounds(), nullptr)).toAlignedRect(), isBlue), 20)
        << "the checked box";
}
