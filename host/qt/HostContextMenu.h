#pragma once

#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionRequest.h"

namespace host {

// A context-menu question of the interaction broker shown as a popup menu
// at the event's place in its window; the answer names the chosen entry
// (by position in the top level, else by title inside a submenu), or none.
class HostContextMenu {
public:
    static platform::InteractionAnswer present(const platform::InteractionRequest& request);
};

}  // namespace host
