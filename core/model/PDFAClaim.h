#pragma once

#include "core/json/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The PDF/A identification a PDF declares in its metadata, as the engine's inspection reports it.
struct PDFAClaim {
    std::optional<std::int64_t> part;       // the PDF/A part
    std::optional<std::string> conformance; // the conformance level; "a" is the accessible level
    std::optional<std::string> flavour;     // the validator flavour of the claim, such as "2b"
    std::string label;                      // the claim as shown to the user
    bool supported = false;                 // the engine reports a claim that can be validated

    // The flavour codes the independent validator accepts.
    static constexpr std::array<std::string_view, 11> validatorFlavours = {
        "1a", "1b", "2a", "2b", "2u", "3a", "3b", "3u", "4", "4e", "4f"};

    // The flavour to validate the claim against: `flavour` when the claim is supported and its
    // flavour is one of `validatorFlavours` (compared exactly); otherwise nothing.
    std::optional<std::string> validatorFlavour() const;

    static PDFAClaim fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // The level and flavour are codes and compare exactly; the label by canonical equivalence.
    bool operator==(const PDFAClaim& other) const;
};

} // namespace pelorin
