#pragma once

#include "Pelorin/model/batch/BatchServices.h"

namespace pelorin {

// The batch run's services as the application runs them: tag proposals from the engine service,
// contrast measured and scans recognised through the page layer, on this computer. All the given
// services must outlive the returned value.
BatchServices localBatchServices(const EngineService& engine, const RecognitionService& recognition,
                                 StoreService& store, FileSystem& files, const Clock& clock);

} // namespace pelorin
