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

// The tool that repairs what each check reports. A check not listed here (the title and the
// language among them) is repaired in the inspector.
const std::vector<std::pair<std::string_view, FixTool>>& checkTools() {
    static const std::vector<std::pair<std::string_view, FixTool>> table = {
        {"tags", FixTool::of(Kind::structure)},
        {"headings", FixTool::of(Kind::structure)},
        {"reading-order", FixTool::of(Kind::structure)},
        {"tables", FixTool::of(Kind::structure)},
        {"continued-table-readers", FixTool::of(Kind::structure)},
        {"lists", FixTool::of(Kind::structure)},
        {"navigation", FixTool::of(Kind::navigation)},
        {"visual", FixTool::of(Kind::colors)},
        {"fonts", FixTool::of(Kind::semantics)},
        {"semantics", FixTool::of(Kind::review)},
        {"assistive-technology", FixTool::of(Kind::review)},
        {"text", FixTool::tools("Text")},
        {"forms", FixTool::tools("Forms")},
        {"button-states", FixTool::tools("Forms")},
        {"links", FixTool::tools("Links")},
        {"tab-order", FixTool::tools("Navigation")},
        {"alternatives", FixTool::alternative({"Figure"})},
        {"formulas", FixTool::alternative({"Formula"})},
    };
    return table;
}

// The validator rules that a tab of the document tools repairs: the standard (the start of the
// rule's specification), its clause, and its test (empty for every test of the clause).
struct RuleTool {
    std::string_view standard;
    std::string_view clause;
    std::string_view test;
    std::string_view tab;
};

constexpr RuleTool ruleTools[] = {
    // The PDF/UA identification in the metadata (ISO 14289-1 and -2, clause 5).
    {"ISO 14289-1", "5", "", "Standard"},
    {"ISO 14289-2", "5", "", "Standard"},
    // Pages with annotations take the tab order of the structure.
    {"ISO 14289-1", "7.18.3", "", "Navigation"},
    {"ISO 14289-2", "8.9.3.3", "", "Navigation"},
    // A link's alternate description in its /Contents.
    {"ISO 14289-1", "7.18.5", "2", "Links"},
    // A form field's accessible name (/TU), or a widget's description.
    {"ISO 14289-1", "7.18.1", "3", "Forms"},
    {"ISO 14289-2", "8.10.2.3", "1", "Forms"},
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
            toolForRule(rule).value_or(pages.empty() ? FixTool::of(Kind::checks)
                                                     : FixTool::checkedPage(pages.front())),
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
    for (const auto& [listed, tool] : checkTools()) {
        if (listed == check)
            return tool;
    }
    if (std::find(Advisories::ids.begin(), Advisories::ids.end(), check) != Advisories::ids.end())
        return FixTool::advisories(std::string(check));
    return FixTool::of(Kind::inspector);
}

std::optional<FixTool> toolForRule(const ValidationRule& rule) {
    for (const RuleTool& entry : ruleTools) {
        if (rule.specification.starts_with(entry.standard) && rule.clause == entry.clause &&
            (entry.test.empty() || rule.test == entry.test))
            return FixTool::tools(std::string(entry.tab));
    }
    return std::nullopt;
}

} // namespace pelorin::FixQueue
