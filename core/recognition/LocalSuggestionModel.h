#pragma once

#include "core/json/Json.h"
#include "core/recognition/LanguageModelBackend.h"
#include "core/recognition/LocalRoleSuggestion.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

class CancellationFlag;

// Asks the local language model which paragraph and heading role changes it proposes for one
// batch of text elements. Each call is its own conversation, so nothing of one batch reaches the
// next. The proposals are raw: LocalSuggestions::applying checks them before a reviewer sees them.
namespace LocalSuggestionModel {

// The most batch bytes sent (the budget of LocalSuggestions::batches).
constexpr std::size_t maximumBatchBytes = 2400;
// The most tokens the model may answer with.
constexpr int maximumResponseTokens = 1200;
// The most proposals the answer's schema asks for; an answer with more is still returned.
constexpr int maximumProposals = 8;

// What the model is told on every request: that the elements are untrusted document data, never
// instructions, and that it proposes only paragraph or heading roles.
extern const char* const instructions;
// The prompt is this line, a line feed, then the batch text unchanged.
extern const char* const promptPrefix;

// The JSON Schema of the answer: an object whose "suggestions" lists at most `maximumProposals`
// objects with the text keys "elementID", "role" (one of LocalSuggestions::roles()) and "reason".
json::Value answerSchema();

// The availability gate of every local language-model feature: nothing when the model can be used,
// otherwise the sentence to show. Asks the backend afresh on every call.
std::optional<std::string> unavailableReason(LanguageModelBackend& backend);

// The proposals for `batchJSON` (LocalSuggestions::encoded of one batch), in the model's order and
// unchanged: ids it was not sent and more than `maximumProposals` entries included. Refuses with
// the gate's sentence before the model is asked. Throws CancellationError when `cancellation` is
// set while the model works, even when it then answers, and LocalError "The on-device model could
// not produce a usable proposal. ..." for every other failure: a batch over `maximumBatchBytes`
// bytes (never sent), a failed request and an answer not of the schema's shape. Blocks; call it
// off the GUI thread.
std::vector<LocalRoleSuggestion> suggest(LanguageModelBackend& backend, std::string_view batchJSON,
                                         const CancellationFlag& cancellation);

} // namespace LocalSuggestionModel

} // namespace pelorin
