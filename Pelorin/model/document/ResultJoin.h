#pragma once

#include "core/base/Date.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <optional>

namespace pelorin {

// Writes the result of a long operation (a checked output, a transcript, an agent's action) into
// a project that already carries the revision and modification time the result makes.
using ResultChange = std::function<void(LocalProject&)>;

// The project to store after a long operation that started from `copy`. While it ran, the open
// project `current` may have been renamed, archived, given working time or typed edits kept for
// recovery; as long as it is the same project with the same draft, the result joins it so that
// none of that is lost, one revision after the newer of the two. Otherwise the result goes into
// `copy`, one revision after it.
LocalProject joinResult(const std::optional<LocalProject>& current, LocalProject copy,
                        const ResultChange& apply, const Clock& clock);

} // namespace pelorin
