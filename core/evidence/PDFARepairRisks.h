#pragma once

#include <string>
#include <vector>

namespace pelorin {

struct PDFAClaim;
struct PDFEdits;

// Warnings, before validation, about which drafted edits are likely to break the PDF/A claim of
// `claim`: none for an empty draft, otherwise the general warning first and then one text per
// kind of edit that PDF/A restricts, in a fixed order.
std::vector<std::string> repairRisks(const PDFAClaim& claim, const PDFEdits& edits);

} // namespace pelorin
