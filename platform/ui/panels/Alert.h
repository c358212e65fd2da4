#pragma once

#include "platform/core/base/Object.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionRequest.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Window;

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

// A message with buttons. The first button added is the default and
// answers FirstButtonReturn, the next ones 1001, 1002 …; an alert shown
// without buttons gets a single "OK". Shown through the interaction broker.
class Alert : public Object {
public:
    static constexpr long FirstButtonReturn = 1000;
    static constexpr long SecondButtonReturn = 1001;
    static constexpr long ThirdButtonReturn = 1002;

    QString className() const override { return QStringLiteral("NSAlert"); }

    AlertStyle alertStyle() const { return style_; }
    void setAlertStyle(AlertStyle style) { style_ = style; }
    QString messageText() const { return messageText_; }
    void setMessageText(const QString& text) { messageText_ = text; }
    QString informativeText() const { return informativeText_; }
    void setInformativeText(const QString& text) { informativeText_ = text; }
    ButtonPtr addButtonWithTitle(const QString& title);
    const std::vector<ButtonPtr>& buttons() const { return buttons_; }
    ViewPtr accessoryView() const { return accessoryView_; }
    void setAccessoryView(const ViewPtr& view) { accessoryView_ = view; }

    // Waits for the answer (the modal run).
    long runModal();
    // As a sheet on the window; the completion (may be absent) gets the
    // response later, as its own event.
    void beginSheetModalForWindow_completionHandler(const std::shared_ptr<Window>& window,
                                                    std::function<void(long)> completion);

private:
    InteractionRequest request();
    long responseFor(const InteractionAnswer& answer) const;

    AlertStyle style_ = AlertStyle::Warning;
    QString messageText_ = QStringLiteral("Alert");
    QString informativeText_;
    std::vector<ButtonPtr> buttons_;
    ViewPtr accessoryView_;
};

using AlertPtr = std::shared_ptr<Alert>;

}  // namespace platform
