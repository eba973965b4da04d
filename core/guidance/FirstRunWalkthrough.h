#pragma once

#include "core/base/Bytes.h"
#include "core/guidance/WalkthroughStep.h"

#include <array>
#include <optional>
#include <string_view>

namespace pelorin::FirstRunWalkthrough {

// The five steps, in order: open the sample, see its checks, repair it in the inspector,
// validate it and record human review.
const std::array<WalkthroughStep, 5>& steps();

// The file name the sample opens under; a project of this name keeps a running walkthrough.
inline constexpr std::string_view sampleFilename = "Welcome-to-Pelorin.pdf";

// The made-up one-page tagged PDF the walkthrough opens, decoded from the base64 text compiled
// into the program; nothing when that text does not decode.
std::optional<Bytes> sample();

// Decodes base64 text leniently: line breaks and every other character outside the base64
// alphabet are skipped, and what remains must be padded standard base64. Nothing when it is not.
std::optional<Bytes> decodeLenient(std::string_view text);

} // namespace pelorin::FirstRunWalkthrough
