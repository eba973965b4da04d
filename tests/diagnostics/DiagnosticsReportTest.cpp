/*
 * Checks the plain text report that a user can save, built from an environment, version names,
 * messages and crash report names. DiagnosticsReport::make filters out what may name a document,
 * and text() then lays out what is left. The environment and the time are fixed, so the output can
 * be compared word for word.
 */
#include "core/diagnostics/DiagnosticsReport.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

const DiagnosticsEnvironment environment{"1.4 build 212",
                                         "Debian GNU/Linux 12 (bookworm)",
                                         "ThinkPad X1 Carbon",
                                         "Intel(R) Core(TM) i7-8650U",
                                         15,
                                         "x86_64"};

// 2026-12-14T08:54:24Z.
const Date generated = Date::fromUnix(1797238464);

TEST(DiagnosticsReportTest, GoldenText) {
    // The second message contains the protected name "Garden Minutes" and is left out. It adds to
    // the 2 omitted earlier, which gives the "3 more left out" below, while the heading counts the
    // two messages that remain.
    const auto report = DiagnosticsReport::make(
        environment, "mac-pdf-objects-0.9.0", "Pelorin PDF Validator 0.1.0",
        {"The save failed.", "Could not export Garden Minutes", "The engine stopped."}, 2,
        {"core.pelorin.1000.3f2a9b.4242.2500.zst"}, true, {"Garden Minutes"}, generated);
    // The whole text is compared, so any change to wording, order or blank lines in the report has
    // to be made here too.
    EXPECT_EQ(report.text(), "Pelorin diagnostics\n"
                             "Generated: 2026-12-14T08:54:24Z\n"
                             "Left out on purpose: document names, file paths, document text "
                             "and hashes. Nothing is sent; this file stays where you save it.\n"
                             "\n"
                             "App version: 1.4 build 212\n"
                             "System: Debian GNU/Linux 12 (bookworm)\n"
                             "Hardware model: ThinkPad X1 Carbon\n"
                             "Processor: Intel(R) Core(TM) i7-8650U\n"
                             "Architecture: x86_64\n"
                             "Memory: 15 GB\n"
                             "PDF engine: mac-pdf-objects-0.9.0\n"
                             "Validator: Pelorin PDF Validator 0.1.0\n"
                             "\n"
                             "Recent error messages this session (2):\n"
                             "- The save failed.\n"
                             "- The engine stopped.\n"
                             "3 more left out because they may mention a document.\n"
                             "\n"
                             "Crash report names (1):\n"
                             "- core.pelorin.1000.3f2a9b.4242.2500.zst\n");
}

TEST(DiagnosticsReportTest, EmptyListsReadNoneAndAnUnreadableFolderSaysSo) {
    // No messages, nothing omitted and no crash reports, from a folder that could be read.
    const auto quiet =
        DiagnosticsReport::make(environment, "Recorded after a document is inspected",
                                "Pelorin PDF Validator 0.1.0", {}, 0, {}, true, {}, generated);
    const std::string text = quiet.text();
    EXPECT_NE(text.find("PDF engine: Recorded after a document is inspected\n"), std::string::npos);
    EXPECT_NE(text.find("this session (0):\nNone\n\nCrash report names (0):\nNone\n"),
              std::string::npos);
    // With nothing omitted the line is dropped entirely; it does not appear with a count of 0.
    EXPECT_EQ(text.find("more left out"), std::string::npos);

    // The list is just as empty as before; only the flag for a readable folder differs, and it
    // replaces "None" with the explanation.
    const auto unreadable =
        DiagnosticsReport::make(environment, "x", "y", {}, 0, {}, false, {}, generated);
    EXPECT_TRUE(unreadable.text().ends_with(
        "Crash report names (0):\n"
        "The app cannot read the crash report folder. See coredumpctl list.\n"));
}

TEST(DiagnosticsReportTest, AnEngineVersionThatMayIdentifyADocumentIsNotRecorded) {
    // The name matches although its case differs, and the whole version is replaced, not just the
    // matching words.
    const auto report = DiagnosticsReport::make(environment, "engine for Garden Minutes", "y", {},
                                                0, {}, true, {"garden minutes"}, generated);
    EXPECT_EQ(report.engineVersion, "Not recorded");
}

} // namespace
} // namespace pelorin
