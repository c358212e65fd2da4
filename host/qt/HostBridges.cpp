#include "host/qt/HostBridges.h"

// Nothing is bridged yet: the platform keeps its headless pasteboard and
// broker until the bridges land.
void installHostBridges() {}

void removeHostBridges() {}
