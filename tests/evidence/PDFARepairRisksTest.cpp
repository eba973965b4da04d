#include "core/evidence/PDFARepairRisks.h"

#include "core/model/PDFAClaim.h"
#include "core/model/PDFEdits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

const std::string rewrite =
    "Any repair rewrites this file. The PDF/A claim stays in its metadata, but only a validator "
    "pass on the new file can show whether it still holds.";
const std::string colors =
    "Color fixes write RGB values. PDF/A restricts device colors unless a matching output intent "
    "is present, so these are a likely cause of failure.";
const std::string forms = "Form changes add fonts and appearances, which PDF/A restricts.";
const std::string metadata =
    "Metadata edits change XMP. PDF/A requires it to stay consistent with the document "
    "information, and parts 1 to 3 need a declared schema for added properties such as PDF/UA "
    "identification.";
const std::string unicode = "Unicode repairs change font data.";
const std::string structure = "Level A depends on the structure tree, which these edits change.";

PDFAClaim claimAt(std::optional<std::string> conformance) {
    return {2, std::move(conformance), "2a", "PDF/A-2a", true};
}

struct Case {
    const char* name;
    std::optional<std::string> conformance;
    void (*draft)(PDFEdits&);
    std::vector<std::string> risks;
};

TEST(PDFARepairRisks, WarnsAboutEachKindOfEdit) {
    const Case cases[] = {
        {"empty draft at level a", "a", [](PDFEdits&) {}, {}},
        {"title only", "a", [](PDFEdits& e) { e.title = "T"; }, {rewrite, metadata}},
        {"empty colour list", "b", [](PDFEdits& e) { e.colors.emplace(); }, {rewrite, colors}},
        {"button states", "b", [](PDFEdits& e) { e.buttonStates.emplace(); }, {rewrite, forms}},
        {"new fields", "b", [](PDFEdits& e) { e.newFields.emplace(); }, {rewrite, forms}},
        {"PDF/UA part", "b", [](PDFEdits& e) { e.pdfuaPart = 2; }, {rewrite, metadata}},
        {"Unicode maps", "b", [](PDFEdits& e) { e.unicodeMaps.emplace(); }, {rewrite, unicode}},
        {"structure at level a",
         "a",
         [](PDFEdits& e) { e.structure.emplace(); },
         {rewrite, structure}},
        {"role map at level a",
         "a",
         [](PDFEdits& e) { e.roleMap.emplace(); },
         {rewrite, structure}},
        {"element edit at level a",
         "a",
         [](PDFEdits& e) { e.nodes.push_back(NodeEdit{}); },
         {rewrite, structure}},
        {"order edit at level a",
         "a",
         [](PDFEdits& e) { e.orders.emplace_back(); },
         {rewrite, structure}},
        {"structure at upper-case A", "A", [](PDFEdits& e) { e.structure.emplace(); }, {rewrite}},
        {"structure without a level",
         std::nullopt,
         [](PDFEdits& e) { e.structure.emplace(); },
         {rewrite}},
        {"everything at level a",
         "a",
         [](PDFEdits& e) {
             e.colors.emplace();
             e.newFields.emplace();
             e.language = "en";
             e.unicodeMaps.emplace();
             e.structure.emplace();
         },
         {rewrite, colors, forms, metadata, unicode, structure}},
    };
    for (const Case& c : cases) {
        PDFEdits edits;
        c.draft(edits);
        EXPECT_EQ(repairRisks(claimAt(c.conformance), edits), c.risks) << c.name;
    }
}

} // namespace
} // namespace pelorin
