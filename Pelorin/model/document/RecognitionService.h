#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/CancellationFlag.h"
#include "core/model/LocalTranscript.h"

#include <functional>

namespace pelorin {

// The document model's way to on-device text recognition. The call blocks (the model runs it on
// its executor): it reports (page, count) before it reads each page, counted from 1, on the
// calling thread; fails with LocalError and stops with CancellationError once the flag is
// cancelled. The result is one transcript page per page of the PDF, in order.
class RecognitionService {
public:
    virtual ~RecognitionService() = default;
    virtual LocalTranscript
    recognize(ByteView pdf, bool forceOCR, CancellationFlag& cancellation,
              const std::function<void(int page, int count)>& progress) const = 0;
};

} // namespace pelorin
