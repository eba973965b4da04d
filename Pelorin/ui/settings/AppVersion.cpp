#include "Pelorin/ui/settings/AppVersion.h"

// A release build is configured with PELORIN_VERSION and PELORIN_BUILD; a build without them is
// a development build.
#ifndef PELORIN_VERSION
#define PELORIN_VERSION ""
#endif
#ifndef PELORIN_BUILD
#define PELORIN_BUILD ""
#endif

namespace pelorin::AppVersion {

std::string text(std::string_view version, std::string_view build) {
    if (version.empty() && build.empty())
        return "Development build";
    if (version.empty() || build.empty())
        return std::string(version.empty() ? build : version);
    return std::string(version) + " build " + std::string(build);
}

std::string installed() {
    return text(PELORIN_VERSION, PELORIN_BUILD);
}

} // namespace pelorin::AppVersion
