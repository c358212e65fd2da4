#pragma once

#include "platform/ui/views/TitlebarAccessoryViewController.h"

#include <memory>

namespace platform {
class View;
}

// The title-bar accessory of a document window: one plain view at the right
// end of the title bar that holds every title-bar view.
class KQWindowAccessoriesViewController : public platform::TitlebarAccessoryViewController {
public:
    static constexpr double Width = 200;

    KQWindowAccessoriesViewController();
    QString className() const override { return QStringLiteral("KQWindowAccessoriesViewController"); }

    std::shared_ptr<platform::View> accessoryView() const { return accessoryView_; }
    void loadView() override;

private:
    std::shared_ptr<platform::View> accessoryView_;
};
