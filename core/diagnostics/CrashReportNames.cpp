/*
 * Picks out the core dumps of two programs by file name alone and returns the newest names first.
 * The directory entries pass through dumpName before the sort, and the sort relies on that filter,
 * because timeStamp splits a name at its dots without checking that they are there.
 */
#include "core/diagnostics/CrashReportNames.h"

#include "core/diagnostics/PatternSearch.h"

#include <algorithm>
#include <system_error>

namespace pelorin::CrashReportNames {
namespace {

// core.<program>.<uid>.<boot id>.<pid>.<time stamp in microseconds>[.<compression>]
constexpr std::u16string_view dumpName =
    u"^core\\.(pelorin|pelorin-mcp)\\.[0-9]+\\.[0-9a-f]+\\.[0-9]+\\.[0-9]+(\\..+)?$";

// The time stamp: the sixth dot-separated field, without leading zeros so that digit strings
// compare as numbers by length first.
std::string timeStamp(const std::string& name) {
    // For core.pelorin.1000.ab12.77.0500.zst the loop stops after the fifth dot, so the field is
    // 0500 and the result 500.
    std::size_t start = 0;
    for (int field = 0; field < 5; ++field)
        start = name.find('.', start) + 1;
    std::string digits = name.substr(start, name.find('.', start) - start);
    // A field of zeros alone gives npos, which min turns into the full length, leaving an empty
    // string.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

bool newerFirst(const std::string& a, const std::string& b) {
    const std::string stampA = timeStamp(a);
    const std::string stampB = timeStamp(b);
    // Plain string order would put 999 above 1000; the longer stamp has to win first.
    if (stampA.size() != stampB.size())
        return stampA.size() > stampB.size();
    if (stampA != stampB)
        return stampA > stampB;
    return a > b;
}

} // namespace

std::filesystem::path systemFolder() {
    return "/var/lib/systemd/coredump";
}

Listing list(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return {{}, error == std::errc::no_such_file_or_directory};
    Listing listing;
    for (const auto end = std::filesystem::directory_iterator(); entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (PatternSearch::found(dumpName, name))
            listing.names.push_back(name);
    }
    // A failure partway ends the loop, and the names gathered so far are dropped instead of
    // passing for a full list.
    if (error)
        return {{}, false};
    std::sort(listing.names.begin(), listing.names.end(), newerFirst);
    if (listing.names.size() > maximumListed)
        listing.names.resize(maximumListed);
    return listing;
}

} // namespace pelorin::CrashReportNames
