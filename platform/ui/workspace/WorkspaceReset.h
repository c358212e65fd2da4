#pragma once

namespace platform {

// Puts the process-wide state of this area back as a fresh process has it
// (recorded workspace requests, hot keys, pinned system answers, the random
// seed, the current locale and zone); every test starts from here.
void resetWorkspaceForTesting();

}  // namespace platform
