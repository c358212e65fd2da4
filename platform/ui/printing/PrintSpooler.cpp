/*
 * Holds the process-wide print spooler in a static slot that starts with a recording spooler and
 * returns to a fresh one on a test reset.
 */
#include "platform/ui/printing/PrintSpooler.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/printing/RecordingPrintSpooler.h"

namespace platform {

namespace {

std::shared_ptr<PrintSpooler>& slot()
{
    static std::shared_ptr<PrintSpooler> spooler = std::make_shared<RecordingPrintSpooler>();
    return spooler;
}

}  // namespace

std::shared_ptr<PrintSpooler> PrintSpooler::shared()
{
    return slot();
}

void PrintSpooler::setShared(std::shared_ptr<PrintSpooler> spooler)
{
    // Null selects a new recording spooler, so shared() has one to return.
    slot() = spooler ? std::move(spooler) : std::make_shared<RecordingPrintSpooler>();
}

void PrintSpooler::resetForTesting()
{
    slot() = std::make_shared<RecordingPrintSpooler>();
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&PrintSpooler::resetForTesting);
}  // namespace

}  // namespace platform
