#pragma once

namespace platform {

// Puts the process-wide printing state back as a fresh process has it (the
// shared print info, the spooler); every test starts from here.
void resetPrintingForTesting();

}  // namespace platform
