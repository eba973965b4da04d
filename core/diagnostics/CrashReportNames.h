#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The names of the most recent crash reports (core dumps kept by systemd-coredump) of the
// application and of its agent bridge helper. Only names are read; the reports are never opened.
namespace pelorin::CrashReportNames {

inline constexpr std::size_t maximumListed = 20;

// Where systemd-coredump keeps the core dumps of this computer.
std::filesystem::path systemFolder();

struct Listing {
    std::vector<std::string> names;
    // False when the folder exists but its entries cannot be read.
    bool readable = true;
};

// The matching names in `folder`, newest first (by the dump's time stamp), at most
// `maximumListed`. A missing folder has no names and counts as readable.
Listing list(const std::filesystem::path& folder);

} // namespace pelorin::CrashReportNames
