/*
 * Checks the bounded log of error messages, which refuses a message that may identify a document
 * and counts it as omitted. Tests record messages and then read everything back through one
 * snapshot.
 */
#include "core/diagnostics/DiagnosticsLog.h"

#include <gtest/gtest.h>

#include <thread>

namespace pelorin {
namespace {

std::string message(int n) {
    return "Message number " + std::to_string(n) + " failed.";
}

TEST(DiagnosticsLogTest, KeepsTheNewestTwentyAndCountsOnlyRejections) {
    DiagnosticsLog log;
    // One more than fits: message 1 is pushed out, yet omitted counts only the two refused below,
    // one for its path and one for a name that matches despite its capitals.
    for (int n = 1; n <= 21; ++n)
        log.record(message(n), {});
    log.record("Could not read /home/ada", {});
    log.record("The Garden notes failed", {"garden notes"});
    const auto snapshot = log.snapshot();
    ASSERT_EQ(snapshot.messages.size(), DiagnosticsLog::capacity);
    EXPECT_EQ(snapshot.messages.front(), message(2));
    EXPECT_EQ(snapshot.messages.back(), message(21));
    EXPECT_EQ(snapshot.omitted, 2);
}

TEST(DiagnosticsLogTest, RecordsFromManyThreads) {
    DiagnosticsLog log;
    std::vector<std::thread> threads;
    // Four threads with 25 refused messages each make exactly 100, so a lost update would show in
    // the count.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log] {
            for (int n = 0; n < 25; ++n) {
                log.record(message(n), {});
                log.record("\"quoted\"", {});
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const auto snapshot = log.snapshot();
    EXPECT_EQ(snapshot.messages.size(), DiagnosticsLog::capacity);
    EXPECT_EQ(snapshot.omitted, 100);
}

} // namespace
} // namespace pelorin
