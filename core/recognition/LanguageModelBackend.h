#pragma once

#include "core/json/Json.h"

#include <optional>
#include <string>

namespace pelorin {

class CancellationFlag;

// Whether the language model on this computer can take a request right now.
enum class LanguageModelAvailability {
    available,
    // The model runs but does not support the application's current language.
    languageUnsupported,
    // This computer cannot run the model at all.
    notEligible,
    // The model is being prepared (downloaded or loaded) and cannot answer yet.
    notReady,
    // There is no model to ask; the state of a computer that runs none.
    unavailable,
};

// The sentence every language-model feature shows for `availability`, or nothing when the model
// can be used. One place, so that every feature refuses with the same words.
std::optional<std::string> unavailableSentence(LanguageModelAvailability availability);

// One request to the language model: a new conversation with no tools, whose answer must be one
// JSON value of the shape `schema` describes.
struct LanguageModelRequest {
    // The fixed system text of the conversation.
    std::string instructions;
    // The user's turn, sent unchanged.
    std::string prompt;
    // The name of the answer's structure, and its JSON Schema, which guides generation.
    std::string schemaName;
    json::Value schema;
    // Greedy sampling (always the most likely token), so one input gives one answer.
    bool greedy = true;
    // The most tokens the answer may take.
    int maximumResponseTokens = 0;

    friend bool operator==(const LanguageModelRequest&, const LanguageModelRequest&) = default;
};

// The language model that runs on this computer. Nothing sent to it leaves the computer, and it
// keeps no conversation from one request to the next. Safe to call from any one thread at a time.
class LanguageModelBackend {
public:
    virtual ~LanguageModelBackend() = default;

    // Asks the model afresh on every call; nothing is cached, so a model started or stopped since
    // the last call is seen at once. Never throws: a model that cannot be asked is `unavailable`.
    virtual LanguageModelAvailability availability() = 0;

    // Sends one request and blocks the calling thread, which must not be the GUI thread, until the
    // answer arrives. Returns the answer parsed as JSON; it is untrusted, and the caller decodes it
    // strictly against the schema it sent. Throws CancellationError once `cancellation` is set
    // (the request is abandoned), and LocalError with a sentence for every other failure.
    virtual json::Value respond(const LanguageModelRequest& request,
                                const CancellationFlag& cancellation) = 0;
};

} // namespace pelorin
