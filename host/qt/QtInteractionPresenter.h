#pragma once

#include "platform/ui/interaction/InteractionPresenter.h"

#include <functional>
#include <memory>

class QDialog;
class QPrinter;

namespace host {

// Shows the broker's questions as Qt dialogs: alerts as message boxes, save
// and open panels as file dialogs, the colour, font and print panels as
// Qt's own, context menus as popup menus. A modal question runs the
// platform's modal run until it is answered; a sheet is window-modal on its
// window and answers through its completion, as its own top-level event.
class QtInteractionPresenter : public platform::InteractionPresenter {
public:
    // The print panel sets up this printer (the one the spooler prints on).
    explicit QtInteractionPresenter(std::shared_ptr<QPrinter> printer);
    ~QtInteractionPresenter() override;

    platform::InteractionAnswer presentModal(const platform::InteractionRequest& request) override;
    void presentSheet(const platform::InteractionRequest& request,
                      std::function<void(platform::InteractionAnswer)> completion) override;

    // Tests answer the dialogs: the hook sees each one just after it shows.
    static void setDialogShownHook(std::function<void(QDialog*)> hook);

private:
    std::shared_ptr<QPrinter> printer_;
};

}  // namespace host
