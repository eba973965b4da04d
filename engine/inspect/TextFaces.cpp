#include "engine/inspect/TextFaces.h"

#include "engine/inspect/ContentIds.h"
#include "engine/inspect/FontFacts.h"
#include "engine/inspect/UnlessDamaged.h"

#include <algorithm>

namespace pelorin::engine {

std::size_t TextFaces::faceOf(const PageContent& content, const TextRun& run,
                              std::size_t characters) {
    const bool hasFont = run.font >= 0 && static_cast<std::size_t>(run.font) < content.fonts.size();
    const ContentFont none;
    const auto& font = hasFont ? content.fonts[static_cast<std::size_t>(run.font)] : none;
    auto [found, added] = index_.try_emplace(
        hasFont ? ContentIds::font(font.ref, run.op, font.resourceName) : std::string(),
        evidence_.size());
    if (added) {
        FontWeight::Evidence evidence{font.name, std::nullopt, false, std::nullopt};
        if (hasFont && pdf_ != nullptr) {
            const auto facts = unlessDamaged([&] {
                return readFontFacts(findFontDictionary(*pdf_, content.pageIndex, font, run.op));
            });
            if (facts && *facts) {
                const auto& read = **facts;
                evidence = {read.name.empty() ? font.name : read.name, read.fontWeight,
                            read.forceBold, read.stemV};
            }
        }
        evidence_.push_back(std::move(evidence));
        characters_.push_back(0);
    }
    characters_[found->second] += characters;
    return found->second;
}

std::vector<bool> TextFaces::bold() const {
    std::vector<bool> bold(evidence_.size(), false);
    if (evidence_.empty()) {
        return bold;
    }
    const auto body = static_cast<std::size_t>(
        std::distance(characters_.begin(), std::ranges::max_element(characters_)));
    for (std::size_t face = 0; face < evidence_.size(); ++face) {
        bold[face] = FontWeight::bold(evidence_[face], evidence_[body]);
    }
    return bold;
}

} // namespace pelorin::engine
