#include "core/guidance/FixQueue.h"

#include "core/checks/Advisories.h"
#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pelorin::FixQueue {
namespace {

using Kind = FixTool::Kind;

constexpr std::string_view documentCheck = "Document check";
constexpr std::string_view independentValidation = "Independent validation";

struct CheckTool {
    std::string_view check;
    Kind kind;
};

// Checks that lead to a workspace without a value of its own.
constexpr CheckTool workspaceTools[] = {
    {"tags", Kind::structure},
    {"headings", Kind::structure},
    {"reading-order", Kind::structure},
    {"tables", Kind::structure},
    {"continued-table-readers", Kind::structure},
    {"lists", Kind::structure},
    {"navigation", Kind::navigation},
    {"visual", Kind::colors},
    {"fonts", Kind::semantics},
    {"semantics", Kind::review},
    {"assistive-technology", Kind::review},
};

std::size_t rank(std::string_view check) {
    const auto* found = std::find(std::begin(priority), std::end(priority), check);
    return static_cast<std::size_t>(std::distance(std::begin(priority), found));
}

bool counted(const Finding& finding) {
    return finding.status != "pass" && finding.status != "not-present";
}

FixIssue checkIssue(const Finding& finding, FixIssue::State state, bool validated) {
    FixTool tool = toolForCheck(finding.id);
    // Review results are recorded against a checked output: before a validation the review
    // checklist has nothing to record them on.
    const bool needsValidation = tool.kind == Kind::review && !validated;
    return {
        "check:" + finding.id, finding.title,  finding.detail, std::string(documentCheck), state,
        std::move(tool),       needsValidation};
}

FixIssue ruleIssue(const ValidationRule& rule, const std::vector<std::int64_t>& pages) {
    return {"rule:" + rule.id(),
            "PDF/UA \u00B7 " + rule.clause,
            rule.description,
            std::string(independentValidation),
            FixIssue::State::failing,
            pages.empty() ? FixTool::of(Kind::checks) : FixTool::checkedPage(pages.front()),
            false};
}

void addReviewIssues(const ValidationEvidence& evidence, std::vector<FixIssue>& out) {
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        const ReviewRecord* kept = evidence.currentReview(criterion.id);
        if (kept == nullptr || kept->status != "fail")
            continue;
        out.push_back({"review:" + std::string(criterion.id), std::string(criterion.title),
                       kept->notes, "Recorded review", FixIssue::State::failing,
                       FixTool::of(Kind::review), false});
    }
}

} // namespace

std::vector<FixIssue> issues(const PDFInspection& inspection,
                             const std::optional<ValidationEvidence>& evidence,
                             const std::vector<AdvisoryFinding>& advisories,
                             const std::vector<std::vector<std::int64_t>>* rulePages) {
    const PDFInspection& checked = evidence ? *evidence->inspection : inspection;
    std::vector<const Finding*> findings;
    for (const Finding& finding : checked.checks) {
        if (counted(finding))
            findings.push_back(&finding);
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding* a, const Finding* b) { return rank(a->id) < rank(b->id); });
    const bool validated = evidence.has_value();

    std::vector<FixIssue> out;
    // The stored status of a validator run that went to its end is "complete".
    if (evidence && evidence->executionStatus != ValidationEvidence::executionComplete) {
        out.push_back({std::string(FixIssue::incompleteValidation),
                       "Independent validation did not complete",
                       evidence->executionMessage.value_or(
                           "Validate this document again and read the report before using it."),
                       std::string(independentValidation), FixIssue::State::failing,
                       FixTool::of(Kind::checks), false});
    }
    for (const Finding* finding : findings) {
        if (finding->status == "fail")
            out.push_back(checkIssue(*finding, FixIssue::State::failing, validated));
    }
    if (evidence && evidence->machine) {
        const std::vector<ValidationRule>& rules = evidence->machine->failedRules;
        const std::vector<std::vector<std::int64_t>> worked =
            rulePages ? std::vector<std::vector<std::int64_t>>()
                      : ValidationRule::pages(rules, checked);
        const std::vector<std::vector<std::int64_t>>& pages = rulePages ? *rulePages : worked;
        for (std::size_t index = 0; index < rules.size(); ++index)
            out.push_back(ruleIssue(
                rules[index], index < pages.size() ? pages[index] : std::vector<std::int64_t>()));
    }
    if (evidence)
        addReviewIssues(*evidence, out);
    for (const Finding* finding : findings) {
        if (finding->status != "fail")
            out.push_back(checkIssue(*finding, FixIssue::State::humanReview, validated));
    }
    for (const AdvisoryFinding& advisory : advisories) {
        if (advisory.state.outcome != AdvisoryFinding::Outcome::toCheck || advisory.count() <= 0)
            continue;
        out.push_back({std::string(FixIssue::advisoryPrefix) + advisory.id, advisory.title,
                       std::to_string(advisory.count()) + " to check. " + advisory.detail,
                       "Advisory check", FixIssue::State::advisory, toolForCheck(advisory.id),
                       false});
    }
    return out;
}

std::optional<FixIssue> step(const std::optional<std::string>& from,
                             std::optional<std::int64_t> lastPosition, std::int64_t by,
                             const std::vector<FixIssue>& issues) {
    const auto n = static_cast<std::int64_t>(issues.size());
    if (n == 0)
        return std::nullopt;
    std::int64_t target = 0;
    if (const std::optional<std::int64_t> current = position(from, issues))
        target = *current - 1 + by;
    else if (!lastPosition)
        target = by < 0 ? n - 1 : 0;
    else
        target = by >= 1 ? *lastPosition - 1 : *lastPosition - 2;
    return issues[static_cast<std::size_t>(((target % n) + n) % n)];
}

std::optional<std::int64_t> position(const std::optional<std::string>& id,
                                     const std::vector<FixIssue>& issues) {
    if (!id)
        return std::nullopt;
    const auto found = std::find_if(issues.begin(), issues.end(),
                                    [&](const FixIssue& issue) { return issue.id == *id; });
    if (found == issues.end())
        return std::nullopt;
    return std::distance(issues.begin(), found) + 1;
}

FixTool toolForCheck(std::string_view check) {
    for (const CheckTool& entry : workspaceTools) {
        if (entry.check == check)
            return FixTool::of(entry.kind);
    }
    if (check == "text")
        return FixTool::tools("Text");
    if (check == "forms" || check == "button-states")
        return FixTool::tools("Forms");
    if (check == "links")
        return FixTool::tools("Links");
    if (check == "alternatives")
        return FixTool::alternative({"Figure"});
    if (check == "formulas")
        return FixTool::alternative({"Formula"});
    if (std::find(Advisories::ids.begin(), Advisories::ids.end(), check) != Advisories::ids.end())
        return FixTool::advisories(std::string(check));
    return FixTool::of(Kind::inspector);
}

} // namespace pelorin::FixQueue
