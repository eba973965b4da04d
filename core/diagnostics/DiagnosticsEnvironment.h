#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pelorin {

// The versions and hardware named in a diagnostics report. A value that cannot be read is
// "Unknown" (memory: 0).
struct DiagnosticsEnvironment {
    std::string appVersion;
    // PRETTY_NAME of os-release, such as "Debian GNU/Linux 12 (bookworm)".
    std::string operatingSystem;
    // The product name the firmware reports (DMI).
    std::string hardwareModel;
    // The first "model name" of /proc/cpuinfo.
    std::string processor;
    // Physical memory in whole GiB, rounded down.
    std::int64_t memoryGB = 0;
    // The machine architecture, such as "x86_64".
    std::string architecture;

    // This computer's values. `root` is the folder under which /sys, /proc, /etc and /usr are
    // read (tests point it at a made-up tree); the architecture always comes from the kernel.
    static DiagnosticsEnvironment current(std::string appVersion,
                                          const std::filesystem::path& root = "/");

    friend bool operator==(const DiagnosticsEnvironment&, const DiagnosticsEnvironment&) = default;
};

} // namespace pelorin
