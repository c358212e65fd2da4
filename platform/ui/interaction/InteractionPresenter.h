#pragma once

#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionRequest.h"

#include <functional>

namespace platform {

// What the host installs in the broker to show real dialogs. A modal
// question returns when the user has answered; a sheet answers later
// through the completion.
class InteractionPresenter {
public:
    virtual ~InteractionPresenter() = default;
    virtual InteractionAnswer presentModal(const InteractionRequest& request) = 0;
    virtual void presentSheet(const InteractionRequest& request, std::function<void(InteractionAnswer)> completion) = 0;
};

}  // namespace platform
