/*
 * Runs the rules of a flavour's profile over a document and collects one result per rule in a
 * report. validateFile opens the document, passes it to validate and adds the file's name and
 * size, which a direct call of validate leaves at their defaults. When a ValidatorFailure is
 * thrown, the caller gets no partial report.
 */
#include "validator/Validator.h"

#include "validator/CheckedDocument.h"
#include "validator/Decimal.h"
#include "validator/Profile.h"
#include "validator/ValidatorFailure.h"

#include <algorithm>
#include <filesystem>

namespace pelorin::validator {

bool ValidationReport::compliant() const {
    return std::none_of(results.begin(), results.end(),
                        [](const RuleResult& result) { return result.outcome.failed() > 0; });
}

ValidationReport Validator::validate(const CheckedDocument& document, const Flavour& flavour) {
    // PDF/UA judges content it has read; PDF/A reports an unknown filter as its rule's failure.
    if (flavour.isPdfUA() && !document.content().unreadablePages.empty()) {
        // The stored index counts from 0, the sentence from 1: index 0 is reported as page 1.
        throw ValidatorFailure("The content of page " +
                               decimal(document.content().unreadablePages.front() + 1) +
                               " could not be read.");
    }
    Profile profile = Profile::forFlavour(flavour);
    ValidationReport report;
    report.profileName = profile.name;
    for (RuleTable table : profile.tables) {
        for (const Rule& rule : table) {
            // The result keeps the rule's address, so the rules must outlive the report, whereas
            // `profile` ends with this call.
            RuleResult result{&rule, RuleOutcome(rule.message)};
            try {
                rule.check(document, flavour, result.outcome);
            } catch (const std::exception&) {
                // A ValidatorFailure thrown inside a rule is caught here too, and its sentence
                // replaced by this one.
                throw ValidatorFailure("An object of the document could not be read.");
            }
            report.results.push_back(std::move(result));
        }
    }
    return report;
}

ValidationReport Validator::validateFile(const std::string& path, const Flavour& flavour,
                                         int workers, bool fitToContent) {
    CheckedDocument document(CheckedDocument::File{path, workers, fitToContent});
    ValidationReport report = validate(document, flavour);
    report.itemName = path;
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // On an error file_size returns the largest value of its type, so 0 is reported instead.
    report.itemSize = error ? 0 : size;
    return report;
}

} // namespace pelorin::validator
