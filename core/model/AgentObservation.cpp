#include "core/model/AgentObservation.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/evidence/ReviewCatalog.h"
#include "core/model/AgentActivity.h"

#include <cstddef>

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

AgentObservation AgentObservation::create(std::string_view client, std::string criterionID,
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

AgentObservation AgentObservation::fromJson(const json::ObjectReader& reader) {
    return {reader.required<Uuid>("id"),
            reader.required<Date>("date"),
            reader.required<std::string>("client"),
            reader.required<std::string>("criterionID"),
            reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("notes")};
}

json::OrderedValue AgentObservation::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("date", date)
        .add("client", client)
        .add("criterionID", criterionID)
        .add("outputSHA256", outputSHA256)
        .add("notes", notes)
        .take();
}

bool operator==(const AgentObservation& a, const AgentObservation& b) {
    return a.id == b.id && a.date == b.date && TextEquality::equal(a.client, b.client) &&
           a.criterionID == b.criterionID && a.outputSHA256 == b.outputSHA256 &&
           TextEquality::equal(a.notes, b.notes);
}

} // namespace pelorin
