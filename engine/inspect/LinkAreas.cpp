#include "engine/inspect/LinkAreas.h"

#include "core/base/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pelorin::engine {

namespace {

constexpr double linkEndSlack = 1; // points the text's end may reach past a link
// What a leader is drawn with: dots, middle dots, ellipses, rules and the spaces between them.
constexpr std::array<std::string_view, 5> leaderMarks = {".", "\u00B7", "\u2026", "_", " "};

// Text that is a leader and then a word or number: ". . . . 12", "____ xii".
bool leaderThenWord(std::string_view text) {
    const auto trimmed = Text::trim(text);
    std::string_view rest = trimmed;
    while (!rest.empty() && std::isalnum(static_cast<unsigned char>(rest.back())) != 0) {
        rest.remove_suffix(1);
    }
    if (rest.size() == trimmed.size() || Text::trim(rest).empty()) {
        return false;
    }
    while (!rest.empty()) {
        const auto mark = std::ranges::find_if(
            leaderMarks, [&](std::string_view candidate) { return rest.starts_with(candidate); });
        if (mark == leaderMarks.end()) {
            return false;
        }
        rest.remove_prefix(mark->size());
    }
    return true;
}

} // namespace

std::optional<std::size_t> LinkAreas::under(const PageRect& box, std::string_view text,
                                            const std::vector<PageRect>& links) {
    const double middle = (box.y0 + box.y1) / 2;
    const double width = box.x1 - box.x0;
    std::optional<std::size_t> best;
    double most = 0;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto& link = links[i];
        if (middle < link.y0 || middle > link.y1) {
            continue;
        }
        const double covered = std::min(box.x1, link.x1) - std::max(box.x0, link.x0);
        if (covered > most && 2 * covered >= width) {
            best = i;
            most = covered;
        }
    }
    if (best) {
        return best;
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto& link = links[i];
        if (middle >= link.y0 && middle <= link.y1 && link.x0 >= box.x0 && box.x1 >= link.x0 &&
            box.x1 <= link.x1 + linkEndSlack && leaderThenWord(text)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace pelorin::engine
