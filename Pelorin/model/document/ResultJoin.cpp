/*
 * Picks the project snapshot that a finished operation's result goes into, then counts the
 * revision and applies the result.
 */
#include "Pelorin/model/document/ResultJoin.h"

#include <algorithm>

namespace pelorin {

LocalProject joinResult(const std::optional<LocalProject>& current, LocalProject copy,
                        const ResultChange& apply, const Clock& clock) {
    const bool sameDraft = current && current->id == copy.id && current->edits == copy.edits;
    // With the open project at 7 and the copy at 5, counting starts from 7.
    const std::uint64_t revision =
        sameDraft ? std::max(current->revision, copy.revision) : copy.revision;
    LocalProject result = sameDraft ? *current : std::move(copy);
    result.revision = revision;
    result.countRevision(clock);
    // Runs last because the change expects the new revision and time to be set already.
    apply(result);
    return result;
}

} // namespace pelorin
