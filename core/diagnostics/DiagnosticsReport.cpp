/*
 * Assembles the diagnostics report in two stages: make scrubs the engine version and the errors
 * and stores the results, then text lays the stored fields out as lines. Scrubbing happens in make
 * alone, so a report filled in by other means is printed as it stands.
 */
#include "core/diagnostics/DiagnosticsReport.h"

#include "core/diagnostics/DiagnosticsScrubber.h"

#include <charconv>

namespace pelorin {
namespace {

// The longest 64-bit value has 20 characters with its sign, so the buffer cannot overflow.
// to_chars ignores the locale and writes no terminator; the returned pointer marks the end.
std::string decimal(std::int64_t value) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void addList(std::string& text, const std::vector<std::string>& items) {
    if (items.empty())
        text += "None\n";
    for (const std::string& item : items)
        text += "- " + item + "\n";
}

} // namespace

DiagnosticsReport
DiagnosticsReport::make(DiagnosticsEnvironment environment, std::string_view engineVersion,
                        std::string validatorVersion, const std::vector<std::string>& errors,
                        std::int64_t omittedErrors, std::vector<std::string> crashReports,
                        bool crashFolderReadable, const std::vector<std::string>& documentStrings,
                        Date generatedAt) {
    // The initialisers follow the member order of DiagnosticsReport, and the errors start out
    // empty. The scrubber also rejects an empty or overlong engine version, which then reads as
    // not recorded.
    DiagnosticsReport report{
        std::move(environment),
        DiagnosticsScrubber::clean(engineVersion, documentStrings).value_or("Not recorded"),
        std::move(validatorVersion),
        {},
        omittedErrors,
        std::move(crashReports),
        crashFolderReadable,
        generatedAt};
    // Messages were scrubbed when logged, but against the strings supplied then; another document
    // may be open now. With five errors, two already omitted and one rejected here, the report
    // lists four and counts three left out.
    for (const std::string& error : errors) {
        if (auto kept = DiagnosticsScrubber::clean(error, documentStrings)) {
            report.errors.push_back(std::move(*kept));
        } else {
            ++report.omittedErrors;
        }
    }
    return report;
}

std::string DiagnosticsReport::text() const {
    std::string text = "Pelorin diagnostics\n";
    text += "Generated: " + generatedAt.iso8601() + "\n";
    text += std::string(exclusions) + "\n\n";
    text += "App version: " + environment.appVersion + "\n";
    text += "System: " + environment.operatingSystem + "\n";
    text += "Hardware model: " + environment.hardwareModel + "\n";
    text += "Processor: " + environment.processor + "\n";
    text += "Architecture: " + environment.architecture + "\n";
    text += "Memory: " + decimal(environment.memoryGB) + " GB\n";
    text += "PDF engine: " + engineVersion + "\n";
    text += "Validator: " + validatorVersion + "\n\n";
    text += "Recent error messages this session (" +
            decimal(static_cast<std::int64_t>(errors.size())) + "):\n";
    addList(text, errors);
    if (omittedErrors > 0) {
        text += decimal(omittedErrors) + " more left out because they may mention a document.\n";
    }
    text +=
        "\nCrash report names (" + decimal(static_cast<std::int64_t>(crashReports.size())) + "):\n";
    // An unreadable folder gets its own sentence, since "None" would claim that there are no crash
    // reports.
    if (crashFolderReadable) {
        addList(text, crashReports);
    } else {
        text += "The app cannot read the crash report folder. See coredumpctl list.\n";
    }
    return text;
}

} // namespace pelorin
