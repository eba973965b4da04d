/*
 * Checks which lists of colour edits are accepted for a given PDF inspection. Each case passes its
 * edits to the validator and compares the resulting sentence with the single refusal text, or with
 * "no failure" when they pass. As the faults share one text, each failing case contains just one
 * fault to show which rule it tests.
 */
#include "core/model/ColorEdit.h"

#include "core/model/PDFInspection.h"

#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

const std::string refusal =
    "Choose unique color instructions from this PDF and use six-digit colors such as #18202B.";

// Ids run from c0 upward. A count of 0 gives a colour section that is present but empty, unlike
// the empty state, which has none.
PDFInspection withInstructions(std::size_t count) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.colors = std::vector<PDFColorInstruction>(count);
    for (std::size_t index = 0; index < count; ++index)
        (*inspection.colors)[index].id = "c" + std::to_string(index);
    return inspection;
}

std::string failure(const std::vector<ColorEdit>& edits, const PDFInspection& inspection) {
    return test::sentenceOf([&] { ColorEdit::validate(edits, inspection); });
}

TEST(ColorEditValidation, EmptyListPassesEvenWithoutAColourSection) {
    EXPECT_EQ(failure({}, PDFInspection::emptyState()), "no failure");
}

TEST(ColorEditValidation, EachEditNamesOneReportedInstructionWithASixDigitColour) {
    const PDFInspection pdf = withInstructions(2);
    const PDFInspection absent = PDFInspection::emptyState();
    const struct {
        const char* name;
        std::vector<ColorEdit> edits;
        // The temporary made by withInstructions(0) lives as long as the array, because brace
        // initialization of an aggregate extends it. Giving this struct a constructor would leave
        // the reference dangling.
        const PDFInspection& inspection;
        bool passes;
    } cases[] = {
        {"example colour", {{"c0", "#18202B"}}, pdf, true},
        {"lowercase digits", {{"c0", "#18202b"}, {"c1", "#ffffff"}}, pdf, true},
        {"no colour section", {{"c0", "#18202B"}}, absent, false},
        {"empty colour section", {{"c0", "#18202B"}}, withInstructions(0), false},
        {"unknown instruction", {{"c9", "#18202B"}}, pdf, false},
        {"id differs in case", {{"C0", "#18202B"}}, pdf, false},
        {"same instruction twice", {{"c0", "#18202B"}, {"c0", "#18202B"}}, pdf, false},
        {"five digits", {{"c0", "#18202"}}, pdf, false},
        {"seven digits", {{"c0", "#18202BB"}}, pdf, false},
        {"no number sign", {{"c0", "18202B"}}, pdf, false},
        {"non-hexadecimal digit", {{"c0", "#18202G"}}, pdf, false},
        {"leading space", {{"c0", " #18202B"}}, pdf, false},
        {"trailing line feed", {{"c0", "#18202B\n"}}, pdf, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.edits, c.inspection), c.passes ? "no failure" : refusal) << c.name;
}

TEST(ColorEditValidation, AtMostOneThousandEdits) {
    // The 1001 edits are all valid and distinct, so their number is the only ground for refusal;
    // dropping one gives 1000, which passes.
    const PDFInspection pdf = withInstructions(1001);
    std::vector<ColorEdit> edits;
    for (const auto& instruction : *pdf.colors)
        edits.push_back({instruction.id, "#000000"});
    EXPECT_EQ(failure(edits, pdf), refusal);
    edits.pop_back();
    EXPECT_EQ(failure(edits, pdf), "no failure");
}

} // namespace
} // namespace pelorin
