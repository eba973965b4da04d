#include "engine/ops/ParagraphBreaks.h"

#include "engine/ops/BlockGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ranges>
#include <string_view>

namespace pelorin::engine {

namespace {

constexpr double spareEms = 1;       // ems a line ends short by beyond the next word's width
constexpr double touchingEms = 0.05; // ems between runs that draw one word

bool boxed(const PDFContentItem* run) {
    return run->bounds && run->bounds->size() == 4;
}

double leftOf(const std::vector<const PDFContentItem*>& runs) {
    return std::ranges::min(
        runs | std::views::transform([](const auto* run) { return BlockGeometry::left(*run); }));
}

double rightOf(const std::vector<const PDFContentItem*>& runs) {
    return std::ranges::max(
        runs | std::views::transform([](const auto* run) { return BlockGeometry::right(*run); }));
}

// The width of a line's first word: from its first run that shows more than white space, through
// the runs that touch the one before, to the first space; a run's part is taken in proportion to
// its text.
double firstWord(const std::vector<const PDFContentItem*>& line, double em) {
    std::optional<double> start;
    double end = 0;
    for (const auto* run : line) {
        const std::string_view text = run->text;
        const auto lead = text.find_first_not_of(" \t");
        if (lead == std::string_view::npos) {
            if (start) {
                break;
            }
            continue;
        }
        if (start && BlockGeometry::left(*run) - end > touchingEms * em) {
            break;
        }
        start = start.value_or(BlockGeometry::left(*run));
        if (const auto space = text.find_first_of(" \t", lead); space != std::string_view::npos) {
            const auto share = static_cast<double>(space) / static_cast<double>(text.size());
            return BlockGeometry::left(*run) +
                   (BlockGeometry::right(*run) - BlockGeometry::left(*run)) * share - *start;
        }
        end = BlockGeometry::right(*run);
    }
    return start ? end - *start : 0;
}

// A line of a listing: all its text set in its fixed-pitch face.
bool listed(const std::vector<const PDFContentItem*>& line,
            const std::set<std::string>& fixedPitch) {
    return std::ranges::all_of(line, [&](const auto* run) {
        return fixedPitch.contains(run->id) ||
               run->text.find_first_not_of(" \t") == std::string::npos;
    });
}

} // namespace

std::vector<std::vector<const PDFContentItem*>>
ParagraphBreaks::split(const std::vector<const PDFContentItem*>& runs,
                       const std::set<std::string>& fixedPitch) {
    const auto lines = BlockGeometry::lines(runs);
    if (lines.size() < 2 || !std::ranges::all_of(runs, boxed)) {
        return {runs};
    }
    const auto left = leftOf(runs);
    const auto right = rightOf(runs);
    std::vector<std::vector<const PDFContentItem*>> paragraphs{lines.front()};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& before = lines[i - 1];
        const auto& line = lines[i];
        const double em =
            std::max(BlockGeometry::size(*before.back()), BlockGeometry::size(*line.front()));
        const double inset = leftOf(before) - left;
        const double slack = right - rightOf(before);
        const bool centred = inset > em && std::abs(inset - slack) < em;
        if ((listed(before, fixedPitch) && listed(line, fixedPitch)) ||
            (em > 0 && !centred && slack - firstWord(line, em) >= spareEms * em)) {
            paragraphs.emplace_back();
        }
        paragraphs.back().insert(paragraphs.back().end(), line.begin(), line.end());
    }
    return paragraphs;
}

} // namespace pelorin::engine
