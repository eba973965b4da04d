#pragma once

#include "core/model/StructureItem.h"
#include "engine/repair/TagElements.h"

class QPDF;

namespace pelorin::engine::PlanAttributes {

// The structure element of plan item `id`; throws LocalError when the plan has none.
QPDFObjectHandle elementOf(const TagElements& elements, const std::string& id);

// Writes what a plan item says of its element beyond role and place: alternative and replacement
// text, language, a cell's scope, spans and header cells (found among `elements`) and a table's
// summary. A value the item leaves absent stays as the element has it; a present empty one (or
// a span of 1) removes it.
void apply(QPDF& document, QPDFObjectHandle element, const StructureItem& item,
           const TagElements& elements);

} // namespace pelorin::engine::PlanAttributes
