// What the document sidebar shows, computed from the project and the model's state.

#include "Pelorin/model/panels/SidebarPresentation.h"
#include "core/evidence/FailedRulePages.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/storage/ProjectFixture.h"

namespace pelorin::test {
namespace {

StructureRow row(std::string id, std::string role, std::string searchText,
                 std::optional<std::int64_t> page = std::nullopt) {
    return {std::move(id), std::move(role), 0, page, "Title", std::move(searchText), false};
}

AdvisoryFinding advisory(const std::string& id, AdvisoryFinding::State state) {
    return {id, "Title of " + id, "Detail of " + id, state};
}

SidebarPresentation present(const LocalProject& project, std::vector<StructureRow> rows = {},
                            std::vector<AdvisoryFinding> advisories = {}, bool busy = false,
                            bool agent = false) {
    FailedRulePages rulePages;
    return SidebarPresentation::of(project, rows, advisories, rulePages.of(project.evidence), busy,
                                   agent);
}

TEST(SidebarPresentation, RowSymbolsCompareTheOwnRoleExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Document", "doc.text"},
        {"Figure", "photo"},
        {"Table", "tablecells"},
        {"TH", "tablecells"},
        {"TD", "tablecells"},
        {"Link", "link"},
        {"Form", "rectangle.and.pencil.and.ellipsis"},
        {"L", "list.bullet"},
        {"LI", "list.bullet"},
        {"H3", "textformat.size"},
        {"H", "textformat.size"},
        {"Header", "textformat.size"},
        {"P", "text.alignleft"},
        {"TR", "text.alignleft"},
        {"figure", "text.alignleft"},
        {"h1", "text.alignleft"},
        {"", "text.alignleft"},
    };
    for (const auto& [role, symbol] : cases)
        EXPECT_EQ(SidebarPresentation::symbol(role), symbol) << role;
}

TEST(SidebarPresentation, SearchMatchesTheTextAsTypedIgnoringCase) {
    const StructureRow figure = row("1", "Figure", "Figure Figure Harbour map  ");
    const StructureRow intro = row("2", "P", "P Paragraph Intro");
    struct Case {
        const char* search;
        bool figure;
        bool intro;
    };
    const Case cases[] = {
        {"", true, true},
        {"fig", true, false},
        {"FIG", true, false},
        {"harbour MAP", true, false},
        {" intro", false, true},      // the space before it is in the search text
        {"intro ", false, false},     // never trimmed
        {"para intro", false, false}, // never split into words
        {"a", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SidebarPresentation::matches(figure, QString::fromUtf8(c.search)), c.figure)
            << '"' << c.search << '"';
        EXPECT_EQ(SidebarPresentation::matches(intro, QString::fromUtf8(c.search)), c.intro)
            << '"' << c.search << '"';
    }
}

TEST(SidebarPresentation, ASelectionKeepsOnlyASearchThatListsItsRow) {
    const StructureRow figure = row("1", "Figure", "Figure Figure");
    EXPECT_TRUE(SidebarPresentation::keepsSearch(QString(), std::nullopt));
    EXPECT_TRUE(SidebarPresentation::keepsSearch(QString(), figure));
    EXPECT_TRUE(SidebarPresentation::keepsSearch(QStringLiteral("fig"), figure));
    EXPECT_FALSE(SidebarPresentation::keepsSearch(QStringLiteral("table"), figure));
    EXPECT_FALSE(SidebarPresentation::keepsSearch(QStringLiteral("fig"), std::nullopt))
        << "an element without a row is never listed";
}

TEST(SidebarPresentation, RowDetailAndIndent) {
    EXPECT_EQ(SidebarPresentation::rowDetail(row("1", "H2", "", 4)), "Heading 2 \u00B7 Page 4");
    EXPECT_EQ(SidebarPresentation::rowDetail(row("1", "P", "")), "Paragraph");
    EXPECT_EQ(SidebarPresentation::rowDetail(row("1", "Figure", "", 1)), "Figure \u00B7 Page 1");

    const std::pair<std::int64_t, int> indents[] = {{0, 0}, {1, 9}, {3, 27}, {4, 36}, {7, 36}};
    for (const auto& [depth, indent] : indents)
        EXPECT_EQ(SidebarPresentation::indent(depth), indent) << depth;
}

TEST(SidebarPresentation, StatusTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"pass", "Pass"},
        {"fail", "Fail"},
        {"not-present", "Not Present"},
        {"cannot-tell", "Human review"},
        {"needs-MORE-review", "Needs More Review"},
        {"", ""},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(SidebarPresentation::statusText(status), text) << status;
    EXPECT_EQ(SidebarPresentation::pageButton(3), "Show checked page 3");
}

TEST(SidebarPresentation, StructureHeaderEmptyStateAndButton) {
    struct Case {
        const char* name;
        std::size_t rows;
        bool plan;
        std::optional<std::string> reason;
        std::string header;
        std::optional<std::string> emptyState;
        std::string button;
    };
    const Case cases[] = {
        {"tags", 42, false, std::nullopt, "42 elements", std::nullopt,
         "Open structure workspace\u2026"},
        {"one tag", 1, false, "", "1 element", std::nullopt, "Open structure workspace\u2026"},
        {"no authoring report", 0, false, std::nullopt, "0 elements",
         "Reopen this PDF to inspect authoring support.", "Open structure workspace\u2026"},
        {"authoring possible", 0, false, "", "0 elements",
         "Open the structure workspace to create tags for this PDF.",
         "Open structure workspace\u2026"},
        {"the engine's reason", 0, false, "The pages are images.", "0 elements",
         "The pages are images.", "Open structure workspace\u2026"},
        {"a plan", 3, true, std::nullopt, "3 draft elements, not yet in the PDF", std::nullopt,
         "Edit structure draft\u2026"},
        {"an empty plan", 0, true, "", "0 draft elements, not yet in the PDF",
         "Open the structure workspace to create tags for this PDF.", "Edit structure draft\u2026"},
    };
    for (const Case& c : cases) {
        LocalProject project = sampleProject();
        PDFInspection inspection = *project.inspection;
        inspection.authoringReason = c.reason;
        project.inspection = inspection;
        if (c.plan)
            project.edits.structure.emplace();
        const SidebarPresentation shown =
            present(project, std::vector<StructureRow>(c.rows, row("1", "P", "P")));
        EXPECT_EQ(shown.header, c.header) << c.name;
        EXPECT_EQ(shown.emptyState, c.emptyState) << c.name;
        EXPECT_EQ(shown.structureButton, c.button) << c.name;
    }
}

TEST(SidebarPresentation, ActionsWaitForAFreeModelUnderThePersonsControl) {
    const LocalProject project = sampleProject();
    EXPECT_TRUE(present(project, {}, {}, false, false).actionsEnabled);
    EXPECT_FALSE(present(project, {}, {}, true, false).actionsEnabled);
    EXPECT_FALSE(present(project, {}, {}, false, true).actionsEnabled);
}

TEST(SidebarPresentation, SummaryOfTheLastValidation) {
    using Tone = SidebarPresentation::Tone;
    struct Case {
        const char* name;
        std::function<void(LocalProject&)> setUp;
        SidebarPresentation::Summary expected;
    };
    const auto withEvidence = [](std::function<void(ValidationEvidence&)> change) {
        return [change](LocalProject& project) {
            ValidationEvidence evidence = cleanEvidence();
            change(evidence);
            project.candidate = SharedBytes(byteView("%PDF-1.7 checked"));
            project.evidence = std::move(evidence);
        };
    };
    const Case cases[] = {
        {"not validated",
         [](LocalProject&) {},
         {"Ready to check",
          "doc.text.magnifyingglass",
          Tone::primary,
          {"Validate to create and check a separate output."}}},
        {"passed",
         withEvidence([](ValidationEvidence&) {}),
         {"Machine checks passed",
          "checkmark.shield.fill",
          Tone::success,
          {"PDF/UA-1 \u00B7 64 human review items remain"}}},
        {"failed rules",
         withEvidence([](ValidationEvidence& evidence) { evidence.machine->status = "fail"; }),
         {"Review findings",
          "exclamationmark.shield",
          Tone::primary,
          {"PDF/UA-1 \u00B7 64 human review items remain"}}},
        {"reviews count for this output; PDF 2.0 targets PDF/UA-2",
         withEvidence([](ValidationEvidence& evidence) {
             evidence.reviews.push_back(review(ReviewCatalog::criteria[0].id, "pass"));
             evidence.reviews.push_back(review(ReviewCatalog::criteria[1].id, "pass", earlierHash));
             editInspection(evidence,
                            [](PDFInspection& inspection) { inspection.pdfVersion = "2.0"; });
         }),
         {"Machine checks passed",
          "checkmark.shield.fill",
          Tone::success,
          {"PDF/UA-2 \u00B7 63 human review items remain"}}},
        {"validation did not finish",
         withEvidence([](ValidationEvidence& evidence) {
             evidence.executionStatus = std::string(ValidationEvidence::executionError);
             evidence.executionMessage = "Independent validation could not finish.";
         }),
         {"Review findings",
          "exclamationmark.shield",
          Tone::primary,
          {"PDF/UA-1 \u00B7 64 human review items remain",
           "Independent validation could not finish."}}},
    };
    for (const Case& c : cases) {
        LocalProject project = sampleProject();
        c.setUp(project);
        EXPECT_EQ(present(project).summary, c.expected) << c.name;
    }
}

TEST(SidebarPresentation, DocumentChecksComeFromTheShownStateOfTheDocument) {
    using Tone = SidebarPresentation::Tone;
    LocalProject project = sampleProject();
    PDFInspection source = *project.inspection;
    source.checks = {check("alt", "Figures", "fail", "2 figures lack text"),
                     check("lang", "Language", "pass"), check("forms", "Forms", "not-present"),
                     check("colour", "Colour", "cannot-tell"),
                     check("order", "Reading order", "needs-human-review")};
    project.inspection = source;
    const std::vector<SidebarPresentation::CheckRow> expected = {
        {"alt", "Figures", "Fail", "exclamationmark.circle", Tone::warning, "2 figures lack text",
         true},
        {"lang", "Language", "Pass", "checkmark.circle", Tone::success, "", false},
        {"forms", "Forms", "Not Present", "minus.circle", Tone::secondary, "", false},
        {"colour", "Colour", "Human review", "person.crop.circle.badge.questionmark",
         Tone::secondary, "", true},
        {"order", "Reading order", "Needs Human Review", "person.crop.circle.badge.questionmark",
         Tone::secondary, "", true},
    };
    EXPECT_EQ(present(project).documentChecks, expected) << "the source PDF without evidence";

    ValidationEvidence evidence = cleanEvidence();
    editInspection(
        evidence, [](PDFInspection& output) { output.checks = {check("alt", "Figures", "pass")}; });
    project.evidence = std::move(evidence);
    const SidebarPresentation shown = present(project);
    ASSERT_EQ(shown.documentChecks.size(), 1u) << "the checked output's checks with evidence";
    EXPECT_EQ(shown.documentChecks[0].status, "Pass");
}

TEST(SidebarPresentation, AdvisoryRowsOfferToolsUnlessOffOrUnavailable) {
    using Outcome = AdvisoryFinding::Outcome;
    const std::vector<AdvisoryFinding> findings = {
        advisory("advisory-bookmarks", AdvisoryFinding::State::toCheck(3)),
        advisory("advisory-links", AdvisoryFinding::State::toCheck(0)),
        advisory("advisory-color", {Outcome::nothingFlagged, 0}),
        advisory("advisory-language", {Outcome::unavailable, 0}),
        advisory("advisory-plain", {Outcome::off, 0}),
    };
    const SidebarPresentation shown = present(sampleProject(), {}, findings);
    const std::vector<SidebarPresentation::AdvisoryRow> expected = {
        {"advisory-bookmarks", "Title of advisory-bookmarks", "3 to check",
         "Detail of advisory-bookmarks", true},
        {"advisory-links", "Title of advisory-links", "0 to check", "Detail of advisory-links",
         true},
        {"advisory-color", "Title of advisory-color", "Nothing flagged", "Detail of advisory-color",
         true},
        {"advisory-language", "Title of advisory-language", "Not available",
         "Detail of advisory-language", false},
        {"advisory-plain", "Title of advisory-plain", "Off", "Detail of advisory-plain", false},
    };
    EXPECT_EQ(shown.advisories, expected);
}

// Each failed rule with its pages ascending, and the tab of the document tools that repairs it.
TEST(SidebarPresentation, IndependentFindingsListFailedRulesWithTheirPagesAscending) {
    LocalProject project = sampleProject();
    EXPECT_TRUE(present(project).independentFindings.empty()) << "no evidence";

    ValidationEvidence evidence = cleanEvidence();
    editInspection(evidence, [](PDFInspection& output) { output.pageCount = 9; });
    project.evidence = evidence;
    EXPECT_TRUE(present(project).independentFindings.empty()) << "no failed rule";

    const ValidationRule paged{std::vector<std::string>{"root/document[0]/pages[6]/content",
                                                        "root/document[0]/pages[2]",
                                                        "root/document[0]/pages[6]"},
                               "ISO 14289-1:2014", "7.1", "3", "Content is tagged."};
    const ValidationRule bare{std::nullopt, "ISO 14289-1:2014", "7.18.1", "2", "Forms."};
    const ValidationRule identification{std::nullopt, "ISO 14289-1:2014", "5", "1",
                                        "PDF/UA identification."};
    project.evidence->machine->status = "fail";
    project.evidence->machine->failedRules = {paged, bare, identification};
    const std::vector<SidebarPresentation::RuleRow> expected = {
        {"ISO 14289-1:20147.13",
         "PDF/UA \u00B7 7.1",
         "Content is tagged.",
         *paged.contexts,
         {3, 7},
         std::nullopt},
        {"ISO 14289-1:20147.18.12", "PDF/UA \u00B7 7.18.1", "Forms.", {}, {}, std::nullopt},
        {"ISO 14289-1:201451",
         "PDF/UA \u00B7 5",
         "PDF/UA identification.",
         {},
         {},
         FixTool::tools("Standard")},
    };
    EXPECT_EQ(present(project).independentFindings, expected);

    project.evidence->machine.reset();
    EXPECT_TRUE(present(project).independentFindings.empty()) << "no validator result";
}

} // namespace
} // namespace pelorin::test
