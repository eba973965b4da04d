#pragma once

#include "core/checks/HiddenLine.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin {

// One hidden line with the reason it is thought to be invisible. Identified by its line's id.
struct HiddenFinding {
    enum class Cause { invisibleMode, matchesBackground, unknown };

    HiddenLine line;
    Cause cause = Cause::unknown;

    // The text naming a cause beside its line.
    static std::string_view text(Cause cause);
    // The cause whose text is exactly `text`.
    static std::optional<Cause> causeFrom(std::string_view text);
};

// Hidden lines classified against the engine's invisible-text facts.
struct HiddenReport {
    std::vector<HiddenFinding> items; // in input order, recognised text over scans left out
    std::int64_t ocrLines = 0;        // lines left out as recognised text over an image
    bool factsAvailable = true;       // false: every cause is `unknown`
};

} // namespace pelorin
