/*
 * Turns the kinds of edit in a draft into warnings about the PDF/A claim. The checks are
 * independent, so their texts add up in the order of the code: a draft that sets just a title
 * gives the general warning and the metadata one.
 */
#include "core/evidence/PDFARepairRisks.h"

#include "core/model/PDFAClaim.h"
#include "core/model/PDFEdits.h"

namespace pelorin {
namespace {

// Level A (the accessible level) depends on the structure tree.
bool changesStructure(const PDFEdits& edits) {
    // Covers edits to single nodes, their order and the role map as well as the structure flag,
    // since each one alters the tree or how its tags are read.
    return edits.structure || !edits.nodes.empty() || !edits.orders.empty() || edits.roleMap;
}

} // namespace

std::vector<std::string> repairRisks(const PDFAClaim& claim, const PDFEdits& edits) {
    // Has to come first, because the general warning below is added without a condition.
    if (edits.isEmpty())
        return {};
    std::vector<std::string> risks = {
        "Any repair rewrites this file. The PDF/A claim stays in its metadata, but only a "
        "validator pass on the new file can show whether it still holds."};
    if (edits.colors) {
        risks.emplace_back("Color fixes write RGB values. PDF/A restricts device colors unless a "
                           "matching output intent is present, so these are a likely cause of "
                           "failure.");
    }
    if (edits.newFields || edits.buttonStates) {
        risks.emplace_back("Form changes add fonts and appearances, which PDF/A restricts.");
    }
    if (edits.title || edits.language || edits.pdfuaPart) {
        risks.emplace_back("Metadata edits change XMP. PDF/A requires it to stay consistent with "
                           "the document information, and parts 1 to 3 need a declared schema for "
                           "added properties such as PDF/UA identification.");
    }
    if (edits.unicodeMaps)
        risks.emplace_back("Unicode repairs change font data.");
    // The comparison is exact, with a lowercase "a". For another conformance level, structure
    // edits add no text of their own and leave the general warning.
    if (changesStructure(edits) && claim.conformance == "a") {
        risks.emplace_back("Level A depends on the structure tree, which these edits change.");
    }
    return risks;
}

} // namespace pelorin
