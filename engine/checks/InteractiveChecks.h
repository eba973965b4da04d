#pragma once

#include "engine/checks/CheckContext.h"

// The checks of the interactive parts: form fields, their states, links, the tab order and
// bookmarks.
namespace pelorin::engine::InteractiveChecks {

Finding forms(const CheckContext& context, std::string_view id);
Finding buttonStates(const CheckContext& context, std::string_view id);
Finding links(const CheckContext& context, std::string_view id);
Finding tabOrder(const CheckContext& context, std::string_view id);
Finding navigation(const CheckContext& context, std::string_view id);

// From this many pages on, a document needs bookmarks to be navigated.
inline constexpr std::int64_t longDocumentPages = 10;

} // namespace pelorin::engine::InteractiveChecks
