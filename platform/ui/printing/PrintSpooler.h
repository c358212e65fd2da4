#pragma once

#include "platform/core/base/Geometry.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class Painter;

// A job on its way to a printer: its pages are drawn on request, each into
// a flipped painter of the paper's size in points (origin top-left). The
// drawing is only valid while spoolJob runs; a spooler draws every page
// before it returns.
struct PrintJob {
    QString title;
    Size paperSize;
    int pageCount = 0;
    std::function<void(int pageIndex, Painter& painter)> drawPage;
};

// Where printer jobs go. The Qt host installs one that hands the pages to the
// system's printer; headless a recording spooler keeps them.
class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // True when the printer took the job.
    virtual bool spoolJob(const PrintJob& job) = 0;

    static std::shared_ptr<PrintSpooler> shared();
    static void setShared(std::shared_ptr<PrintSpooler> spooler);
    // Back to a fresh recording spooler.
    static void resetForTesting();
};

}  // namespace platform
