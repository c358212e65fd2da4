#pragma once

// The bridges between the platform and the desktop services beyond windows,
// painting and input: clipboard, dialogs, appearance, workspace, printing.
// The host installs them at start-up and removes them when it stops.
void installHostBridges();
void removeHostBridges();
