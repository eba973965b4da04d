/*
 * Collects the system facts of a diagnostics report from small text files under a given root, plus
 * one kernel call for the architecture. The file readers share one path: readText loads and
 * repairs the text, field picks a line where the file has several, and orUnknown replaces an empty
 * result. Memory is the exception and falls back to 0, so no reader reports a failure to its
 * caller.
 */
#include "core/diagnostics/DiagnosticsEnvironment.h"

#include "core/base/Text.h"

#include <sys/utsname.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace pelorin {
namespace {

constexpr const char* unknown = "Unknown";
// Far more than any of the files read here holds; nothing larger is read.
constexpr std::size_t maximumRead = 1 << 20;

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text(maximumRead, '\0');
    // Files under /proc and /sys do not report a useful size, so a full buffer is requested.
    // Reaching the end early sets the stream's fail bit, which is expected; gcount tells how much
    // arrived.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    // Kernel and firmware strings are not guaranteed to be UTF-8; repair them.
    return Text::toUtf8(Text::toUtf16(text));
}

std::string orUnknown(const std::string& value) {
    return value.empty() ? unknown : value;
}

// The value after the first line "<key><separator>..." of a key-value file, trimmed.
std::optional<std::string> field(const std::string& text, std::string_view key, char separator) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(separator);
        // The line is split at its first separator, so a value may itself contain that character.
        if (at != std::string::npos && Text::trim(std::string_view(line).substr(0, at)) == key) {
            return Text::trim(std::string_view(line).substr(at + 1));
        }
    }
    return std::nullopt;
}

// An os-release value: shell-quoted in single or double quotes, or bare.
std::string unquoted(const std::string& value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
        value.back() != value.front()) {
        return value;
    }
    std::string result;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // Within double quotes a backslash gives way to the character after it: "a\$b" becomes
        // a$b. The bound keeps the closing quote from being taken as an escaped character, so "a\"
        // becomes a\.
        if (value.front() == '"' && value[i] == '\\' && i + 2 < value.size())
            ++i;
        result += value[i];
    }
    return result;
}

std::string readHardwareModel(const std::filesystem::path& root) {
    const auto text = readText(root / "sys/class/dmi/id/product_name");
    return orUnknown(text ? Text::trim(*text) : "");
}

std::string readProcessor(const std::filesystem::path& root) {
    const auto text = readText(root / "proc/cpuinfo");
    const auto name = text ? field(*text, "model name", ':') : std::nullopt;
    return orUnknown(name.value_or(""));
}

std::string readOperatingSystem(const std::filesystem::path& root) {
    auto text = readText(root / "etc/os-release");
    // The second file is tried when the first cannot be opened, not when it merely lacks
    // PRETTY_NAME.
    if (!text)
        text = readText(root / "usr/lib/os-release");
    const auto name = text ? field(*text, "PRETTY_NAME", '=') : std::nullopt;
    return orUnknown(name ? unquoted(*name) : "");
}

std::int64_t readMemoryGB(const std::filesystem::path& root) {
    const auto text = readText(root / "proc/meminfo");
    const auto total = text ? field(*text, "MemTotal", ':') : std::nullopt; // "16318412 kB"
    std::int64_t kibibytes = 0;
    // Parsing stops at the space before the unit. 16318412 kB divided by 1048576 gives 15; a
    // missing or malformed number leaves 0.
    if (total)
        std::from_chars(total->data(), total->data() + total->size(), kibibytes);
    return kibibytes / (1024 * 1024);
}

std::string readArchitecture() {
    utsname system = {};
    return uname(&system) == 0 ? orUnknown(system.machine) : unknown;
}

} // namespace

DiagnosticsEnvironment DiagnosticsEnvironment::current(std::string appVersion,
                                                       const std::filesystem::path& root) {
    return {std::move(appVersion), readOperatingSystem(root), readHardwareModel(root),
            readProcessor(root),   readMemoryGB(root),        readArchitecture()};
}

} // namespace pelorin
