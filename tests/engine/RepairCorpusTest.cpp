#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/StructurePlan.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/repair/RepairOperation.h"
#include "tests/engine/CaseName.h"
#include "tests/engine/FailedRules.h"
#include "tests/engine/RepairDrafts.h"
#include "tests/engine/TagTreeLinks.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

using test::failedRules;
using test::readFile;

// The draft a person makes from the inspection's findings: title, language, PDF/UA
// identification and tab order for the document; labels for unlabelled links and fields;
// alternative text for figures and formulas without one; a language for every tag whose own
// language the inspection reports as faulty (empty, or no language code); a column scope for
// header cells without one.
PDFEdits draftFor(const PDFInspection& inspection) {
    auto edits = PDFEdits::make(
        inspection.title.empty() ? "Conformance test file" : inspection.title, "en", {});
    edits.pdfuaPart = 1;
    edits.structureTabOrder = true;
    for (const auto& link : inspection.links) {
        if (link.label.empty()) {
            edits.links.push_back({link.id, "Link to the referenced place"});
        }
    }
    for (const auto& field : inspection.forms) {
        if (field.label.empty() && field.editable) {
            edits.forms.push_back({field.id, "Form field " + field.name});
        }
    }
    for (const auto& node : inspection.nodes) {
        NodeEdit edit;
        edit.id = node.id;
        const auto& role = node.effectiveRole;
        if ((role == "Figure" || role == "Formula") && node.alt.empty() &&
            node.actualText.empty()) {
            edit.alt = role == "Figure" ? "Illustration" : "Formula";
        }
        if (node.languageIssue) {
            edit.language = "en";
        }
        if (role == "TH" && node.scope.empty()) {
            edit.scope = "Column";
        }
        if (!edit.isEmpty()) {
            edits.nodes.push_back(edit);
        }
    }
    return edits;
}

struct CorpusRepair {
    std::string file;
    std::string rule; // the rule the file is made to fail, "<clause>-<test>"
};

class RepairCorpus : public testing::TestWithParam<CorpusRepair> {
protected:
    const test::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
};

TEST_P(RepairCorpus, DraftMendsTheTestedRuleAndBreaksNoOther) {
    const auto source = test::corpusFolder() / "pdfua1" / GetParam().file;
    const Bytes bytes = readFile(source);
    const auto before = failedRules(source);
    ASSERT_TRUE(before.contains(GetParam().rule));

    const auto inspection = engine::InspectOperation::inspect(SharedBytes(bytes));
    test::PdfFixture::write(bytes, folder / "source.pdf");
    const auto request = test::repairRequest(bytes, draftFor(inspection));
    if (!inspection.repairBarriers.empty()) {
        // What the inspection shows a barrier for (files qpdf had to recover) is refused whole.
        EXPECT_THROW(engine::RepairOperation::run(request, folder), LocalError);
        EXPECT_FALSE(fs::exists(folder / "candidate.pdf"));
        return;
    }
    engine::RepairOperation::run(request, folder);

    const auto after = failedRules(folder / "candidate.pdf");
    EXPECT_FALSE(after.contains(GetParam().rule));
    for (const auto& rule : after) {
        EXPECT_TRUE(before.contains(rule)) << "newly failed: " << rule;
    }
}

// Every PDF/UA-1 conformance file whose tested failure lies in what a draft mends: the PDF/UA
// identification (5), the displayed title (7.1-10), form field labels (7.18.1-3), the language of
// the document, its outline, annotations and tags (7.2-2, 7.2-21, 7.2-22, 7.2-24, 7.2-29,
// 7.2-34) and alternative text of figures (7.3-1). The other failing files of the suite test
// structure, content or fonts that the draft's edits do not touch; among them the languages of
// marked-content property lists (7.2-t29 g, h, i and p), which lie in page content a repair of a
// tagged document keeps as it is.
const CorpusRepair mendable[] = {
    {"5-t01-fail-a.pdf", "5-1"},           {"5-t03-fail-a.pdf", "5-3"},
    {"7.1-t10-fail-a.pdf", "7.1-10"},      {"7.1-t10-fail-b.pdf", "7.1-10"},
    {"7.18.1-t03-fail-a.pdf", "7.18.1-3"}, {"7.18.1-t03-fail-b.pdf", "7.18.1-3"},
    {"7.18.1-t03-fail-c.pdf", "7.18.1-3"}, {"7.18.1-t03-fail-d.pdf", "7.18.1-3"},
    {"7.2-t02-fail-a.pdf", "7.2-2"},       {"7.2-t21-fail-a.pdf", "7.2-21"},
    {"7.2-t22-fail-a.pdf", "7.2-22"},      {"7.2-t24-fail-a.pdf", "7.2-24"},
    {"7.2-t29-fail-a.pdf", "7.2-29"},      {"7.2-t29-fail-b.pdf", "7.2-29"},
    {"7.2-t29-fail-c.pdf", "7.2-29"},      {"7.2-t29-fail-d.pdf", "7.2-29"},
    {"7.2-t29-fail-e.pdf", "7.2-29"},      {"7.2-t29-fail-f.pdf", "7.2-29"},
    {"7.2-t29-fail-j.pdf", "7.2-29"},      {"7.2-t29-fail-k.pdf", "7.2-29"},
    {"7.2-t29-fail-l.pdf", "7.2-29"},      {"7.2-t29-fail-m.pdf", "7.2-29"},
    {"7.2-t29-fail-n.pdf", "7.2-29"},      {"7.2-t29-fail-o.pdf", "7.2-29"},
    {"7.2-t34-fail-a.pdf", "7.2-34"},      {"7.3-t01-fail-a.pdf", "7.3-1"},
    {"7.3-t01-fail-b.pdf", "7.3-1"},
};

INSTANTIATE_TEST_SUITE_P(Files, RepairCorpus, testing::ValuesIn(mendable),
                         [](const auto& parameter) {
                             return test::caseName(parameter.param.file);
                         });

class LanguageRepair : public RepairCorpus {};

// The document's and a tag's language entry, each missing, empty, no language code or sound: the
// draft a person makes from the inspection leaves no faulty entry and breaks no other rule.
TEST_F(LanguageRepair, TheDraftMendsEveryFaultyLanguageEntry) {
    const struct {
        const char* name;
        std::optional<std::string_view> catalog;
        std::optional<std::string_view> paragraph;
        bool faulty;
    } cases[] = {
        {"sound languages", "en-GB", "fr-CA", false},
        {"no tag language", "en-GB", std::nullopt, false},
        {"an empty tag language", "en-GB", "", true},
        {"a tag language that is no code", "en-GB", "fr_CA", true},
        {"an empty document language", "", std::nullopt, true},
        {"a document language that is no code", "en_GB", "fr-CA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = test::PdfFixture::languages(c.catalog, c.paragraph);
        test::PdfFixture::write(source, folder / "source.pdf");
        const auto before = failedRules(folder / "source.pdf");
        EXPECT_EQ(before.contains("7.2-29"), c.faulty);

        const auto edits = draftFor(engine::InspectOperation::inspect(SharedBytes(source)));
        const auto after = test::repairIn(folder, source, edits);
        EXPECT_EQ(after.language, "en");
        ASSERT_EQ(after.nodes.size(), 3u);
        EXPECT_FALSE(after.nodes[2].languageIssue);
        const auto failedAfter = failedRules(folder / "candidate.pdf");
        EXPECT_FALSE(failedAfter.contains("7.2-29"));
        for (const auto& rule : failedAfter) {
            EXPECT_TRUE(before.contains(rule)) << "newly failed: " << rule;
        }
    }
}

class StructurePlan : public RepairCorpus {};

// The fixtures' Helvetica is not embedded, so only the font rules (7.21) may still fail.
TEST_F(StructurePlan, TagsAnUntaggedDocumentSoThatOnlyTheFontRulesFail) {
    for (const auto& source : {test::PdfFixture::untaggedText(2), test::PdfFixture::links()}) {
        auto edits = draftFor(engine::InspectOperation::inspect(SharedBytes(source)));
        edits.structure = test::planFor(engine::InspectOperation::inspect(SharedBytes(source)));
        test::PdfFixture::write(source, folder / "source.pdf");
        engine::RepairOperation::run(test::repairRequest(source, edits), folder);
        for (const auto& rule : failedRules(folder / "candidate.pdf")) {
            EXPECT_TRUE(rule.starts_with("7.21.")) << "fails " << rule;
        }
    }
}

// Every piece of marked text of a document, sorted: what tags hold, then what no tag holds.
std::pair<std::vector<std::string>, std::vector<std::string>>
markedText(const PDFInspection& inspection) {
    std::vector<std::string> held;
    for (const auto& [node, marks] : inspection.nodeMarks.value()) {
        for (const auto& mark : marks) {
            held.push_back(mark.kind + " " + mark.text);
        }
    }
    std::vector<std::string> loose;
    for (const auto& mark : inspection.unmarked.value()) {
        loose.push_back(mark.kind + " " + mark.text);
    }
    std::ranges::sort(held);
    std::ranges::sort(loose);
    return {held, loose};
}

// A whole new structure a person could make of a tagged document: its first top tag becomes
// the Document, holding one element per tag that holds content or an annotation, in reading
// order (a P unless it is a figure, formula, link, form or annotation), each with the language
// it was read in; every other tag is merged into the Document.
std::vector<StructureItem> flattened(const PDFInspection& inspection) {
    std::map<std::string, const PDFNode*> nodes;
    for (const auto& node : inspection.nodes) {
        nodes.emplace(node.id, &node);
    }
    const auto languageOf = [&](const PDFNode* node) {
        while (node->language.empty() && node->parent && nodes.contains(*node->parent)) {
            node = nodes.at(*node->parent);
        }
        return node->language;
    };
    const auto& root = inspection.nodes.front();
    std::vector<StructureItem> plan{StructureItem::make(root.id, "Document", std::nullopt, {})};
    plan.front().merges = std::vector<std::string>{};
    const std::set<std::string> kept{"Figure", "Formula", "Link", "Form", "Annot"};
    for (const auto& node : inspection.nodes) {
        if (node.id == root.id) {
            continue;
        }
        const auto marks = inspection.nodeMarks->find(node.id);
        const bool holds = marks != inspection.nodeMarks->end() && !marks->second.empty();
        if (holds || kept.contains(node.effectiveRole)) {
            const auto role = kept.contains(node.effectiveRole) ? node.effectiveRole : "P";
            plan.push_back(StructureItem::make(node.id, role, root.id, {}));
            plan.back().language = languageOf(&node);
        } else {
            plan.front().merges->push_back(node.id);
        }
    }
    return plan;
}

// Real tagged files (the PDF/UA-1 files that pass their test) and a 500-page tagged document.
std::vector<std::pair<std::string, Bytes>> taggedDocuments() {
    std::vector<std::pair<std::string, Bytes>> documents;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(test::corpusFolder() / "pdfua1")) {
        if (entry.path().filename().string().find("-pass-") != std::string::npos) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    for (const auto& file : files) {
        documents.emplace_back(file.filename().string(), readFile(file));
    }
    documents.emplace_back("500 pages", test::PdfFixture::manyPages(500));
    return documents;
}

class TaggedRepair : public RepairCorpus {};

// A title and language draft and a whole new structure each repair every tagged document they
// may (those without barriers), and every piece of marked text stays marked once.
TEST_F(TaggedRepair, KeepsEveryMarkedCharacterMarkedOnce) {
    std::size_t restructured = 0;
    for (const auto& [name, bytes] : taggedDocuments()) {
        SCOPED_TRACE(name);
        const auto before = engine::InspectOperation::inspect(SharedBytes(bytes));
        if (before.nodes.empty() || !before.repairBarriers.empty() || !before.nodeMarks) {
            continue;
        }
        const auto titled =
            test::repairIn(folder, bytes, PDFEdits::make("Repaired manual", "de-DE", {}));
        EXPECT_EQ(titled.title, "Repaired manual");
        EXPECT_EQ(titled.language, "de-DE");
        EXPECT_EQ(markedText(titled), markedText(before));

        PDFEdits edits;
        edits.structure = flattened(before);
        // A structure whose roles the application would refuse is refused by the engine too.
        try {
            ::pelorin::StructurePlan::validate(*edits.structure, before);
        } catch (const LocalError&) {
            continue;
        }
        const auto after = test::repairIn(folder, bytes, edits);
        EXPECT_EQ(test::rolesOf(after), test::rolesOf(*edits.structure));
        EXPECT_EQ(markedText(after), markedText(before));
        const auto written = test::TagTreeLinks::open(folder / "candidate.pdf");
        EXPECT_EQ(test::TagTreeLinks(*written).problems, std::vector<std::string>{});
        if (name.ends_with(".pdf")) {
            const auto failedBefore = failedRules(test::corpusFolder() / "pdfua1" / name);
            for (const auto& rule : failedRules(folder / "candidate.pdf")) {
                EXPECT_TRUE(failedBefore.contains(rule)) << "newly failed: " << rule;
            }
        }
        ++restructured;
    }
    EXPECT_GT(restructured, 20U);
}

} // namespace
} // namespace pelorin
