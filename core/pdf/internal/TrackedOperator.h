#pragma once

#include "core/pdf/ContentTokenizer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The operators the content collector follows.
enum class OperatorKind {
    showText,      // Tj TJ ' "
    setColor,      // g G rg RG k K sc SC scn SCN cs CS
    paintPath,     // S s f F f* B B* b b*
    shading,       // sh
    xobject,       // Do
    inlineImage,   // BI
    beginText,     // BT
    endText,       // ET
    graphicsState, // gs (its soft mask may draw content that paints nothing on the page)
    beginMarked,   // BDC BMC with well-formed operands
    endMarked,     // EMC
};

// One followed operator with what the collector needs of its operands.
struct TrackedOperator {
    std::size_t index = 0; // operator index in its stream
    OperatorKind kind = OperatorKind::showText;
    std::string_view name;       // from the table of followed operators, which outlives it
    bool stroke = false;         // a colour operator for the stroking colour
    std::vector<double> numbers; // numeric operands, in order
    std::string nameOperand;     // first name operand, without the slash
    // Properties of a BDC, from its dictionary or from the named /Properties resource.
    std::optional<std::int64_t> mcid;
    std::optional<std::string> actualText;

    // Adds the tracked form of `op` to the end of `operators`, built in its place there (a
    // dense page follows thousands of operators); false, and nothing added, for an operator the
    // collector does not follow. `resources` (a dictionary or null) resolves named
    // marked-content properties.
    static bool addTo(std::vector<TrackedOperator>& operators, const ParsedOperator& op,
                      QPDFObjectHandle resources);
};

} // namespace pelorin
