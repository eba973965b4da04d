#include "core/checks/Contrast.h"
#include "core/checks/ContrastAudit.h"

#include <algorithm>
#include <cstdlib>

namespace pelorin {

namespace {

// Sum of the channel differences (0 to 765); nothing when either colour cannot be read.
std::optional<int> distance(const std::string& a, const std::string& b) {
    const auto first = Contrast::sevenCharacterColor(a);
    const auto second = Contrast::sevenCharacterColor(b);
    if (!first || !second) {
        return std::nullopt;
    }
    int sum = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        sum += std::abs(static_cast<int>((*first >> shift) & 0xFF) -
                        static_cast<int>((*second >> shift) & 0xFF));
    }
    return sum;
}

// The candidate whose colour is the nearest to the rendered text colour; none when no colour
// can be read.
const PDFColorInstruction* nearestTo(const std::string& foreground,
                                     const std::vector<const PDFColorInstruction*>& candidates,
                                     int& best) {
    const PDFColorInstruction* nearest = nullptr;
    for (const auto* candidate : candidates) {
        const auto d = distance(candidate->color, foreground);
        if (d && (!nearest || *d < best)) {
            nearest = candidate;
            best = *d;
        }
    }
    return nearest;
}

// The candidates whose colour is one the page content fills the line's text with.
std::vector<const PDFColorInstruction*>
drawingTheLine(const ContrastIssue& issue,
               const std::vector<const PDFColorInstruction*>& candidates) {
    std::vector<const PDFColorInstruction*> drawing;
    for (const auto* candidate : candidates) {
        const auto color = Contrast::sevenCharacterColor(candidate->color);
        if (color && std::ranges::any_of(issue.fills, [&](const std::string& fill) {
                return Contrast::sevenCharacterColor(fill) == color;
            })) {
            drawing.push_back(candidate);
        }
    }
    return drawing;
}

// The fill instructions on the finding's page (only those that paint text, when some are known
// to) that draw the line: those with the colour the content fills its text with, and of several
// such colours the one nearest to the rendered text colour, however far rendering moved it (thin
// strokes blend into the background). A line drawn with none of them takes the instructions
// whose colour is the nearest to the rendered one, within a distance of 60.
std::vector<const PDFColorInstruction*> targets(const ContrastIssue& issue,
                                                const std::vector<PDFColorInstruction>& colors) {
    std::vector<const PDFColorInstruction*> candidates;
    for (const auto& color : colors) {
        if (color.usage == "Fill" &&
            std::ranges::find(color.pages, issue.page) != color.pages.end()) {
            candidates.push_back(&color);
        }
    }
    if (std::ranges::any_of(candidates, [](auto* c) { return c->drawsText.value_or(false); })) {
        std::erase_if(candidates, [](auto* c) { return !c->drawsText.value_or(false); });
    }
    int best = 0;
    const PDFColorInstruction* nearest =
        nearestTo(issue.foreground, drawingTheLine(issue, candidates), best);
    if (!nearest) {
        nearest = nearestTo(issue.foreground, candidates, best);
        if (!nearest || best > 60) {
            return {};
        }
    }
    std::erase_if(candidates, [&](auto* c) { return c->color != nearest->color; });
    return candidates;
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
    for (const auto& issue : issues) {
        for (const auto* target : targets(issue, colors)) {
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
