#pragma once

// The shared vocabulary of the agent bridge: its constants, the transport between the MCP helper
// and the application, the checks several tools share and the encoders of everything the bridge
// sends.

#include "core/base/Uuid.h"
#include "core/json/Json.h"
#include "core/json/JsonText.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// What the revision check knows of the open project.
struct AgentProjectRevision {
    Uuid id;
    std::uint64_t revision = 0;
};

namespace AgentProtocol {

// The largest request the application accepts and the largest message line the dispatcher reads.
inline constexpr std::size_t maximumMessageBytes = 1'048'576;

// The Model Context Protocol revision served with per-request metadata.
inline constexpr std::string_view version = "2026-07-28";
// The revision answered to a legacy initialisation that asks for one not in `legacyVersions`.
inline constexpr std::string_view legacyVersion = "2025-11-25";
inline constexpr std::array<std::string_view, 3> legacyVersions{"2025-11-25", "2025-06-18",
                                                                "2024-11-05"};
// `version` followed by `legacyVersions`.
inline constexpr std::array<std::string_view, 4> supportedVersions{
    version, legacyVersions[0], legacyVersions[1], legacyVersions[2]};

// The transport between the helper and the application: a Unix domain socket in a private folder
// of the user's runtime directory, one request per connection, each frame a big-endian length
// followed by that many bytes of UTF-8 JSON.
namespace Transport {
// The folder under $XDG_RUNTIME_DIR, created 0700.
inline constexpr std::string_view folderName = "pelorin";
// How many hexadecimal digits of the SHA-256 of the executable's real path name an installation.
inline constexpr std::size_t installationDigits = 16;
inline constexpr std::size_t lengthHeaderBytes = 4;
// A longer request is answered "connection_denied" without reading its body.
inline constexpr std::size_t maximumRequestBytes = maximumMessageBytes;
// The helper refuses a longer reply.
inline constexpr std::size_t maximumReplyBytes = 5'242'880;
// One deadline covers connecting, writing the request and reading the reply.
inline constexpr std::chrono::seconds deadline{15};

// "agent-<16 hex digits>.sock" and ".lock" for the installation whose executable has this real
// path; the lock decides which running copy of that installation serves agents.
std::string socketName(std::string_view executableRealPath);
std::string lockName(std::string_view executableRealPath);
} // namespace Transport

// A record as a JSON tree to place inside a tool reply, written as an evidence report is (dates as
// ISO 8601 text in UTC). The tree's keys are sorted; text that is not UTF-8 and numbers that are
// not finite are refused when the reply is encoded.
template <class T> json::Value object(const T& record) {
    const json::ReportDates dates;
    return json::Value(json::write(record));
}

// Compact JSON with keys sorted by their bytes at every level and slashes unescaped: every text
// the bridge sends. Throws json::JsonError for a number that is not finite or text that is not
// UTF-8.
std::string encoded(const json::Value& value);

// The value as a TOML basic string between double quotes. Quote and backslash are escaped, line
// feed, carriage return, tab, backspace and form feed take their short escapes, other control
// characters and DEL (which TOML forbids raw) become \uXXXX, and everything else, the slash
// included, is written unchanged. Throws json::JsonError for text that is not UTF-8.
std::string tomlString(std::string_view value);

// The connection token check: true only when both are exactly 43 bytes and equal. The comparison
// takes the same time wherever the first difference lies.
bool matchesToken(std::string_view given, std::string_view stored);

// The optimistic-concurrency check of every changing tool: "project_id" must be the open
// project's identifier in upper case ("none" with no project open) and "expected_revision" its
// revision (0 with no project open). Throws AgentFailure "stale_document" otherwise.
void checkRevision(const json::Value& arguments,
                   const std::optional<AgentProjectRevision>& project);

// Throws AgentFailure "content_not_shared" when content is requested but sharing is off.
void requireContent(bool requested, bool allowed);

// Throws AgentFailure "control_paused" when agent control is off, then "busy" when a document
// operation runs and the tool needs an idle document.
void requireAccess(bool enabled, bool busy, bool needsIdle);

} // namespace AgentProtocol
} // namespace pelorin
