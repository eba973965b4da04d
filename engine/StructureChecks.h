#pragma once

#include "engine/CheckContext.h"

// The checks of the tag tree: reading order, headings, alternative texts, formulas, tables and
// lists.
namespace pelorin::engine::StructureChecks {

Finding readingOrder(const CheckContext& context);
Finding headings(const CheckContext& context);
Finding alternatives(const CheckContext& context);
Finding formulas(const CheckContext& context);
Finding tables(const CheckContext& context);
Finding continuedTables(const CheckContext& context);
Finding lists(const CheckContext& context);

} // namespace pelorin::engine::StructureChecks
