/*
 * Resets the shared objects one after another through their own methods; seeding the random source
 * with 0 makes its next draws the same in every test.
 */
#include "platform/ui/workspace/WorkspaceReset.h"

#include "platform/ui/workspace/DateFormatter.h"
#include "platform/ui/workspace/HotKeyRegistry.h"
#include "platform/ui/workspace/ProcessInfo.h"
#include "platform/ui/workspace/RandomSource.h"
#include "platform/ui/workspace/Workspace.h"

namespace platform {

void resetWorkspaceForTesting()
{
    Workspace::sharedWorkspace().resetForTesting();
    HotKeyRegistry::shared().resetForTesting();
    ProcessInfo::processInfo().resetForTesting();
    RandomSource::shared().seed(0);
    DateFormatter::resetForTesting();
}

}  // namespace platform
