#include "core/agent/AgentObservations.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/evidence/ReviewCatalog.h"
#include "core/model/AgentActivity.h"

#include <cstddef>
#include <utility>

namespace pelorin {
namespace {

constexpr std::size_t minimumNotes = 10;
constexpr std::size_t maximumNotes = 4000;
constexpr std::size_t hashLength = 64;

bool acceptable(std::string_view criterionID, std::string_view outputSHA256,
                std::string_view notes) {
    const std::size_t noteLength = Text::graphemeCount(notes);
    return ReviewCatalog::find(criterionID) != nullptr && noteLength >= minimumNotes &&
           noteLength <= maximumNotes && Text::graphemeCount(outputSHA256) == hashLength;
}

} // namespace

AgentObservation AgentObservations::create(std::string_view client, std::string criterionID,
                                           std::string outputSHA256, std::string notes,
                                           const Clock& clock) {
    if (!acceptable(criterionID, outputSHA256, notes)) {
        throw AgentFailure("invalid_observation",
                           "Use a known review criterion and 10–4,000 characters of evidence.");
    }
    return {Uuid::random(),
            clock.now(),
            Text::graphemePrefix(client, AgentActivity::clientLimit),
            std::move(criterionID),
            std::move(outputSHA256),
            std::move(notes)};
}

} // namespace pelorin
