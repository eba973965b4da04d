#pragma once

#include "Pelorin/model/RecognitionService.h"
#include "core/base/LocalError.h"

namespace pelorin {

// Stands in for text recognition where this build has none: every request fails with the
// sentence of missing language data and touches nothing.
class UnavailableRecognitionService final : public RecognitionService {
public:
    static constexpr const char* unavailableMessage =
        "On-device text recognition is unavailable because its language data is missing. Your "
        "saved work is intact.";

    LocalTranscript recognize(ByteView, bool, CancellationFlag&,
                              const std::function<void(int, int)>&) const override {
        throw LocalError(unavailableMessage);
    }
};

} // namespace pelorin
