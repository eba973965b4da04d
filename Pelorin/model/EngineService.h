#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/CancellationFlag.h"
#include "core/model/PDFInspection.h"

namespace pelorin {

// The document model's way to the PDF engine. Calls block (the model runs them on its executor),
// may run at the same time, fail with LocalError and stop with CancellationError once the flag
// is cancelled.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual PDFInspection inspect(ByteView pdf, CancellationFlag& cancellation) const = 0;
};

} // namespace pelorin
