#pragma once

#include "core/recognition/LanguageModelBackend.h"

namespace pelorin {

// The language model of a computer that runs none: always unavailable, and every request is
// refused with the unavailable sentence, so no feature waits on it.
class AbsentLanguageModel final : public LanguageModelBackend {
public:
    LanguageModelAvailability availability() override;
    json::Value respond(const LanguageModelRequest& request,
                        const CancellationFlag& cancellation) override;

    // One instance serves the whole application; it holds no state.
    static AbsentLanguageModel& shared();
};

} // namespace pelorin
