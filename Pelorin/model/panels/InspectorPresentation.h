#pragma once

#include "Pelorin/model/panels/InspectorDraft.h"
#include "core/model/PDFNode.h"
#include "core/project/LocalProject.h"
#include "core/structure/StructureRow.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// Everything the inspector panel shows, worked out from the open document and the typed values:
// which sections appear, the choices of its pickers and which one is current, which controls
// may be used, and its captions and status line. The panel draws exactly this.
struct InspectorPresentation {
    // What the panel is drawn from. `project` is null while no document is open.
    struct Inputs {
        const LocalProject* project = nullptr;
        std::optional<PDFNode> selected;
        std::optional<StructureRow> selectedRow;
        std::vector<PDFNode> headerCandidates;
        bool canEdit = false;
        bool busy = false;
        bool agentControl = false;
        bool saved = true;
        InspectorDraft::Fields draft;
        bool pending = false;
    };

    // One choice of a picker: the words shown and the value stored.
    struct Option {
        std::string text;
        std::string value;
        friend bool operator==(const Option&, const Option&) = default;
    };

    // One explicit-header switch of a table cell.
    struct HeaderToggle {
        std::string id;
        std::string title;
        bool on = false;
        friend bool operator==(const HeaderToggle&, const HeaderToggle&) = default;
    };

    // A label and its value, one row of a section.
    using Row = std::pair<std::string, std::string>;

    // The header bar: the display name of the typed role, empty when none is shown.
    std::string roleCaption;
    // The repair barriers, joined; absent when the document has none.
    std::optional<std::string> barriers;
    // Every editing control (the document's, the element's and the cell's) is enabled only
    // while editing is open; disabled ones keep showing the typed values.
    bool editable = false;

    // "Structure draft", in place of the element sections while a structure plan exists.
    bool structureDraft = false;
    std::optional<Row> draftElement;
    std::optional<std::string> draftPage;
    bool editStructureEnabled = false;

    // The selected element's sections.
    bool element = false;
    std::string content;
    std::optional<std::string> page;
    bool showRole = false;
    std::vector<Option> roleOptions;
    // The option of the typed role; none when it matches no option.
    std::optional<std::size_t> roleIndex;
    bool showAlt = false;
    // What the engine found wrong with the element's own language, shown below its language
    // field while the typed language is still the inspected one.
    std::optional<std::string> languageIssue;
    bool showMathml = false;
    std::string reference;

    // "Table relationships", for an inspected header or data cell.
    bool table = false;
    bool scopeEnabled = false;
    std::optional<std::size_t> scopeIndex;
    std::string rowsTitle;
    std::string columnsTitle;
    // The span ranges: 1 to 1,000, widened to hold the derived value, so a value out of range is
    // shown as it is and never changed by showing it.
    std::pair<std::int64_t, std::int64_t> rowRange{1, 1000};
    std::pair<std::int64_t, std::int64_t> columnRange{1, 1000};
    bool noCandidates = false;
    std::vector<HeaderToggle> headerToggles;
    bool unresolved = false;

    // "Reading order": the element can move among its siblings.
    bool readingOrder = false;

    // "Evidence", or "Next step" without it.
    bool evidence = false;
    std::string evidenceStatus;
    Row reviewRecorded;
    bool reviewEnabled = false;
    bool reportEnabled = false;
    std::string fingerprint;

    // The bottom bar.
    bool applyEnabled = false;
    std::string status;

    static InspectorPresentation make(const Inputs& inputs);

    // The choices of the scope picker, in order.
    static const std::vector<Option>& scopeOptions();
    // The role choices for an element of inspected role `role`.
    static std::vector<Option> roleChoices(const std::string& role);
    // A table cell ("TH" or "TD"): the only element whose table fields, header cells among them,
    // are shown.
    static bool isCellRole(const std::string& role);
    // `headers` without the references that could not be resolved.
    static std::set<std::string> clearingUnresolved(const std::set<std::string>& headers);
    // Whether `headers` hold a reference that could not be resolved.
    static bool hasUnresolved(const std::set<std::string>& headers);

    static constexpr const char* unresolvedPrefix = "unresolved:";
};

} // namespace pelorin
