#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// The version of this build as the diagnostics report names it.
namespace AppVersion {

// The version and the build number, those that are given, joined with " build " (such as
// "1.4 build 212"); "Development build" when neither is.
std::string text(std::string_view version, std::string_view build);

// This build's: the version and build number a release build is configured with.
std::string installed();

} // namespace AppVersion
} // namespace pelorin
