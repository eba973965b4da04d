/*
 * Sorts text runs into faces and judges which faces stand out from the one that draws the most
 * text. faceOf gives a new face the next index and reads its evidence once; later runs in that
 * face only add to its character count. bold and fixedPitch choose the body face anew from the
 * counts so far, so their answers are settled only after the last faceOf call.
 */
#include "engine/inspect/TextFaces.h"

#include "engine/inspect/ContentIds.h"
#include "engine/inspect/FontFacts.h"
#include "engine/inspect/UnlessDamaged.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace pelorin::engine {

namespace {

// A font name of the fixed-pitch families, in any case.
bool fixedPitchName(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> words{"courier", "mono", "cmtt", "typewriter",
                                                    "consolas"};
    return std::ranges::any_of(
        words, [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

} // namespace

std::size_t TextFaces::faceOf(const PageContent& content, const TextRun& run,
                              std::size_t characters) {
    const bool hasFont = run.font >= 0 && static_cast<std::size_t>(run.font) < content.fonts.size();
    const ContentFont none;
    const auto& font = hasFont ? content.fonts[static_cast<std::size_t>(run.font)] : none;
    // Runs without a usable font share one key and so one face. The index stored for a new key is
    // the position the three push_back calls below fill, so these vectors must grow together.
    auto [found, added] = index_.try_emplace(
        hasFont ? ContentIds::font(font.ref, run.op, font.resourceName) : std::string(),
        evidence_.size());
    if (added) {
        // The name alone is the evidence until the font's facts are read; it stays so when that
        // reading fails or pdf_ is null.
        FontWeight::Evidence evidence{font.name, std::nullopt, false, std::nullopt};
        bool fixed = false;
        if (hasFont && pdf_ != nullptr) {
            const auto facts = unlessDamaged([&] {
                return readFontFacts(findFontDictionary(*pdf_, content.pageIndex, font, run.op));
            });
            // The outer value is missing when the reading threw, the inner one when it ran but
            // gave no facts.
            if (facts && *facts) {
                const auto& read = **facts;
                evidence = {read.name.empty() ? font.name : read.name, read.fontWeight,
                            read.forceBold, read.stemV};
                fixed = read.fixedPitch;
            }
        }
        fixed_.push_back(hasFont && (fixed || fixedPitchName(evidence.name)));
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
    // On equal counts max_element keeps the first, so the face met earlier is the body.
    const auto body = static_cast<std::size_t>(
        std::distance(characters_.begin(), std::ranges::max_element(characters_)));
    for (std::size_t face = 0; face < evidence_.size(); ++face) {
        bold[face] = FontWeight::bold(evidence_[face], evidence_[body]);
    }
    return bold;
}

std::vector<bool> TextFaces::fixedPitch() const {
    if (evidence_.empty()) {
        return {};
    }
    const auto body = static_cast<std::size_t>(
        std::distance(characters_.begin(), std::ranges::max_element(characters_)));
    // With flags {true, false}, counts {100, 900} return the flags as they are, while counts {900,
    // 100} make the fixed-pitch face the body and return {false, false}.
    return fixed_[body] ? std::vector<bool>(fixed_.size(), false) : fixed_;
}

} // namespace pelorin::engine
