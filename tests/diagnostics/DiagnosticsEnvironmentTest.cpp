/*
 * Checks how the description of the computer is put together from system files. The tests write
 * small copies of those files below a temporary root and pass that root in, so the results don't
 * depend on the computer; the last test leaves the root out and reads the real system. The
 * architecture comes from the running system in either case.
 */
#include "core/diagnostics/DiagnosticsEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

namespace pelorin {
namespace {

// Asks the kernel, so the expected architecture is right on whatever machine runs the tests.
std::string machine() {
    utsname system = {};
    uname(&system);
    return system.machine;
}

TEST(DiagnosticsEnvironmentTest, ReadsTheSystemFiles) {
    const test::TemporaryFolder root;
    root.write("sys/class/dmi/id/product_name", "ThinkPad X1 Carbon\n");
    // Each processor has its own entry; the first model name counts.
    root.write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                               "model name\t: Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz\n"
                               "processor\t: 1\nmodel name\t: ignored\n");
    root.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\n"
                                 "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    // 16318412 kB / 1024 / 1024 is about 15.56, and the expected 15 shows that the fraction is cut
    // off.
    root.write("proc/meminfo", "MemTotal:       16318412 kB\nMemFree:         1000 kB\n");
    const auto environment = DiagnosticsEnvironment::current("1.4 build 212", root.path());
    EXPECT_EQ(environment,
              (DiagnosticsEnvironment{"1.4 build 212", "Debian GNU/Linux 12 (bookworm)",
                                      "ThinkPad X1 Carbon",
                                      "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz", 15, machine()}));
}

TEST(DiagnosticsEnvironmentTest, WhatCannotBeReadIsUnknown) {
    // The root stays empty, so every file is missing: texts become "Unknown" and the memory
    // becomes 0.
    const test::TemporaryFolder root;
    const auto environment = DiagnosticsEnvironment::current("Development build", root.path());
    EXPECT_EQ(environment.operatingSystem, "Unknown");
    EXPECT_EQ(environment.hardwareModel, "Unknown");
    EXPECT_EQ(environment.processor, "Unknown");
    EXPECT_EQ(environment.memoryGB, 0);
}

TEST(DiagnosticsEnvironmentTest, FallsBackToTheVendorOsReleaseAndRepairsText) {
    const test::TemporaryFolder root;
    // There is no etc/os-release here. The outer single quotes are removed and the inner double
    // quotes stay.
    root.write("usr/lib/os-release", "PRETTY_NAME='Plain \"Linux\"'\n");
    // The byte FF never occurs in valid UTF-8, so it must come back as the replacement character
    // U+FFFD.
    root.write("sys/class/dmi/id/product_name", "Box \xFF\n");
    const auto environment = DiagnosticsEnvironment::current("1.0", root.path());
    EXPECT_EQ(environment.operatingSystem, "Plain \"Linux\"");
    EXPECT_EQ(environment.hardwareModel, "Box \uFFFD");
}

TEST(DiagnosticsEnvironmentTest, ThisComputerHasAMachineAndMemory) {
    const auto environment = DiagnosticsEnvironment::current("1.0");
    EXPECT_EQ(environment.architecture, machine());
    EXPECT_GT(environment.memoryGB, 0);
}

} // namespace
} // namespace pelorin
