#pragma once

#include "core/base/Bytes.h"
#include "core/base/LocalError.h"
#include "core/json/Json.h"
#include "core/json/JsonText.h"

#include <optional>
#include <string>

namespace pelorin {

// The PDF engine's reply envelope {"ok": Boolean, "result": Result, "error": text}, as the engine
// writes it to its standard output. Other keys are ignored.
template <class Result> struct EngineResponse {
    bool ok = false;
    std::optional<Result> result;
    std::optional<std::string> error;

    static constexpr const char* defaultError = "The local PDF operation could not finish.";

    // Reads "ok", "result" and "error" in that order; the first failure (a missing or non-Boolean
    // "ok", a result that is not a Result) ends reading with its json::JsonError.
    static EngineResponse fromJson(const json::ObjectReader& reader) {
        EngineResponse response;
        response.ok = reader.required<bool>("ok");
        response.result = reader.optional<Result>("result");
        response.error = reader.optional<std::string>("error");
        return response;
    }

    // Parses the engine's output as untrusted JSON (depth-limited) and reads the envelope.
    static EngineResponse decode(ByteView output) {
        const json::Value document = json::parse(textView(output));
        return fromJson(json::ObjectReader(document, json::Path()));
    }

    // The result of a successful reply; otherwise LocalError with the engine's own sentence, or
    // `defaultError` when it gave none (also for "ok" true without a result).
    Result take() && {
        if (ok && result)
            return std::move(*result);
        throw LocalError(error.value_or(defaultError));
    }
};

} // namespace pelorin
