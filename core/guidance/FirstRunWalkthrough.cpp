/*
 * Supplies the first-run tour: a fixed, ordered list of steps and the sample PDF they work on,
 * which is compiled in as base64 text and decoded on request.
 */
#include "core/guidance/FirstRunWalkthrough.h"

#include "core/base/Hashing.h"

#include <string>

namespace pelorin::FirstRunWalkthrough {

namespace {

// The sample as base64 in lines, written by scripts/make-walkthrough-sample.
constexpr const char* sampleText =
#include "core/guidance/WalkthroughSample.inc"
    ;

// "=" is kept because it is the padding at the end of base64 text, not noise.
bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

} // namespace

// The array is built once on first use and lives until the program ends, so callers may keep the
// reference. The order is part of the content, as each step builds on the ones before it.
const std::array<WalkthroughStep, 5>& steps() {
    using Action = WalkthroughStep::Action;
    static const std::array<WalkthroughStep, 5> all{{
        {Action::openSample, "Open",
         "A short made-up PDF opens as its own project. No customer information is in it.",
         "Open the sample"},
        {Action::showIssues, "See issues",
         "Checks lists what the file is missing, such as a title and language. Each result says "
         "what it means.",
         "Show Checks"},
        {Action::showRepair, "Repair",
         "In the Inspector, add a title and language, make the heading level 1, describe the "
         "figure, then choose Apply to draft.",
         "Show Inspector"},
        {Action::validate, "Validate",
         "Validation writes a separate PDF and checks that exact file. A pass here is a machine "
         "result only.",
         "Validate"},
        {Action::review, "Review",
         "Human checks stay yours to record, with your own evidence. The app never marks them "
         "from a machine result.",
         "Open review"},
    }};
    return all;
}

// Decodes anew on each call and keeps no copy; the caller owns the bytes.
std::optional<Bytes> sample() {
    return decodeLenient(sampleText);
}

// Drops line breaks and other characters outside the alphabet before decoding: "QU", a line break
// and "JD" become "QUJD", which decodes to "ABC". Whether the remaining text is valid is left to
// base64Decode(), whose result is passed on.
std::optional<Bytes> decodeLenient(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (inAlphabet(c))
            kept.push_back(c);
    return base64Decode(kept);
}

} // namespace pelorin::FirstRunWalkthrough
