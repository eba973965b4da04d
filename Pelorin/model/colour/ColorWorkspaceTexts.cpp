/*
 * Turns ratios, page numbers and issue counts into the short texts that the colour workspace's
 * panels show. The caption functions pass their ratios through `fixed`, so rounding and the
 * fallback for unprintable numbers are settled in one place.
 */
#include "Pelorin/model/colour/ColorWorkspaceTexts.h"

#include <array>
#include <charconv>

namespace pelorin::ColorWorkspaceTexts {

std::string fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    // `std::to_chars` ignores the locale and writes no terminating null, so the string is built
    // from the pointer pair. With two decimals, 2.866 becomes "2.87". A value too long for 64
    // characters, such as 1e70, gives "-".
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc{})
        return "-";
    return {buffer.data(), end};
}

std::string joined(const std::vector<std::int64_t>& numbers) {
    std::string text;
    for (std::int64_t number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

std::string draftCount(std::size_t edits) {
    return std::to_string(edits) + " in this draft";
}

std::string issueCaption(const ContrastIssue& issue) {
    return "Page " + std::to_string(issue.page) + " · " + fixed(issue.ratio, 2) + ":1, needs " +
           fixed(issue.required, 1) + ":1";
}

std::string graphicName(const GraphicIssue& issue) {
    std::string name = issue.kind == "widget" ? "Form field border" : "Graphic";
    // A single shape, or a count of zero, leaves the bare name; a count of 3 gives "Graphic, 3
    // shapes".
    if (issue.count >= 2)
        name += ", " + std::to_string(issue.count) + " shapes";
    return name;
}

std::string graphicCaption(const GraphicIssue& issue, bool dismissed) {
    return "Page " + std::to_string(issue.page) + " · " + fixed(issue.ratio, 2) +
           ":1, needs 3.0:1" + (dismissed ? " · Dismissed" : "");
}

} // namespace pelorin::ColorWorkspaceTexts
