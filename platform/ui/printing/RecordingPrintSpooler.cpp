/*
 * Draws a job page by page, giving each page a new painter so that its operations are kept apart.
 */
#include "platform/ui/printing/RecordingPrintSpooler.h"

namespace platform {

bool RecordingPrintSpooler::spoolJob(const PrintJob& job)
{
    if (!accepts_)
        return false;
    SpooledJob spooled{job.title, job.paperSize, {}};
    for (int i = 0; i < job.pageCount; ++i) {
        RecordingPainter painter(job.paperSize, true);
        // A job without a callback still gets one entry per page.
        if (job.drawPage)
            job.drawPage(i, painter);
        spooled.pages.push_back(painter.operations());
    }
    jobs_.push_back(std::move(spooled));
    return true;
}

}  // namespace platform
