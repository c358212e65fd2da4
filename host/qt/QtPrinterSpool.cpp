#include "host/qt/QtPrinterSpool.h"

#include "platform/core/base/Log.h"
#include "platform/ui/drawing/QtPainter.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace host {

QtPrinterSpool::QtPrinterSpool() : printer_(std::make_shared<QPrinter>(QPrinter::HighResolution)) {}

QtPrinterSpool::~QtPrinterSpool() = default;

bool QtPrinterSpool::spoolJob(const platform::PrintJob& job)
{
    if (job.pageCount <= 0 || !job.drawPage || job.paperSize.width <= 0 || job.paperSize.height <= 0)
        return false;
    QPrinter& printer = *printer_;
    printer.setDocName(job.title);
    printer.setCreator(QStringLiteral("Kelquor"));
    printer.setFullPage(true);
    // The job's paper, edge to edge: the job laid its margins out itself.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(job.paperSize.width, job.paperSize.height), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // One device unit per point keeps the pages vector drawings.
    printer.setResolution(72);
    QPainter qp;
    if (!qp.begin(&printer)) {
        platform::log(QStringLiteral("The printer \"%1\" could not be opened").arg(printer.printerName()));
        return false;
    }
    const double scale = printer.logicalDpiX() / 72.0;
    for (int page = 0; page < job.pageCount; ++page) {
        if (page > 0 && !printer.newPage()) {
            qp.end();
            return false;
        }
        if (std::abs(scale - 1.0) < 1e-9) {
            platform::QtPainter painter(&qp, job.paperSize, true);
            job.drawPage(page, painter);
            continue;
        }
        // A printer that keeps its own resolution gets each page as an
        // image at that resolution.
        QImage image(int(std::ceil(job.paperSize.width * scale)), int(std::ceil(job.paperSize.height * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            platform::QtPainter painter(&image, job.paperSize, true, scale);
            job.drawPage(page, painter);
        }
        qp.drawImage(QPointF(0, 0), image);
    }
    return qp.end();
}

}  // namespace host
