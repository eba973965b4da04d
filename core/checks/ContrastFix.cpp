#include "core/checks/Contrast.h"
#include "core/checks/ContrastAudit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace pelorin {

namespace {

// A fill instruction that may draw a finding's text, with its colour read once: a page of
// thousands of instructions is weighed against every finding on it.
struct FillCandidate {
    const PDFColorInstruction* instruction;
    std::optional<std::uint32_t> color;
};

// Sum of the channel differences (0 to 765).
int channelDistance(std::uint32_t first, std::uint32_t second) {
    int sum = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        sum += std::abs(static_cast<int>((first >> shift) & 0xFF) -
                        static_cast<int>((second >> shift) & 0xFF));
    }
    return sum;
}

// The candidate whose colour is the nearest to the rendered text colour, the first of equals;
// none when no colour can be read.
const FillCandidate* nearestTo(const std::optional<std::uint32_t>& foreground,
                               const std::vector<const FillCandidate*>& candidates, int& best) {
    const FillCandidate* nearest = nullptr;
    if (!foreground) {
        return nearest;
    }
    for (const auto* candidate : candidates) {
        if (!candidate->color) {
            continue;
        }
        const int d = channelDistance(*candidate->color, *foreground);
        if (!nearest || d < best) {
            nearest = candidate;
            best = d;
        }
    }
    return nearest;
}

// The candidates whose colour is one the page content fills the line's text with.
std::vector<const FillCandidate*>
drawingTheLine(const ContrastIssue& issue, const std::vector<const FillCandidate*>& candidates) {
    std::vector<std::optional<std::uint32_t>> fills;
    fills.reserve(issue.fills.size());
    for (const std::string& fill : issue.fills) {
        fills.push_back(Contrast::sevenCharacterColor(fill));
    }
    std::vector<const FillCandidate*> drawing;
    for (const auto* candidate : candidates) {
        if (candidate->color && std::ranges::find(fills, candidate->color) != fills.end()) {
            drawing.push_back(candidate);
        }
    }
    return drawing;
}

// The fill instructions of each page that holds a finding, in instruction order: looked up once
// for all findings, so that each finding weighs only the instructions of its own page.
using PageFills = std::map<std::int64_t, std::vector<FillCandidate>>;

PageFills pageFills(const std::vector<ContrastIssue>& issues,
                    const std::vector<PDFColorInstruction>& colors) {
    PageFills fills;
    for (const auto& issue : issues) {
        fills.try_emplace(issue.page);
    }
    for (const auto& color : colors) {
        if (color.usage != "Fill") {
            continue;
        }
        std::optional<std::optional<std::uint32_t>> read;
        for (const auto page : color.pages) {
            const auto found = fills.find(page);
            // A page named twice by one instruction still makes it one candidate.
            if (found != fills.end() &&
                (found->second.empty() || found->second.back().instruction != &color)) {
                if (!read) {
                    read = Contrast::sevenCharacterColor(color.color);
                }
                found->second.push_back({&color, *read});
            }
        }
    }
    return fills;
}

// Of the fill instructions on the finding's page (`candidates`; only those that paint text, when
// some are known to), those that draw the line: those with the colour the content fills its
// text with, and of several such colours the one nearest to the rendered text colour, however
// far rendering moved it (thin strokes blend into the background). A line drawn with none of
// them takes the instructions whose colour is the nearest to the rendered one, within a
// distance of 60.
std::vector<const PDFColorInstruction*> targets(const ContrastIssue& issue,
                                                const std::vector<FillCandidate>& onPage) {
    std::vector<const FillCandidate*> candidates;
    candidates.reserve(onPage.size());
    const bool someDrawText = std::ranges::any_of(
        onPage, [](const FillCandidate& c) { return c.instruction->drawsText.value_or(false); });
    for (const FillCandidate& candidate : onPage) {
        if (!someDrawText || candidate.instruction->drawsText.value_or(false)) {
            candidates.push_back(&candidate);
        }
    }
    const std::optional<std::uint32_t> foreground = Contrast::sevenCharacterColor(issue.foreground);
    int best = 0;
    const FillCandidate* nearest = nearestTo(foreground, drawingTheLine(issue, candidates), best);
    if (!nearest) {
        nearest = nearestTo(foreground, candidates, best);
        if (!nearest || best > 60) {
            return {};
        }
    }
    std::vector<const PDFColorInstruction*> chosen;
    for (const auto* candidate : candidates) {
        if (candidate->instruction->color == nearest->instruction->color) {
            chosen.push_back(candidate->instruction);
        }
    }
    return chosen;
}

std::optional<ColorEdit> edit(const PDFColorInstruction& instruction, const std::string& background,
                              double target) {
    const auto suggested = Contrast::suggestion(instruction.color, background, target);
    if (!suggested || *suggested == instruction.color) {
        return std::nullopt;
    }
    return ColorEdit{instruction.id, *suggested};
}

} // namespace

std::vector<ColorEdit> ContrastAudit::fix(const std::vector<ContrastIssue>& issues,
                                          const std::vector<PDFColorInstruction>& colors) {
    struct Held {
        const ContrastIssue* issue;
        const PDFColorInstruction* instruction;
    };
    std::map<std::string, Held> held;
    const PageFills fills = pageFills(issues, colors);
    for (const auto& issue : issues) {
        for (const auto* target : targets(issue, fills.at(issue.page))) {
            const auto [slot, added] = held.try_emplace(target->id, Held{&issue, target});
            const auto* current = slot->second.issue;
            if (!added && (issue.required > current->required ||
                           (issue.required == current->required && issue.ratio < current->ratio))) {
                slot->second = {&issue, target};
            }
        }
    }
    std::vector<ColorEdit> edits;
    for (const auto& [id, entry] : held) {
        if (auto made = edit(*entry.instruction, entry.issue->background, entry.issue->required)) {
            edits.push_back(std::move(*made));
        }
    }
    return edits;
}

std::vector<ColorEdit> ContrastAudit::fix(const GraphicIssue& issue,
                                          const std::vector<PDFColorInstruction>& colors) {
    std::vector<ColorEdit> edits;
    for (const auto& color : colors) {
        if (std::ranges::find(issue.colorIDs, color.id) != issue.colorIDs.end()) {
            if (auto made = edit(color, issue.adjacent, GraphicIssue::required)) {
                edits.push_back(std::move(*made));
            }
        }
    }
    return edits;
}

} // namespace pelorin
