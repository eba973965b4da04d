#pragma once

// A language model that answers from a script the test writes: its availability, and for each
// request in turn a reply, a failure, a cancellation, or a reply that arrives after the request's
// cancellation flag was set (cancellation during generation). It records every request it
// receives and every availability read, so a test can show that a refusal came before the model
// was touched.

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/recognition/LanguageModelBackend.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

class ScriptedLanguageModel final : public LanguageModelBackend {
public:
    // The answer to every later read.
    void setAvailability(LanguageModelAvailability availability) {
        const std::lock_guard guard(lock_);
        availabilities_ = {availability};
    }
    // One answer per read, in order; the last one repeats.
    void scriptAvailability(std::vector<LanguageModelAvailability> availabilities) {
        const std::lock_guard guard(lock_);
        availabilities_.assign(availabilities.begin(), availabilities.end());
    }

    // The next request returns `reply`.
    void reply(json::Value reply) { push({Step::Kind::reply, std::move(reply), {}, nullptr}); }
    // The next request fails with LocalError `sentence`.
    void fail(std::string sentence) {
        push({Step::Kind::failure, {}, std::move(sentence), nullptr});
    }
    // The next request ends with the model's own cancellation error.
    void cancel() { push({Step::Kind::cancellation, {}, {}, nullptr}); }
    // The next request sets `flag` while "generating" and then returns `reply` normally.
    void replyAfterCancelling(CancellationFlag& flag, json::Value reply) {
        push({Step::Kind::reply, std::move(reply), {}, &flag});
    }

    LanguageModelAvailability availability() override {
        const std::lock_guard guard(lock_);
        ++availabilityReads_;
        const auto current = availabilities_.empty() ? LanguageModelAvailability::available
                                                     : availabilities_.front();
        if (availabilities_.size() > 1)
            availabilities_.pop_front();
        return current;
    }

    json::Value respond(const LanguageModelRequest& request,
                        const CancellationFlag& cancellation) override {
        Step step;
        {
            const std::lock_guard guard(lock_);
            requests_.push_back(request);
            cancelledOnArrival_.push_back(cancellation.isCancelled());
            if (steps_.empty())
                throw LocalError("The scripted model has no reply for this request.");
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        if (step.cancelsDuringGeneration != nullptr)
            step.cancelsDuringGeneration->cancel();
        switch (step.kind) {
        case Step::Kind::failure:
            throw LocalError(step.sentence);
        case Step::Kind::cancellation:
            throw CancellationError();
        case Step::Kind::reply:
            break;
        }
        return step.value;
    }

    std::vector<LanguageModelRequest> requests() const {
        const std::lock_guard guard(lock_);
        return requests_;
    }
    // Whether each request's flag was already set when it arrived, in request order.
    std::vector<bool> cancelledOnArrival() const {
        const std::lock_guard guard(lock_);
        return cancelledOnArrival_;
    }
    std::size_t availabilityReads() const {
        const std::lock_guard guard(lock_);
        return availabilityReads_;
    }
    // Scripted steps no request has taken yet.
    std::size_t unusedSteps() const {
        const std::lock_guard guard(lock_);
        return steps_.size();
    }

private:
    struct Step {
        enum class Kind { reply, failure, cancellation };
        Kind kind = Kind::reply;
        json::Value value;
        std::string sentence;
        CancellationFlag* cancelsDuringGeneration = nullptr;
    };

    void push(Step step) {
        const std::lock_guard guard(lock_);
        steps_.push_back(std::move(step));
    }

    mutable std::mutex lock_;
    std::deque<LanguageModelAvailability> availabilities_{LanguageModelAvailability::available};
    std::deque<Step> steps_;
    std::vector<LanguageModelRequest> requests_;
    std::vector<bool> cancelledOnArrival_;
    std::size_t availabilityReads_ = 0;
};

} // namespace pelorin::test
