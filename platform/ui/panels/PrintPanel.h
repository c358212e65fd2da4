#pragma once

#include "platform/core/base/Object.h"

#include <functional>
#include <memory>

namespace platform {

class Window;

// The print dialog, asked through the interaction broker: OK (1) prints,
// cancel (0) does not. What is printed is the print operation's business.
class PrintPanel : public Object {
public:
    static constexpr long OK = 1;
    static constexpr long Cancel = 0;
    static std::shared_ptr<PrintPanel> printPanel() { return std::make_shared<PrintPanel>(); }
    QString className() const override { return QStringLiteral("NSPrintPanel"); }

    QString jobTitle() const { return jobTitle_; }
    void setJobTitle(const QString& title) { jobTitle_ = title; }
    unsigned options() const { return options_; }
    void setOptions(unsigned options) { options_ = options; }

    long runModal();
    void beginSheetModalForWindow_completionHandler(const std::shared_ptr<Window>& window,
                                                    std::function<void(long)> completion);

private:
    QString jobTitle_;
    unsigned options_ = 0;
};

}  // namespace platform
