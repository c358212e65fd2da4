/*
 * Resets the shared print info first and the spooler second, each through its own static reset.
 */
#include "platform/ui/printing/PrintingReset.h"

#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrintSpooler.h"

namespace platform {

void resetPrintingForTesting()
{
    PrintInfo::resetSharedForTesting();
    PrintSpooler::resetForTesting();
}

}  // namespace platform
