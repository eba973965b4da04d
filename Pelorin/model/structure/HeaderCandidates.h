#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/PDFNode.h"

#include <string>
#include <vector>

namespace pelorin {

// The header cells ("TH" in the draft) of the same table as the selected cell, in document
// order, without the cell itself. A cell's table is its nearest "Table" ancestor; a walk that
// meets a missing parent or climbs into a loop of parents ends without a table, so a damaged tag
// tree gives fewer candidates, never a hang. Of nodes sharing an id, the first counts.
std::vector<PDFNode> headerCandidates(const PDFInspection& inspection, const PDFEdits& draft,
                                      const std::string& selectedId);

} // namespace pelorin
