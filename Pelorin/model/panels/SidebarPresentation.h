#pragma once

#include "core/checks/AdvisoryFinding.h"
#include "core/guidance/FixTool.h"
#include "core/project/LocalProject.h"
#include "core/structure/StructureRow.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Everything the document sidebar shows of the open project, computed from values: the Structure
// section's header, empty state and structure button, and the Checks section's summary, engine
// checks, advisory checks and the independent validator's failed rules. The sidebar draws this
// and forwards the person's input; it decides nothing itself.
struct SidebarPresentation {
    // How a text or symbol is coloured: the text colour, the secondary text colour, or a brand
    // colour.
    enum class Tone { primary, secondary, success, warning };

    // The summary of the last validation, or the invitation to validate.
    struct Summary {
        std::string title;
        std::string symbol;
        Tone tone = Tone::primary;
        // Smaller, secondary lines under the title.
        std::vector<std::string> lines;

        bool operator==(const Summary&) const = default;
    };
    // One engine check: its label, its detail and whether it offers its repair tools.
    struct CheckRow {
        std::string id;
        std::string title;
        std::string status;
        std::string symbol;
        Tone tone = Tone::secondary;
        std::string detail;
        bool offersTools = false;

        bool operator==(const CheckRow&) const = default;
    };
    // One advisory check.
    struct AdvisoryRow {
        std::string id;
        std::string title;
        std::string state;
        std::string detail;
        bool offersTools = false;

        bool operator==(const AdvisoryRow&) const = default;
    };
    // One failed rule of the independent validator with the checked pages it names, ascending,
    // and the tab of the document tools that repairs it, if one does.
    struct RuleRow {
        std::string id;
        std::string label;
        std::string description;
        std::vector<std::string> contexts;
        std::vector<std::int64_t> pages;
        std::optional<FixTool> tool;

        bool operator==(const RuleRow&) const = default;
    };

    // "42 elements", or "42 draft elements, not yet in the PDF" while the draft holds a plan.
    std::string header;
    // Why there are no tags, shown under "No tags yet"; nothing while there are rows.
    std::optional<std::string> emptyState;
    std::string structureButton;
    // The structure button and every "Open related tools" button act only while the model is
    // free and the person is in control.
    bool actionsEnabled = false;

    Summary summary;
    std::vector<CheckRow> documentChecks;
    std::vector<AdvisoryRow> advisories;
    // Empty when the section is not shown.
    std::vector<RuleRow> independentFindings;

    static constexpr std::string_view emptyTitle = "No tags yet";
    static constexpr std::string_view openToolsTitle = "Open related tools";

    // Never fails. `rows` are the model's structure rows of `project`, `advisories` its advisory
    // findings and `rulePages` the pages of its evidence's failed rules in their order (the
    // model's `failedRulePages`).
    static SidebarPresentation of(const LocalProject& project,
                                  const std::vector<StructureRow>& rows,
                                  const std::vector<AdvisoryFinding>& advisories,
                                  const std::vector<std::vector<std::int64_t>>& rulePages,
                                  bool busy, bool agentControl);

    // The symbol shown in front of a row of the role (exact comparison).
    static std::string symbol(std::string_view role);
    // Whether a row is listed under the search: every row for an empty search, else the rows whose
    // search text contains the search as typed, ignoring case.
    static bool matches(const StructureRow& row, const QString& search);
    // Whether a search may stay when `selected` becomes the selected row: an empty search, or one
    // that lists that row. A selected element without a row clears any search.
    static bool keepsSearch(const QString& search, const std::optional<StructureRow>& selected);
    // The line under a row's title: "Heading 2 · Page 4", or the role's name without a page.
    static std::string rowDetail(const StructureRow& row);
    // The leading indentation of a row, in device-independent pixels (depths from 4 up alike).
    static int indent(std::int64_t depth);
    // "Human review" for "cannot-tell", else each word of the status capitalised ("Not Present").
    static std::string statusText(std::string_view status);
    // "Show checked page 3".
    static std::string pageButton(std::int64_t page);
};

} // namespace pelorin
