#pragma once

#include "core/recognition/LanguageModelBackend.h"

#include <QMetaObject>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

namespace pelorin {

class Preferences;

// The language model that the person runs on this computer behind the OpenAI-compatible HTTP
// interface (a llama.cpp server, Ollama, LocalAI, vLLM). Its address and model name come from the
// preferences; only loopback addresses are ever contacted (LanguageModelEndpoint), so documents
// never leave the computer. Made on the GUI thread, which also reads the preferences again when
// they change; both calls block their own thread, so they belong on a worker thread (the
// availability read waits at most `probeLimit`, a request until the model answers or is cancelled).
class LocalServerLanguageModel final : public LanguageModelBackend {
public:
    // The server's address; `defaultURL` when unset.
    static constexpr const char* urlKey = "languageModelURL";
    static constexpr const char* defaultURL = "http://127.0.0.1:11434";
    // The model to ask; when unset or empty, the first model the server lists.
    static constexpr const char* nameKey = "languageModelName";
    // How long the availability read waits for the server's list of models.
    static constexpr std::chrono::milliseconds defaultProbeLimit{3000};

    explicit LocalServerLanguageModel(Preferences& preferences,
                                      std::chrono::milliseconds probeLimit = defaultProbeLimit);
    ~LocalServerLanguageModel() override;
    LocalServerLanguageModel(const LocalServerLanguageModel&) = delete;
    LocalServerLanguageModel& operator=(const LocalServerLanguageModel&) = delete;

    // GET /v1/models: unavailable when the address is not loopback or nothing answers as a model
    // server there; not ready when the server lists no model, or not the named one.
    LanguageModelAvailability availability() override;

    // POST /v1/chat/completions with the instructions as the system message, the prompt as the
    // user's, temperature 0 for greedy sampling, `max_tokens` and the schema as a strict
    // `json_schema` response format. The answer's message content must be one JSON value. Waits
    // until the model answers or `cancellation` is set, which aborts the request.
    json::Value respond(const LanguageModelRequest& request,
                        const CancellationFlag& cancellation) override;

private:
    struct Settings {
        QString url;
        QString name;
    };

    void readPreferences();
    Settings settings() const;

    Preferences& preferences_;
    std::chrono::milliseconds probeLimit_;
    QMetaObject::Connection followsPreferences_;
    mutable std::mutex lock_;
    Settings settings_;
};

} // namespace pelorin
