/*
 * Condenses a validator run into a PDF/A evidence record and words its result for people. `create`
 * picks the deciding claim, checks that it can be validated and maps the machine result to one of
 * four status values. `statement` later chooses its text from that status and from whether the
 * output lost the claim. The JSON functions restore and store the record without working out the
 * status again.
 */
#include "core/evidence/PDFAEvidence.h"

#include "core/base/Text.h"
#include "core/base/TextEquality.h"

#include <algorithm>
#include <iterator>

namespace pelorin {
namespace {

// Trusts neither value alone for a pass: "pass" with an empty rule list is "pass", but "pass" with
// two failed rules is "error". A "fail" stands even when no rule is listed, and any other status
// becomes "error".
std::string runStatus(const MachineValidation& machine) {
    if (machine.status == "pass" && machine.failedRules.empty())
        return "pass";
    if (machine.status == "fail")
        return "fail";
    // Includes a result that says "pass" while listing failed rules.
    return "error";
}

// Keeps what a reader of the record needs; the contexts, specification and test number of the rule
// are dropped.
PDFAEvidence::Rule rule(const ValidationRule& failed) {
    return {failed.clause, failed.description};
}

} // namespace

PDFAEvidence PDFAEvidence::create(std::optional<PDFAClaim> source, std::optional<PDFAClaim> output,
                                  std::string outputSHA256,
                                  const std::optional<MachineValidation>& machine,
                                  std::string validator) {
    PDFAEvidence evidence;
    evidence.outputSHA256 = std::move(outputSHA256);
    evidence.sourceClaim = std::move(source);
    evidence.outputClaim = std::move(output);
    evidence.validator = std::move(validator);
    // Bound to the members of `evidence`, because the parameters have already been moved from. The
    // source's claim comes first, so an output that lost its claim is still measured against what
    // the original declared.
    const std::optional<PDFAClaim>& deciding =
        evidence.sourceClaim ? evidence.sourceClaim : evidence.outputClaim;
    // False without any claim as well as for a claim without a validator flavour; both end as
    // "unsupported", even if a machine result was passed in.
    const bool validatable = deciding && deciding->validatorFlavour();
    if (validatable)
        evidence.profile = deciding->label;
    if (validatable && machine) {
        evidence.status = runStatus(*machine);
        // The full number, independent of the cut below: 250 failed rules are counted as 250 while
        // the first 100 are listed.
        evidence.failedRules = static_cast<std::int64_t>(machine->failedRules.size());
        const std::size_t listed = std::min(machine->failedRules.size(), maximumRulesListed);
        // Safe to advance by `listed`, as it is at most the size of the source list.
        std::transform(machine->failedRules.begin(),
                       machine->failedRules.begin() + static_cast<std::ptrdiff_t>(listed),
                       std::back_inserter(evidence.rules), rule);
    } else {
        // A run was due but no result came, or there is nothing this version can validate.
        evidence.status = validatable ? "error" : "unsupported";
    }
    return evidence;
}

std::string PDFAEvidence::statement() const {
    // Uses the same preference as `create`, source before output, so the name in the text is that
    // of the claim the run was measured against. The plain "PDF/A" is the fallback for a record
    // with neither claim.
    const std::string name = sourceClaim   ? sourceClaim->label
                             : outputClaim ? outputClaim->label
                                           : std::string("PDF/A");
    // Must be tested before the plain pass. The validator can pass the file against the source's
    // profile while the output no longer declares it, and the next branch would then report a pass
    // without that warning.
    if (status == "pass" && claimLost()) {
        return validator + " found no failures against the " + name +
               " profile, but this file no longer identifies itself as " + name +
               ". Do not describe it as " + name + ".";
    }
    if (status == "pass") {
        return validator + " passed this exact file against the " + name +
               " profile. This is one machine result for that profile, not a certificate.";
    }
    // Gives the full count from `failedRules`, not the length of the shortened list.
    if (status == "fail") {
        return "This file claims " + name + ", but " + validator + " reports " +
               std::to_string(failedRules) + " failed " +
               Text::plural(failedRules, "rule", "rules") +
               " against that profile. Do not describe it as " + name +
               ". Check the source too, since it may have failed before repair. The claim stays "
               "in the metadata until the file is corrected.";
    }
    if (status == "unsupported") {
        return "This file declares a PDF/A identification this version cannot validate. No PDF/A "
               "result is recorded.";
    }
    // Reached for "error" and for any status not named above, so an unknown value read from JSON
    // is never worded as a pass.
    return "The PDF/A check against " + name + " could not finish. No PDF/A result is recorded.";
}

PDFAEvidence::Rule PDFAEvidence::Rule::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("clause"), reader.required<std::string>("description")};
}

json::OrderedValue PDFAEvidence::Rule::toJson() const {
    return json::ObjectWriter().add("clause", clause).add("description", description).take();
}

bool operator==(const PDFAEvidence::Rule& a, const PDFAEvidence::Rule& b) {
    return a.clause == b.clause && TextEquality::equal(a.description, b.description);
}

PDFAEvidence PDFAEvidence::fromJson(const json::ObjectReader& reader) {
    // Filled by position, in the order the members are declared. Both claims and the profile may
    // be absent; the other keys are required.
    return {
        reader.required<std::string>("outputSHA256"), reader.optional<PDFAClaim>("sourceClaim"),
        reader.optional<PDFAClaim>("outputClaim"),    reader.optional<std::string>("profile"),
        reader.required<std::string>("status"),       reader.required<std::int64_t>("failedRules"),
        reader.required<std::vector<Rule>>("rules"),  reader.required<std::string>("validator")};
}

json::OrderedValue PDFAEvidence::toJson() const {
    return json::ObjectWriter()
        .add("outputSHA256", outputSHA256)
        .add("sourceClaim", sourceClaim)
        .add("outputClaim", outputClaim)
        .add("profile", profile)
        .add("status", status)
        .add("failedRules", failedRules)
        .add("rules", rules)
        .add("validator", validator)
        .take();
}

// The profile and the validator name are compared through `TextEquality`, the hash and the status
// exactly.
bool operator==(const PDFAEvidence& a, const PDFAEvidence& b) {
    return a.outputSHA256 == b.outputSHA256 && a.sourceClaim == b.sourceClaim &&
           a.outputClaim == b.outputClaim && TextEquality::equal(a.profile, b.profile) &&
           a.status == b.status && a.failedRules == b.failedRules && a.rules == b.rules &&
           TextEquality::equal(a.validator, b.validator);
}

} // namespace pelorin
