#pragma once

#include "core/base/Uuid.h"
#include "core/project/LocalProject.h"

#include <optional>

namespace pelorin {

// The document model's way to the encrypted project store. Calls block (the model runs them on
// its executor) and fail with an exception whose description is one user-facing sentence.
class StoreService {
public:
    virtual ~StoreService() = default;
    // Writes the project; a save older than the last one saved or opened is skipped silently.
    virtual void save(const LocalProject& project) = 0;
    virtual LocalProject open(const Uuid& id) = 0;
    // The newest readable project, or nothing when there is none.
    virtual std::optional<LocalProject> recoverLatest() = 0;
};

} // namespace pelorin
