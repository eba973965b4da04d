// What the inspector panel shows for the open document, the selected element and the typed
// values: its sections, choices, enablement, captions and status line.

#include "Pelorin/model/panels/InspectorPresentation.h"
#include "tests/inspector/InspectorDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin::test {
namespace {

using Presentation = InspectorPresentation;

const PDFNode& inspectedNode(const LocalProject& project, const std::string& id) {
    for (const PDFNode& node : project.inspection->nodes) {
        if (node.id == id)
            return node;
    }
    throw std::out_of_range(id);
}

class InspectorPresentationTest : public ::testing::Test {
protected:
    LocalProject project = inspectorProject();
    Presentation::Inputs inputs;

    InspectorPresentationTest() {
        inputs.project = &project;
        inputs.canEdit = true;
    }
    // Selects an element with its derived values as the typed ones.
    void select(const std::string& id) {
        inputs.selected = inspectedNode(project, id);
        inputs.draft = InspectorDraft::fields(project, inputs.selected);
    }
    Presentation shown() const { return Presentation::make(inputs); }
};

TEST_F(InspectorPresentationTest, WithoutAProjectOnlyTheDocumentWorkingTimeAndNextStepShow) {
    inputs = {};
    const Presentation none = shown();
    EXPECT_EQ(none.roleCaption, "");
    EXPECT_FALSE(none.editable);
    EXPECT_FALSE(none.barriers);
    EXPECT_FALSE(none.structureDraft);
    EXPECT_FALSE(none.element);
    EXPECT_FALSE(none.table);
    EXPECT_FALSE(none.readingOrder);
    EXPECT_FALSE(none.evidence);
    EXPECT_FALSE(none.applyEnabled);
    EXPECT_EQ(none.status, "Draft saved locally");
}

TEST_F(InspectorPresentationTest, TheStatusLineAndApplyFollowTypedValuesAndSaving) {
    const struct {
        const char* name;
        bool canEdit;
        bool pending;
        bool saved;
        bool apply;
        const char* status;
    } cases[] = {
        {"typed", true, true, true, true, "Unapplied changes"},
        {"typed while closed", false, true, true, false, "Unapplied changes"},
        {"typed back to the derived values", true, false, true, false, "Draft saved locally"},
        {"still being written", true, false, false, false, "Saving draft\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inputs.canEdit = c.canEdit;
        inputs.pending = c.pending;
        inputs.saved = c.saved;
        EXPECT_EQ(shown().applyEnabled, c.apply);
        EXPECT_EQ(shown().status, c.status);
    }
}

TEST_F(InspectorPresentationTest, ElementSectionsFollowTheInspectedElement) {
    const struct {
        const char* name;
        const char* id;
        std::function<void(Presentation::Inputs&)> type;
        std::function<void(const Presentation&)> check;
    } cases[] = {
        {"a paragraph offers a paragraph and six headings",
         "3 0",
         {},
         [](const Presentation& p) {
             ASSERT_EQ(p.roleOptions.size(), 7u);
             EXPECT_EQ(p.roleOptions[0], (Presentation::Option{"Paragraph", "P"}));
             EXPECT_EQ(p.roleOptions[6], (Presentation::Option{"Heading 6", "H6"}));
             EXPECT_EQ(p.roleIndex, 0u);
             EXPECT_EQ(p.roleCaption, "Paragraph");
             EXPECT_TRUE(p.showRole);
             EXPECT_FALSE(p.showAlt);
             EXPECT_FALSE(p.showMathml);
             EXPECT_FALSE(p.table);
             EXPECT_EQ(p.content, "Sales grew in every region.");
             EXPECT_EQ(p.page, "1");
             EXPECT_EQ(p.reference, "3 0");
         }},
        {"the caption follows the typed role", "3 0", [](auto& in) { in.draft.role = "H2"; },
         [](const Presentation& p) {
             EXPECT_EQ(p.roleCaption, "Heading 2");
             EXPECT_EQ(p.roleIndex, 2u);
         }},
        {"a figure's own role matches no option",
         "2 0",
         {},
         [](const Presentation& p) {
             EXPECT_FALSE(p.roleIndex);
             EXPECT_EQ(p.roleCaption, "Figure");
             EXPECT_TRUE(p.showAlt);
         }},
        {"a cell offers only header and data cell",
         "8 0",
         {},
         [](const Presentation& p) {
             EXPECT_EQ(p.roleOptions, (std::vector<Presentation::Option>{{"Header cell", "TH"},
                                                                         {"Data cell", "TD"}}));
             EXPECT_TRUE(p.table);
             EXPECT_FALSE(p.scopeEnabled);
         }},
        {"a data cell typed as a header cell may choose a scope", "8 0",
         [](auto& in) { in.draft.role = "TH"; },
         [](const Presentation& p) { EXPECT_TRUE(p.scopeEnabled); }},
        {"a header cell typed as a data cell loses the scope choice at once", "7 0",
         [](auto& in) { in.draft.role = "TD"; },
         [](const Presentation& p) {
             EXPECT_FALSE(p.scopeEnabled);
             EXPECT_TRUE(p.editable);
             EXPECT_EQ(p.scopeIndex, 2u) << "Column";
         }},
        {"the formula's MathML shows whatever role is typed", "4 0",
         [](auto& in) { in.draft.role = "P"; },
         [](const Presentation& p) {
             EXPECT_TRUE(p.showMathml);
             EXPECT_FALSE(p.showRole);
         }},
        {"a malformed span widens its range rather than change", "8 0",
         [](auto& in) {
             in.draft.rowSpan = 0;
             in.draft.colSpan = 5000;
         },
         [](const Presentation& p) {
             EXPECT_EQ(p.rowRange, (std::pair<std::int64_t, std::int64_t>{0, 1000}));
             EXPECT_EQ(p.columnRange, (std::pair<std::int64_t, std::int64_t>{1, 5000}));
             EXPECT_EQ(p.rowsTitle, "Rows spanned: 0");
             EXPECT_EQ(p.columnsTitle, "Columns spanned: 5000");
         }},
        {"a child of a reorderable parent may move",
         "2 0",
         {},
         [](const Presentation& p) { EXPECT_TRUE(p.readingOrder); }},
        {"a top-level element may not",
         "1 0",
         {},
         [](const Presentation& p) { EXPECT_FALSE(p.readingOrder); }},
        {"nor a child of a parent that cannot be reordered",
         "8 0",
         {},
         [](const Presentation& p) { EXPECT_FALSE(p.readingOrder); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.id);
        if (c.type)
            c.type(inputs);
        const Presentation p = shown();
        EXPECT_TRUE(p.element);
        EXPECT_FALSE(p.structureDraft);
        c.check(p);
    }
}

TEST_F(InspectorPresentationTest, ANavigatorRowNamesTheSelectedContent) {
    select("2 0");
    inputs.selectedRow = StructureRow{"2 0", "Figure", 1, 1, "Chart of sales", "Figure", false};
    EXPECT_EQ(shown().content, "Chart of sales");
}

TEST_F(InspectorPresentationTest, AStructurePlanReplacesTheElementSections) {
    PDFEdits planned;
    planned.structure = std::vector<StructureItem>{};
    project.change(planned);
    select("3 0");
    Presentation p = shown();
    EXPECT_TRUE(p.structureDraft);
    EXPECT_FALSE(p.element);
    EXPECT_FALSE(p.table);
    EXPECT_FALSE(p.readingOrder);
    EXPECT_EQ(p.roleCaption, "");
    EXPECT_FALSE(p.draftElement);
    EXPECT_TRUE(p.editStructureEnabled);

    inputs.selectedRow = StructureRow{"3 0", "H1", 1, 2, "Sales", "H1", false};
    inputs.agentControl = true;
    p = shown();
    EXPECT_EQ(p.draftElement, (Presentation::Row{"Heading 1", "Sales"}));
    EXPECT_EQ(p.draftPage, "2");
    EXPECT_FALSE(p.editStructureEnabled);
}

TEST_F(InspectorPresentationTest, HeaderTogglesFollowTheCandidatesAndTheTypedSet) {
    select("8 0");
    EXPECT_TRUE(shown().noCandidates);
    EXPECT_TRUE(shown().headerToggles.empty());

    PDFNode unnamed = inspectedNode(project, "9 0");
    inputs.headerCandidates = {inspectedNode(project, "7 0"), unnamed};
    inputs.draft.headers = {"7 0", "unresolved:12 0"};
    const Presentation p = shown();
    EXPECT_FALSE(p.noCandidates);
    EXPECT_EQ(p.headerToggles,
              (std::vector<Presentation::HeaderToggle>{{"7 0", "Region", true},
                                                       {"9 0", "Header with no text", false}}));
    EXPECT_TRUE(p.unresolved);
    EXPECT_EQ(Presentation::clearingUnresolved(inputs.draft.headers),
              (std::set<std::string>{"7 0"}));
    inputs.draft.headers = {"7 0"};
    EXPECT_FALSE(shown().unresolved);
}

TEST_F(InspectorPresentationTest, EvidenceOrTheNextStep) {
    EXPECT_FALSE(shown().evidence);
    validate(project);
    const struct {
        const char* name;
        std::string status;
        bool busy;
        bool agent;
        const char* line;
        bool review;
        bool report;
    } cases[] = {
        {"a complete run", std::string(ValidationEvidence::executionComplete), false, false,
         "Checked output available", true, true},
        {"a failed run", std::string(ValidationEvidence::executionError), false, false,
         "Checks incomplete", true, true},
        {"another word", "completed", false, false, "Checks incomplete", true, true},
        {"while busy", "error", true, false, "Checks incomplete", false, false},
        {"under agent control", "error", false, true, "Checks incomplete", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project.evidence->executionStatus = c.status;
        inputs.busy = c.busy;
        inputs.agentControl = c.agent;
        const Presentation p = shown();
        EXPECT_TRUE(p.evidence);
        EXPECT_EQ(p.evidenceStatus, c.line);
        EXPECT_EQ(p.reviewRecorded, (Presentation::Row{"Review recorded", "0 of 64"}));
        EXPECT_EQ(p.reviewEnabled, c.review);
        EXPECT_EQ(p.reportEnabled, c.report);
        EXPECT_EQ(p.fingerprint, project.evidence->outputSHA256);
    }
}

// The engine's word on a faulty language entry stays below the field until another language is
// typed or drafted for the element.
TEST_F(InspectorPresentationTest, ALanguageIssueShowsWhileTheInspectedLanguageStands) {
    const std::string issue = "This tag's language is set but empty.";
    PDFInspection faulty = *project.inspection;
    for (PDFNode& node : faulty.nodes) {
        if (node.id == "3 0") {
            node.language = "";
            node.languageIssue = issue;
        }
    }
    project.inspection = faulty;
    const struct {
        const char* name;
        const char* id;
        std::function<void(Presentation::Inputs&)> type;
        std::optional<std::string> shown;
    } cases[] = {
        {"as inspected", "3 0", {}, issue},
        {"a language typed", "3 0", [](auto& in) { in.draft.nodeLanguage = "fr"; }, std::nullopt},
        {"another element", "2 0", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.id);
        if (c.type)
            c.type(inputs);
        EXPECT_EQ(shown().languageIssue, c.shown);
    }

    PDFEdits drafted;
    NodeEdit french;
    french.id = "3 0";
    french.language = "fr";
    drafted.nodes = {french};
    project.change(drafted);
    select("3 0");
    EXPECT_EQ(shown().languageIssue, std::nullopt) << "a drafted language";
}

TEST_F(InspectorPresentationTest, RepairBarriersAreJoinedIntoOneLine) {
    PDFInspection barred = *project.inspection;
    barred.repairBarriers = {"The file is encrypted.", "Its structure is damaged."};
    project.inspection = barred;
    EXPECT_EQ(shown().barriers, "The file is encrypted. Its structure is damaged.");
}

} // namespace
} // namespace pelorin::test
