/*
 * Routes a question either to the installed presenter or to the queue of scripted answers, and
 * keeps a record of it in both cases. The modal path returns the answer, while the sheet path
 * hands it to a completion. With a presenter the record is made before the dialog opens, so
 * questions asked while it is up are recorded after it.
 */
#include "platform/ui/interaction/InteractionBroker.h"

#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/RunLoop.h"

#include <algorithm>

namespace platform {

InteractionBroker& InteractionBroker::shared()
{
    static InteractionBroker broker;
    return broker;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { InteractionBroker::shared().resetForTesting(); });
}  // namespace

void InteractionBroker::script(std::initializer_list<InteractionAnswer> answers)
{
    for (const auto& a : answers)
        script_.push_back(a);
}

long InteractionBroker::countOf(InteractionKind kind) const
{
    return long(std::count_if(records_.begin(), records_.end(), [&](const auto& r) { return r.kind == kind; }));
}

void InteractionBroker::resetForTesting()
{
    presenter_.reset();
    script_.clear();
    records_.clear();
}

InteractionAnswer InteractionBroker::defaultAnswer(const InteractionRequest& request)
{
    return request.kind == InteractionKind::Alert ? InteractionAnswer::button(0) : InteractionAnswer::cancel();
}

InteractionAnswer InteractionBroker::scripted(InteractionRequest& request)
{
    if (script_.empty()) {
        request.unscripted = true;
        log(QStringLiteral("No scripted answer for the %1; using the default").arg(request.kindName()));
        return defaultAnswer(request);
    }
    InteractionAnswer answer = script_.front();
    // The answer was copied out first, since popping destroys the front element.
    script_.pop_front();
    return answer;
}

InteractionAnswer InteractionBroker::askModal(InteractionRequest request)
{
    if (presenter_) {
        records_.push_back(request);
        // The local copy keeps the presenter alive even if setPresenter replaces it while the
        // dialog is up.
        auto keep = presenter_;
        return keep->presentModal(request);
    }
    // Must come before the record is stored, because it may set unscripted on the request and the
    // record is a copy.
    const InteractionAnswer answer = scripted(request);
    records_.push_back(request);
    return answer;
}

void InteractionBroker::askSheet(InteractionRequest request, std::function<void(const InteractionAnswer&)> completion)
{
    request.sheet = true;
    if (presenter_) {
        records_.push_back(request);
        auto keep = presenter_;
        keep->presentSheet(request, [completion](InteractionAnswer answer) {
            if (completion)
                completion(answer);
        });
        return;
    }
    const InteractionAnswer answer = scripted(request);
    records_.push_back(request);
    // Deferred to the run loop, so the caller finishes its own work before the completion runs, as
    // with a real sheet.
    if (completion)
        RunLoop::main().performOnMainThread([completion, answer] { completion(answer); });
}

}  // namespace platform
