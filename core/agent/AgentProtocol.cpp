/*
 * Derives the bridge's socket and lock names, turns JSON values into the text it sends, and
 * refuses tool calls that break a shared rule. Both encoders go through one strict serialiser, so
 * text that is not UTF-8 surfaces as json::JsonError. The revision, content and access checks
 * return nothing: they pass silently or throw AgentFailure with a code and a message. Nothing is
 * remembered between calls, so the caller supplies the current project and switches each time.
 */
#include "core/agent/AgentProtocol.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Bytes.h"
#include "core/base/Hashing.h"

#include <openssl/crypto.h>

#include <cmath>

namespace pelorin::AgentProtocol {

namespace {

constexpr std::size_t tokenBytes = 43;

std::string installationName(std::string_view executableRealPath) {
    // Socket and lock share this stem, so they pair up for one path, while a copy of the program
    // at another path gets its own pair.
    return "agent-" + sha256(byteView(executableRealPath)).substr(0, Transport::installationDigits);
}

// Serialising would write a number that is not finite as null.
void requireFinite(const json::Value& value) {
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        throw json::JsonError(std::string(), "a number that is not finite cannot be written");
    if (value.is_structured()) {
        for (const auto& member : value)
            requireFinite(member);
    }
}

std::string dumpStrict(const json::Value& value) {
    try {
        // Indent -1 keeps the text on one line, and false leaves characters beyond ASCII as UTF-8
        // instead of escaping them.
        return value.dump(-1, ' ', false, json::Value::error_handler_t::strict);
    } catch (const json::Value::exception& error) {
        throw json::JsonError(std::string(), error.what());
    }
}

// The revision the client expects, when it is a whole number that fits 64 unsigned bits.
std::optional<std::uint64_t> expectedRevision(const json::Value& arguments) {
    const auto found = arguments.find("expected_revision");
    if (found == arguments.end() || !found->is_number())
        return std::nullopt;
    // Unsigned is tested first because is_number_integer is also true for unsigned numbers, and
    // one above the signed 64-bit maximum would turn negative there.
    if (found->is_number_unsigned())
        return found->get<std::uint64_t>();
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        return value < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(value));
    }
    const double value = found->get<double>();
    // The bound is 2^64, as casting a double outside the range is undefined. The negated test also
    // catches NaN; 3.0 passes as 3, while 3.5 is refused.
    if (!(value >= 0 && value < 18446744073709551616.0) || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

} // namespace

namespace Transport {

std::string socketName(std::string_view executableRealPath) {
    return installationName(executableRealPath) + ".sock";
}

std::string lockName(std::string_view executableRealPath) {
    return installationName(executableRealPath) + ".lock";
}

} // namespace Transport

std::string encoded(const json::Value& value) {
    requireFinite(value);
    return dumpStrict(value);
}

std::string tomlString(std::string_view value) {
    const std::string literal = dumpStrict(json::Value(std::string(value)));
    std::string result;
    result.reserve(literal.size());
    for (const char c : literal) {
        // Bytes of a multi-byte UTF-8 character are all 0x80 or higher, so this test cannot hit
        // the middle of one.
        if (c == '\x7F')
            result += "\\u007F";
        else
            result += c;
    }
    return result;
}

bool matchesToken(std::string_view given, std::string_view stored) {
    // The comparison below reads tokenBytes from each side, so both lengths must be settled first.
    if (given.size() != tokenBytes || stored.size() != tokenBytes)
        return false;
    return CRYPTO_memcmp(given.data(), stored.data(), tokenBytes) == 0;
}

void checkRevision(const json::Value& arguments,
                   const std::optional<AgentProjectRevision>& project) {
    const std::string current = project ? project->id.text() : "none";
    const std::uint64_t revision = project ? project->revision : 0;
    const auto expectedProject = arguments.find("project_id");
    const bool sameProject = expectedProject != arguments.end() && expectedProject->is_string() &&
                             expectedProject->get_ref<const std::string&>() == current;
    // An empty optional differs from every number, so a missing or malformed revision is refused
    // even when no project is open and 0 is expected.
    if (!sameProject || expectedRevision(arguments) != revision) {
        throw AgentFailure(
            "stale_document",
            "The document changed. Read its current status and inspect the draft before retrying.");
    }
}

void requireContent(bool requested, bool allowed) {
    if (requested && !allowed) {
        throw AgentFailure("content_not_shared",
                           "Document content sharing is off. The user can enable it in Agent "
                           "controls. Do not try another tool to bypass this choice.");
    }
}

void requireAccess(bool enabled, bool busy, bool needsIdle) {
    if (!enabled)
        throw AgentFailure("control_paused", "The user must enable Agent controls in Pelorin.");
    if (busy && needsIdle) {
        throw AgentFailure("busy",
                           "A document operation is running. Check its job or cancel it first.");
    }
}

} // namespace pelorin::AgentProtocol
