#include "core/checks/HeadingOutline.h"

#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/checks/TextUnits.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

std::string comparisonForm(std::string_view text) {
    return TextUnits::filtered(Text::lowercased(text), [](char32_t c) {
        return TextUnits::isLetter(c) || TextUnits::isNumber(c);
    });
}

std::vector<std::string> piecesAtSpaces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) {
            pieces.emplace_back(text.substr(start, space - start));
        }
        start = space + 1;
    }
    return pieces;
}

} // namespace

std::string HeadingOutline::clean(std::string_view text) {
    return Text::collapse(text);
}

std::string HeadingOutline::readable(std::string_view text, const std::vector<std::string>& lines) {
    const std::string wanted = comparisonForm(text);
    for (const auto& line : lines) {
        if (comparisonForm(line) == wanted) {
            return clean(line);
        }
    }
    const auto pieces = piecesAtSpaces(text);
    const auto single = std::ranges::count_if(
        pieces, [](const std::string& piece) { return Text::graphemeCount(piece) == 1; });
    if (pieces.size() >= 4 && single * 10 >= static_cast<std::ptrdiff_t>(pieces.size()) * 7) {
        std::string joined;
        for (const auto& piece : pieces) {
            joined += piece;
        }
        return joined;
    }
    return std::string(text);
}

std::vector<OutlineEntry> HeadingOutline::approved(const HeadingOutlineProposal& proposal,
                                                   const std::set<std::string>& selected) {
    std::vector<std::pair<std::int64_t, std::string>> open; // (level, entry id)
    std::vector<OutlineEntry> entries;
    for (const auto& heading : proposal.headings) {
        if (!selected.contains(heading.id)) {
            continue;
        }
        while (!open.empty() && open.back().first >= heading.level) {
            open.pop_back();
        }
        OutlineEntry entry{Uuid::random().text(),
                           open.empty() ? std::nullopt : std::optional(open.back().second),
                           heading.title, heading.page};
        open.emplace_back(heading.level, entry.id);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace pelorin
