#pragma once

#include "core/json/Json.h"
#include "core/model/PDFInspection.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin::engine {

// An inspection as a reply writes it: exactly PDFInspection::toJson, with the two lists that grow
// with every page (the marks of the tags and the colour instructions) written on up to `threads`
// threads, so that a long document's reply does not keep every other core idle at the end.
json::OrderedValue inspectionReply(PDFInspection inspection, std::size_t threads);

// The same reply as its compact text, in pieces (encodeReplyPieces): the marks of the tags and
// the colour instructions, which make up nearly all of a long document's reply, are written
// straight into text on up to `threads` threads, never built as values.
std::vector<std::string> inspectionReplyText(PDFInspection inspection, std::size_t threads);

} // namespace pelorin::engine
