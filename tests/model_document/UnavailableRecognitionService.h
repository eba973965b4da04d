#pragma once

#include "Pelorin/model/document/RecognitionService.h"
#include "core/base/LocalError.h"

namespace pelorin {

// A recognition whose language data is missing: every request fails with its sentence and
// touches nothing.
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
