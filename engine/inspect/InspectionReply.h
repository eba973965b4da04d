#pragma once

#include "core/model/PDFInspection.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin::engine {

// An inspection as a reply writes it: exactly the compact encoding of PDFInspection::toJson, in
// pieces (encodeReplyPieces). The two lists that grow with every page (the marks of the tags and
// the colour instructions), nearly all of a long document's reply, are written straight into text
// on up to `threads` threads, never built as values, so that a long document's reply does not
// keep every other core idle at the end.
std::vector<std::string> inspectionReplyText(PDFInspection inspection, std::size_t threads);

} // namespace pelorin::engine
