#pragma once

#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/printing/PrintSpooler.h"

#include <vector>

namespace platform {

// The headless printer: keeps every job with the drawing of each page.
class RecordingPrintSpooler : public PrintSpooler {
public:
    struct SpooledJob {
        QString title;
        Size paperSize;
        std::vector<std::vector<PaintOperation>> pages;
    };

    bool spoolJob(const PrintJob& job) override;

    const std::vector<SpooledJob>& jobs() const { return jobs_; }
    // A printer that refuses jobs (nothing is recorded then).
    void setAcceptsJobs(bool accepts) { accepts_ = accepts; }

private:
    std::vector<SpooledJob> jobs_;
    bool accepts_ = true;
};

}  // namespace platform
