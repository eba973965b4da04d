#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace pelorin::AgentHostLocation {

// The application of the installation this helper belongs to: "<root>/bin/pelorin", resolved, for
// a helper whose resolved path ends in "libexec/pelorin/pelorin-mcp" (exact case). Throws
// AgentFailure "invalid_helper_location" for a helper outside that layout.
std::filesystem::path host(const std::filesystem::path& helper);

// Finds the one running copy of the application this helper belongs to. The helper's resolved
// path must end in "libexec/pelorin/pelorin-mcp" (exact case) of an installed tree whose
// application is "<root>/bin/pelorin"; `candidates` are the resolved executables of the peers
// reached at the installation's socket (absent when unknown). Returns the index of the one that
// is this installation's application. Throws AgentFailure "invalid_helper_location" for a helper
// outside that layout, "untrusted_app" when only foreign programs answer, and "app_not_running"
// when none or several copies of the application do.
std::size_t targetIndex(const std::filesystem::path& helper,
                        const std::vector<std::optional<std::filesystem::path>>& candidates);

} // namespace pelorin::AgentHostLocation
