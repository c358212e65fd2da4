#pragma once

#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionPresenter.h"
#include "platform/ui/interaction/InteractionRequest.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Every question to the user goes through here. Headless, answers come
// from the script a test queues, in order, and every question is recorded;
// with a presenter installed (the host) real dialogs answer instead. A
// question the script does not cover gets the harmless default (the first
// button, cancel, no choice), is marked unscripted and logged.
class InteractionBroker {
public:
    static InteractionBroker& shared();

    void setPresenter(std::shared_ptr<InteractionPresenter> presenter) { presenter_ = std::move(presenter); }
    std::shared_ptr<InteractionPresenter> presenter() const { return presenter_; }

    // Script and record.
    void script(const InteractionAnswer& answer) { script_.push_back(answer); }
    void script(std::initializer_list<InteractionAnswer> answers);
    long pendingAnswerCount() const { return long(script_.size()); }
    const std::vector<InteractionRequest>& records() const { return records_; }
    const InteractionRequest* lastRecord() const { return records_.empty() ? nullptr : &records_.back(); }
    long countOf(InteractionKind kind) const;
    void resetForTesting();

    // Asks and waits for the answer.
    InteractionAnswer askModal(InteractionRequest request);
    // Asks as a sheet: the completion runs later, as its own top-level
    // event (headless on the next run-loop turn).
    void askSheet(InteractionRequest request, std::function<void(const InteractionAnswer&)> completion);

private:
    InteractionBroker() = default;
    InteractionAnswer scripted(InteractionRequest& request);
    static InteractionAnswer defaultAnswer(const InteractionRequest& request);

    std::shared_ptr<InteractionPresenter> presenter_;
    std::deque<InteractionAnswer> script_;
    std::vector<InteractionRequest> records_;
};

}  // namespace platform
