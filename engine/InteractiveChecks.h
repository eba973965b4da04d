#pragma once

#include "engine/CheckContext.h"

// The checks of the interactive parts: form fields, their states, links and bookmarks.
namespace pelorin::engine::InteractiveChecks {

Finding forms(const CheckContext& context);
Finding buttonStates(const CheckContext& context);
Finding links(const CheckContext& context);
Finding navigation(const CheckContext& context);

// From this many pages on, a document needs bookmarks to be navigated.
inline constexpr std::int64_t longDocumentPages = 10;

} // namespace pelorin::engine::InteractiveChecks
