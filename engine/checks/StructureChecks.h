#pragma once

#include "engine/checks/CheckContext.h"

// The checks of the tag tree: reading order, headings, alternative texts, formulas, tables and
// lists.
namespace pelorin::engine::StructureChecks {

Finding readingOrder(const CheckContext& context, std::string_view id);
Finding headings(const CheckContext& context, std::string_view id);
Finding alternatives(const CheckContext& context, std::string_view id);
Finding formulas(const CheckContext& context, std::string_view id);
Finding tables(const CheckContext& context, std::string_view id);
Finding continuedTables(const CheckContext& context, std::string_view id);
Finding lists(const CheckContext& context, std::string_view id);

} // namespace pelorin::engine::StructureChecks
