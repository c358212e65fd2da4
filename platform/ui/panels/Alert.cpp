/*
 * Turns an alert into an InteractionRequest, asks it through the InteractionBroker and converts
 * the answer into a button's response code. The modal and the sheet path share request() and
 * responseFor(). request() has to run first, since it makes sure there is at least one button for
 * responseFor() to choose.
 */
#include "platform/ui/panels/Alert.h"

#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Window.h"

namespace platform {

ButtonPtr Alert::addButtonWithTitle(const QString& title)
{
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    // The tag equals the response code for this button, so the third one gets FirstButtonReturn +
    // 2.
    button->setTag(FirstButtonReturn + long(buttons_.size()));
    // Return presses the first button, which is also the fallback answer.
    if (buttons_.empty())
        button->setKeyEquivalent(QStringLiteral("\r"));
    buttons_.push_back(button);
    return button;
}

InteractionRequest Alert::request()
{
    if (buttons_.empty())
        addButtonWithTitle(localized(QStringLiteral("OK")));
    Array titles;
    for (const auto& b : buttons_)
        titles.append(b->title());
    InteractionRequest r;
    r.kind = InteractionKind::Alert;
    r.details = Dictionary{{QStringLiteral("alertStyle"), Value(int(style_))},
                           {QStringLiteral("messageText"), messageText_},
                           {QStringLiteral("informativeText"), informativeText_},
                           {QStringLiteral("buttons"), titles}};
    return r;
}

long Alert::responseFor(const InteractionAnswer& answer) const
{
    // A title takes precedence over the number, and with duplicate titles the first button wins.
    if (answer.buttonTitle) {
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i]->title() == *answer.buttonTitle)
                return FirstButtonReturn + long(i);
        log(QStringLiteral("The alert has no button \"%1\"; answering with the first").arg(*answer.buttonTitle));
        return FirstButtonReturn;
    }
    const long last = FirstButtonReturn + long(buttons_.size()) - 1;
    // A cancel() answer carries response 0, which is below the range, so it ends up as the first
    // button.
    if (answer.response < FirstButtonReturn || answer.response > last) {
        log(QStringLiteral("The alert has no button for the answer %1; answering with the first").arg(answer.response));
        return FirstButtonReturn;
    }
    return answer.response;
}

long Alert::runModal()
{
    return responseFor(InteractionBroker::shared().askModal(request()));
}

void Alert::beginSheetModalForWindow_completionHandler(const std::shared_ptr<Window>& window,
                                                       std::function<void(long)> completion)
{
    InteractionRequest r = request();
    r.windowNumber = window ? window->windowNumber() : 0;
    // Captured by the completion to keep the alert, and the buttons responseFor() needs, alive
    // until the sheet is answered.
    auto self = sharedAs<Alert>();
    InteractionBroker::shared().askSheet(r, [self, completion](const InteractionAnswer& answer) {
        const long response = self->responseFor(answer);
        if (completion)
            completion(response);
    });
}

}  // namespace platform
