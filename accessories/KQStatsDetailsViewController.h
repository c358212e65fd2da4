#pragma once

#include "platform/ui/views/ViewController.h"

// The content of the statistics details popover; nothing fills it in yet.
class KQStatsDetailsViewController : public platform::ViewController {
public:
    static inline const QString NibName = QStringLiteral("KQStatsDetailsViewController");

    KQStatsDetailsViewController() : platform::ViewController(NibName) {}
    QString className() const override { return QStringLiteral("KQStatsDetailsViewController"); }
    void loadView() override;
};
