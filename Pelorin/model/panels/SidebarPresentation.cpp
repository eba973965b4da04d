#include "Pelorin/model/panels/SidebarPresentation.h"

#include "core/base/Text.h"
#include "core/evidence/ReviewGate.h"
#include "core/guidance/FixQueue.h"
#include "core/model/PDFInspection.h"

#include <QStringList>

#include <algorithm>

namespace pelorin {
namespace {

constexpr std::string_view middleDot = " \u00B7 ";

SidebarPresentation::Summary summaryOf(const LocalProject& project) {
    if (!project.evidence)
        return {"Ready to check",
                "doc.text.magnifyingglass",
                SidebarPresentation::Tone::primary,
                {"Validate to create and check a separate output."}};
    const ValidationEvidence& evidence = *project.evidence;
    // The system records a validator run that reached its end as "complete".
    const bool passed = evidence.executionStatus == ValidationEvidence::executionComplete &&
                        evidence.machine && evidence.machine->status == "pass";
    SidebarPresentation::Summary summary;
    if (passed)
        summary = {"Machine checks passed",
                   "checkmark.shield.fill",
                   SidebarPresentation::Tone::success,
                   {}};
    else
        summary = {
            "Review findings", "exclamationmark.shield", SidebarPresentation::Tone::primary, {}};
    summary.lines.push_back(evidence.validationTarget() + std::string(middleDot) +
                            std::to_string(ReviewGate::of(evidence).outstanding) +
                            " human review items remain");
    if (evidence.executionMessage)
        summary.lines.push_back(*evidence.executionMessage);
    return summary;
}

SidebarPresentation::CheckRow checkRow(const Finding& finding) {
    SidebarPresentation::CheckRow row{finding.id,
                                      finding.title,
                                      SidebarPresentation::statusText(finding.status),
                                      "person.crop.circle.badge.questionmark",
                                      SidebarPresentation::Tone::secondary,
                                      finding.detail,
                                      finding.status != "pass" && finding.status != "not-present"};
    if (finding.status == "pass") {
        row.symbol = "checkmark.circle";
        row.tone = SidebarPresentation::Tone::success;
    } else if (finding.status == "fail") {
        row.symbol = "exclamationmark.circle";
        row.tone = SidebarPresentation::Tone::warning;
    } else if (finding.status == "not-present") {
        row.symbol = "minus.circle";
    }
    return row;
}

SidebarPresentation::AdvisoryRow advisoryRow(const AdvisoryFinding& finding) {
    const AdvisoryFinding::Outcome outcome = finding.state.outcome;
    return {finding.id, finding.title, finding.stateLabel(), finding.detail,
            outcome != AdvisoryFinding::Outcome::unavailable &&
                outcome != AdvisoryFinding::Outcome::off};
}

std::vector<SidebarPresentation::RuleRow>
ruleRows(const LocalProject& project, const std::vector<std::vector<std::int64_t>>& pages) {
    std::vector<SidebarPresentation::RuleRow> rows;
    if (!project.evidence || !project.evidence->machine)
        return rows;
    const std::vector<ValidationRule>& rules = project.evidence->machine->failedRules;
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const ValidationRule& rule = rules[index];
        rows.push_back({rule.id(), "PDF/UA" + std::string(middleDot) + rule.clause,
                        rule.description, rule.contexts.value_or(std::vector<std::string>()),
                        index < pages.size() ? pages[index] : std::vector<std::int64_t>(),
                        FixQueue::toolForRule(rule)});
    }
    return rows;
}

} // namespace

SidebarPresentation SidebarPresentation::of(const LocalProject& project,
                                            const std::vector<StructureRow>& rows,
                                            const std::vector<AdvisoryFinding>& advisories,
                                            const std::vector<std::vector<std::int64_t>>& rulePages,
                                            bool busy, bool agentControl) {
    SidebarPresentation shown;
    const bool plan = project.edits.structure.has_value();
    shown.header =
        Text::counted(static_cast<std::int64_t>(rows.size()), plan ? "draft element" : "element",
                      plan ? "draft elements" : "elements") +
        (plan ? ", not yet in the PDF" : "");
    if (rows.empty()) {
        const std::optional<std::string>& reason = project.inspection->authoringReason;
        if (!reason)
            shown.emptyState = "Reopen this PDF to inspect authoring support.";
        else if (reason->empty())
            shown.emptyState = "Open the structure workspace to create tags for this PDF.";
        else
            shown.emptyState = *reason;
    }
    shown.structureButton = plan ? "Edit structure draft\u2026" : "Open structure workspace\u2026";
    shown.actionsEnabled = !busy && !agentControl;

    shown.summary = summaryOf(project);
    const PDFInspection& checked =
        project.evidence ? *project.evidence->inspection : *project.inspection;
    for (const Finding& finding : checked.checks)
        shown.documentChecks.push_back(checkRow(finding));
    for (const AdvisoryFinding& finding : advisories)
        shown.advisories.push_back(advisoryRow(finding));
    shown.independentFindings = ruleRows(project, rulePages);
    return shown;
}

std::string SidebarPresentation::symbol(std::string_view role) {
    if (role == "Document")
        return "doc.text";
    if (role == "Figure")
        return "photo";
    if (role == "Table" || role == "TH" || role == "TD")
        return "tablecells";
    if (role == "Link")
        return "link";
    if (role == "Form")
        return "rectangle.and.pencil.and.ellipsis";
    if (role == "L" || role == "LI")
        return "list.bullet";
    if (role.starts_with('H'))
        return "textformat.size";
    return "text.alignleft";
}

bool SidebarPresentation::matches(const StructureRow& row, const QString& search) {
    return search.isEmpty() ||
           QString::fromStdString(row.searchText).contains(search, Qt::CaseInsensitive);
}

bool SidebarPresentation::keepsSearch(const QString& search,
                                      const std::optional<StructureRow>& selected) {
    return search.isEmpty() || (selected && matches(*selected, search));
}

std::string SidebarPresentation::rowDetail(const StructureRow& row) {
    std::string detail = StructureRow::name(row.role);
    if (row.page)
        detail += std::string(middleDot) + "Page " + std::to_string(*row.page);
    return detail;
}

int SidebarPresentation::indent(std::int64_t depth) {
    return static_cast<int>(std::clamp<std::int64_t>(depth, 0, 4)) * 9;
}

std::string SidebarPresentation::statusText(std::string_view status) {
    if (status == "cannot-tell")
        return "Human review";
    QStringList words = QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size()))
                            .replace(QLatin1Char('-'), QLatin1Char(' '))
                            .split(QLatin1Char(' '));
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' ')).toStdString();
}

std::string SidebarPresentation::pageButton(std::int64_t page) {
    return "Show checked page " + std::to_string(page);
}

} // namespace pelorin
