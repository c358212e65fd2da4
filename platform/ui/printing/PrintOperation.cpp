/*
 * Turns a view into pages and sends them to a PDF file, a preview or the spooler. Both run methods
 * end in runJob, directly or through confirmPanelAnswer once the panel has been accepted. runJob
 * computes one Layout and passes it on, so the page count and the drawn rectangles stay in step,
 * and drawPage then maps each rectangle from view coordinates onto the paper. The print info is
 * consulted again while drawing, so it must not change during a job. Failures go through fail,
 * which records the text that errorText returns.
 */
#include "platform/ui/printing/PrintOperation.h"

#include "platform/core/base/FileSystem.h"
#include "platform/ui/drawing/PDFWriter.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/panels/PrintPanel.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintSpooler.h"
#include "platform/ui/printing/PrintingView.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/workspace/Workspace.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Beyond this a view is taken to be out of proportion to its pages (a
// runaway height), not something anyone wants on paper.
constexpr std::size_t MaxPages = 10000;

// A stretch along one axis, in view units: columns start at an x, rows at a depth below the view's
// top.
struct Span {
    double start = 0;
    double length = 0;
};

// The columns of one page width each across [from, to) (at least one).
std::vector<Span> columnsAcross(double from, double to, double pageWidth, bool automatic)
{
    std::vector<Span> spans;
    double x = from;
    // From 0 to 1000 with pages 451 wide, this gives 0 to 451, 451 to 902 and 902 to 1000. When
    // not automatic it stops after the first. The small tolerance keeps rounding from adding a
    // sliver of a column, and the size limit lets one span too many through so the caller can tell
    // that the limit was passed.
    do {
        const double end = std::min(x + pageWidth, to);
        spans.push_back({x, std::max(0.0, end - x)});
        x = end;
    } while (automatic && x < to - 1e-9 && spans.size() <= MaxPages);
    return spans;
}

QString previewFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/kelquor/Print Previews");
}

}  // namespace

std::shared_ptr<PrintOperation> PrintOperation::printOperationWithView(const std::shared_ptr<View>& view)
{
    return printOperationWithView(view, PrintInfo::sharedPrintInfo());
}

std::shared_ptr<PrintOperation> PrintOperation::printOperationWithView(const std::shared_ptr<View>& view,
                                                                       const std::shared_ptr<PrintInfo>& printInfo)
{
    return std::make_shared<PrintOperation>(view, printInfo);
}

// The print info is shared, not copied: later changes to it affect this operation, and the reset
// after a confirmed panel is visible to its other holders.
PrintOperation::PrintOperation(std::shared_ptr<View> view, std::shared_ptr<PrintInfo> printInfo)
    : view_(std::move(view)), printInfo_(printInfo ? std::move(printInfo) : PrintInfo::sharedPrintInfo())
{
}

void PrintOperation::setPrintInfo(const std::shared_ptr<PrintInfo>& printInfo)
{
    printInfo_ = printInfo ? printInfo : PrintInfo::sharedPrintInfo();
}

bool PrintOperation::runOperation()
{
    if (!showsPrintPanel_)
        return runJob();
    auto panel = PrintPanel::printPanel();
    panel->setJobTitle(jobTitle_);
    return confirmPanelAnswer(panel->runModal());
}

void PrintOperation::runOperationModalForWindow(const std::shared_ptr<Window>& window, DidRun didRun)
{
    // Without a panel the job runs here, and didRun is called before this method returns.
    if (!showsPrintPanel_) {
        const bool success = runJob();
        if (didRun)
            didRun(*this, success);
        return;
    }
    auto panel = PrintPanel::printPanel();
    panel->setJobTitle(jobTitle_);
    // The sheet keeps the operation alive until it has answered.
    std::shared_ptr<Object> keep = weak_from_this().lock();
    // keep is null if no shared_ptr owns the operation; the caller must then keep it alive until
    // the sheet answers, because the handler uses this.
    panel->beginSheetModalForWindow_completionHandler(window, [this, keep, didRun](long response) {
        const bool success = confirmPanelAnswer(response);
        if (didRun)
            didRun(*this, success);
    });
}

bool PrintOperation::confirmPanelAnswer(long response)
{
    // A cancelled panel returns before the reset below, so the print info keeps its disposition
    // and file.
    if (response != PrintPanel::OK)
        return fail(QStringLiteral("The print panel was cancelled."));
    // Whatever an earlier export left in the settings, what the user confirms
    // in the panel is printing on paper, never writing into that old file.
    printInfo_->resetToSpoolJob();
    return runJob();
}

bool PrintOperation::runJob()
{
    // Cleared first, so a successful run leaves no text from an earlier failure.
    errorText_.clear();
    if (!view_)
        return fail(QStringLiteral("There is no view to print."));
    const QString disposition = printInfo_->jobDisposition();
    if (disposition == PrintInfo::PrintCancelJob)
        return fail(QStringLiteral("The print job was cancelled."));
    const Layout pages = layout();
    if (pages.pages.empty())
        return fail(QStringLiteral("The margins leave no room on the paper."));
    // layout stops soon after passing the limit, so an oversized view is refused here without all
    // of its pages being computed.
    if (pages.pages.size() > MaxPages)
        return fail(QStringLiteral("The view is too large to print."));

    if (disposition == PrintInfo::PrintSaveJob) {
        const std::optional<Url> url = printInfo_->jobSavingURL();
        if (!url || !url->isFileURL() || url->path().isEmpty())
            return fail(QStringLiteral("There is no file to save the PDF document to."));
        return writePDF(url->path(), pages);
    }
    if (disposition == PrintInfo::PrintPreviewJob) {
        FileSystem::createDirectory(previewFolder());
        QTemporaryFile file(previewFolder() + QStringLiteral("/preview-XXXXXX.pdf"));
        // The file has to outlive this object, since the desktop opens it by path afterwards. Its
        // unique name is known once open has succeeded, and it is closed again because writePDF
        // writes to the path itself.
        file.setAutoRemove(false);
        if (!file.open())
            return fail(QStringLiteral("The preview could not be made."));
        const QString path = file.fileName();
        file.close();
        if (!writePDF(path, pages)) {
            // Removes the placeholder file; writePDF has already recorded the reason, so fail is
            // not called again.
            FileSystem::removeItem(path);
            return false;
        }
        return Workspace::sharedWorkspace().openFile(path) || fail(QStringLiteral("The preview could not be opened."));
    }

    PrintJob job;
    job.title = jobTitle_;
    job.paperSize = printInfo_->paperSize();
    job.pageCount = int(pages.pages.size());
    // The layout is captured by value, but the view and print info are reached through this, so
    // the callback depends on the operation being alive. An index out of range draws nothing.
    job.drawPage = [this, pages](int index, Painter& painter) {
        if (index >= 0 && std::size_t(index) < pages.pages.size())
            drawPage(painter, pages, std::size_t(index));
    };
    if (!PrintSpooler::shared()->spoolJob(job))
        return fail(QStringLiteral("The printer did not take the job."));
    return true;
}

bool PrintOperation::writePDF(const QString& path, const Layout& layout)
{
    PDFWriter writer(printInfo_->paperSize(), jobTitle_);
    for (std::size_t i = 0; i < layout.pages.size(); ++i)
        drawPage(writer.beginPage(true), layout, i);
    const QByteArray bytes = writer.finish();
    if (bytes.isEmpty())
        return fail(QStringLiteral("The PDF document could not be made."));
    QString error;
    // Atomic: a failed write leaves whatever was at the path before, and no
    // half-written PDF.
    if (!FileSystem::writeFileAtomically(path, bytes, &error))
        return fail(error);
    return true;
}

// Serves both PDF pages and the spooler, and expects a painter with its origin at the top left and
// y pointing down, as the offset by the top margin shows.
void PrintOperation::drawPage(Painter& painter, const Layout& layout, std::size_t index) const
{
    const Rect& page = layout.pages[index];
    const Rect imageable = printInfo_->imageablePageBounds();
    const double scale = printInfo_->scalingFactor() * layout.fitScale;
    // Offsets are in paper points and page rectangles in view units, hence the multiplication by
    // scale below. A single column 300 wide at scale 1 on default A4 moves right by (451 - 300) /
    // 2 = 75.5, to x = 147.5.
    double x = printInfo_->leftMargin();
    double y = printInfo_->topMargin();
    // Centring places a page that is smaller than the imageable area in its
    // middle; full pages of a longer view stay where they start.
    if (layout.singleColumn && printInfo_->isHorizontallyCentered())
        x += std::max(0.0, (imageable.width() - page.width() * scale) / 2);
    if (layout.singleRow && printInfo_->isVerticallyCentered())
        y += std::max(0.0, (imageable.height() - page.height() * scale) / 2);

    // Read the transforms from the last to the first: the page's origin moves to zero, an
    // unflipped view is turned over within the page height, the result is scaled, then moved to
    // its place on the paper. The clip is set in view coordinates and keeps content outside the
    // page rectangle out of the margins. Saving and restoring leaves the painter as it was found.
    painter.saveGraphicsState();
    painter.translate(x, y);
    painter.scale(scale, scale);
    if (!view_->isFlipped())
        painter.flipCoordinates(page.height());
    painter.translate(-page.origin.x, -page.origin.y);
    painter.clipToRect(page);
    view_->displayRectIgnoringOpacity(page, painter);
    painter.restoreGraphicsState();
}

double PrintOperation::fitScale() const
{
    const Rect imageable = printInfo_->imageablePageBounds();
    const double scale = printInfo_->scalingFactor();
    const Rect bounds = view_ ? view_->bounds() : Rect();
    // Dividing by the scaling factor gives the page size in view units. A view 902 wide on 451
    // points needs 0.5; with a scaling factor of 2 the page holds 225.5 units and the result is
    // 0.25.
    const double pageWidth = imageable.width() / scale;
    const double pageHeight = imageable.height() / scale;
    double f = 1.0;
    if (printInfo_->horizontalPagination() == PrintingPaginationMode::Fit && bounds.width() > pageWidth)
        f = std::min(f, pageWidth / bounds.width());
    // Taking the smaller ratio makes both axes fit with one common scale. A view smaller than the
    // page is not enlarged.
    if (printInfo_->verticalPagination() == PrintingPaginationMode::Fit && bounds.height() > pageHeight)
        f = std::min(f, pageHeight / bounds.height());
    return f > 0 ? f : 1.0;
}

std::vector<Rect> PrintOperation::pageRects() const
{
    return layout().pages;
}

PrintOperation::Layout PrintOperation::layout() const
{
    Layout result;
    std::vector<Rect>& pages = result.pages;
    if (!view_)
        return result;
    auto* printing = dynamic_cast<PrintingView*>(view_.get());
    Range range;
    // An empty range falls through to slicing. For the view's own pages fitScale stays 1, so the
    // scaling factor alone sizes them.
    if (printing && printing->knowsPageRange(range) && range.length > 0) {
        // Pages the view cut itself each stand alone on their sheet.
        const qint64 count = std::min<qint64>(range.length, qint64(MaxPages) + 1);
        // Numbering starts at the range's location: location 1 and length 3 ask for pages 1, 2 and
        // 3. The count is capped at one past MaxPages, enough for runJob to refuse the job.
        for (qint64 n = 0; n < count; ++n)
            pages.push_back(printing->rectForPage(long(range.location + n)));
        return result;
    }

    const Rect imageable = printInfo_->imageablePageBounds();
    // No room means no pages. Slicing with a zero page height would not advance.
    if (imageable.width() <= 0 || imageable.height() <= 0)
        return result;
    const double f = fitScale();
    result.fitScale = f;
    // Converts paper points to view units. With a fit scale of 0.5, 451 points hold 902 units,
    // which is how a fitted view ends up in a single column.
    const double pageWidth = imageable.width() / printInfo_->scalingFactor() / f;
    const double pageHeight = imageable.height() / printInfo_->scalingFactor() / f;
    const Rect bounds = view_->bounds();
    const bool flipped = view_->isFlipped();

    const std::vector<Span> columns = columnsAcross(bounds.minX(), bounds.maxX(), pageWidth,
                                                    printInfo_->horizontalPagination() == PrintingPaginationMode::Automatic);

    // Rows are measured as depth from the view's top, which is its minimum y
    // when flipped and its maximum y otherwise.
    const auto toY = [&](double depth) { return flipped ? bounds.minY() + depth : bounds.maxY() - depth; };
    // The inverse of toY. In an unflipped view from 0 to 1000, depth 662 is y = 338, and back.
    const auto toDepth = [&](double y) { return flipped ? y - bounds.minY() : bounds.maxY() - y; };
    const double height = bounds.height();
    const bool automaticRows = printInfo_->verticalPagination() == PrintingPaginationMode::Automatic;
    // The share of a page height that the view may give up to move a break upwards. With 0.2 and a
    // height of 662, a break can rise by at most 132.4.
    const double giveUp = std::clamp(printing ? printing->heightAdjustLimit() : 0.0, 0.0, 1.0);
    std::vector<Span> rows;
    double top = 0;
    do {
        const double proposed = std::min(top + pageHeight, height);
        double bottom = proposed;
        // The view is asked just where more content follows; the last row ends at the view's end.
        if (automaticRows && printing && proposed < height) {
            const double limit = std::min(proposed, top + pageHeight * (1.0 - giveUp));
            // Starts at the proposed break, so a view that leaves it untouched gets a full page.
            double newBottom = toY(proposed);
            printing->adjustPageHeightNew(&newBottom, toY(top), toY(proposed), toY(limit));
            const double depth = toDepth(newBottom);
            // A break can be shortened down to the limit but not lengthened, and a non-finite
            // answer is ignored.
            if (std::isfinite(depth))
                bottom = std::clamp(depth, limit, proposed);
            // When the whole page may be given up, the limit equals top and the row could be
            // empty. Using the full page instead guarantees progress.
            if (bottom <= top)
                bottom = proposed;
        }
        rows.push_back({top, bottom - top});
        // The next row starts at the adjusted break, so what was held back moves to the next page.
        top = bottom;
    } while (automaticRows && top < height - 1e-9 && rows.size() * columns.size() <= MaxPages);

    result.singleColumn = columns.size() == 1;
    result.singleRow = rows.size() == 1;
    for (const Span& row : rows) {
        // A Rect starts at its smallest y: the row's top edge in a flipped view, its bottom edge
        // otherwise. Unflipped and 1000 high, a first row of 662 starts at y = 338.
        const double y = flipped ? toY(row.start) : toY(row.start + row.length);
        for (const Span& column : columns) {
            pages.push_back(Rect(column.start, y, column.length, row.length));
            if (pages.size() > MaxPages)
                return result;
        }
    }
    return result;
}

// Returns false so that callers can record the reason and leave in one statement.
bool PrintOperation::fail(const QString& text)
{
    errorText_ = text;
    return false;
}

}  // namespace platform
