#pragma once

#include "core/json/Json.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelorin::engine {

// The result of an operation as text the operation wrote itself, in pieces, in order (the
// compact encoding, as ReplyText writes it): for a result so large that building it as a value
// first would cost more than writing its text.
struct WrittenResult {
    std::vector<std::string> pieces;
};
using OperationResult = std::variant<json::OrderedValue, WrittenResult>;

// One operation of the engine: reads its files from the job folder (the working directory) and the
// request's own keys, and returns its result. A failure the person should read is a LocalError
// whose sentence names no path, file name, hash or document text.
using Operation =
    std::function<OperationResult(const json::Value& request, const std::filesystem::path& folder)>;
using Operations = std::map<std::string, Operation, std::less<>>;

// The largest request read from standard input.
inline constexpr std::size_t maximumRequestBytes = 16 * 1024 * 1024;

// Answers one request (the bytes read from standard input) with the reply envelope
// {"ok": true, "result": …} or {"ok": false, "error": sentence}. Never throws.
std::string answer(std::string_view request, const Operations& operations,
                   const std::filesystem::path& folder);

// The same envelope in pieces, in order (encodeReplyPieces), for a caller that writes it out
// piece by piece.
std::vector<std::string> answerPieces(std::string_view request, const Operations& operations,
                                      const std::filesystem::path& folder);

} // namespace pelorin::engine
