#include "validator/CodeSpace.h"

#include "validator/PdfObjects.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace pelorin::validator {

namespace {

using Ranges = std::vector<CMapFile::CodespaceRange>;

// CMaps building on CMaps are followed this deep; a cycle ends there.
constexpr int maximumBaseDepth = 4;

Ranges oneByte() {
    return {{std::string(1, '\x00'), std::string(1, '\xFF')}};
}

Ranges twoBytes() {
    return {{std::string(2, '\x00'), std::string(2, '\xFF')}};
}

// The codespace ranges of a CMap, given by name or as a stream, with those of the CMap it builds
// on (/UseCMap, or usecmap in its program); nothing when one of them is a predefined CMap other
// than Identity-H and Identity-V, or the CMap has no ranges.
std::optional<Ranges> rangesOf(QPDFObjectHandle cmap, int depth) {
    if (std::optional<std::string> name = PdfObjects::name(cmap)) {
        return *name == "Identity-H" || *name == "Identity-V" ? std::optional(twoBytes())
                                                              : std::nullopt;
    }
    std::optional<std::string> data = PdfObjects::streamData(cmap);
    if (!data || depth >= maximumBaseDepth) {
        return std::nullopt;
    }
    const CMapFile file(*data);
    Ranges ranges = file.codespaceRanges();
    QPDFObjectHandle base = PdfObjects::get(cmap, "/UseCMap");
    if (base.isNull() && file.baseCMap()) {
        base = QPDFObjectHandle::newName("/" + *file.baseCMap());
    }
    if (!base.isNull()) {
        std::optional<Ranges> inherited = rangesOf(base, depth + 1);
        if (!inherited) {
            return std::nullopt;
        }
        ranges.insert(ranges.end(), inherited->begin(), inherited->end());
    }
    return ranges.empty() ? std::nullopt : std::optional(std::move(ranges));
}

bool matches(const CMapFile::CodespaceRange& range, std::string_view code) {
    if (range.low.size() != code.size()) {
        return false;
    }
    for (std::size_t index = 0; index < code.size(); ++index) {
        const auto byte = static_cast<unsigned char>(code[index]);
        if (byte < static_cast<unsigned char>(range.low[index]) ||
            byte > static_cast<unsigned char>(range.high[index])) {
            return false;
        }
    }
    return true;
}

std::uint32_t valueOf(std::string_view code) {
    std::uint32_t value = 0;
    for (char byte : code) {
        value = (value << 8) | static_cast<unsigned char>(byte);
    }
    return value;
}

// The length of the code that bytes matching no range are read as (ISO 32000-1, 9.7.6.3): that
// of the shortest range whose first byte they start with, else that of the shortest range.
std::size_t unmatchedLength(const Ranges& ranges, unsigned char first) {
    std::size_t started = 0;
    std::size_t shortest = 0;
    for (const CMapFile::CodespaceRange& range : ranges) {
        const std::size_t size = range.low.size();
        shortest = shortest == 0 ? size : std::min(shortest, size);
        if (first >= static_cast<unsigned char>(range.low[0]) &&
            first <= static_cast<unsigned char>(range.high[0])) {
            started = started == 0 ? size : std::min(started, size);
        }
    }
    return std::max<std::size_t>(started != 0 ? started : shortest, 1);
}

} // namespace

CodeSpace::CodeSpace(std::vector<CMapFile::CodespaceRange> ranges, bool known)
    : ranges_(std::move(ranges)), known_(known) {}

CodeSpace CodeSpace::of(QPDFObjectHandle font) {
    if (PdfObjects::nameAt(font, "/Subtype") != "Type0") {
        return CodeSpace(oneByte());
    }
    std::optional<Ranges> ranges = rangesOf(PdfObjects::get(font, "/Encoding"), 0);
    return ranges ? CodeSpace(std::move(*ranges)) : CodeSpace(twoBytes(), false);
}

std::vector<CodeSpace::Code> CodeSpace::codes(std::string_view bytes) const {
    constexpr std::size_t longest = 4;
    std::vector<Code> codes;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        std::size_t length = 0;
        for (std::size_t size = 1; size <= std::min(longest, rest.size()) && length == 0; ++size) {
            const std::string_view code = rest.substr(0, size);
            if (std::any_of(ranges_.begin(), ranges_.end(),
                            [&](const auto& range) { return matches(range, code); })) {
                length = size;
            }
        }
        const bool matched = length > 0;
        if (!matched) {
            length = std::min(unmatchedLength(ranges_, static_cast<unsigned char>(rest[0])),
                              rest.size());
        }
        codes.push_back({valueOf(rest.substr(0, length)), matched});
        at += length;
    }
    return codes;
}

} // namespace pelorin::validator
