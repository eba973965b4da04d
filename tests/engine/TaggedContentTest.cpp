// Whether all page content is tagged or an artifact: the engine's "Tagged structure" check and
// the validator's ISO 14289-1 7.1 tests 1 to 3 give one verdict, and the repair of a proposal
// leaves no marks of another document behind in the figures it imported.
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/ContentTokenizer.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"
#include "tests/engine/TagTreeLinks.h"
#include "tests/support/FixtureDocument.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using test::FixtureDocument;

std::string statusOf(const PDFInspection& inspection, const std::string& check) {
    const auto found = std::ranges::find(inspection.checks, check, &Finding::id);
    return found == inspection.checks.end() ? "" : found->status;
}

// The ISO 14289-1 7.1 tests 1 to 3 (artifacts and tagged content) that the validator fails for
// the file.
std::set<int> failedContentTests(const fs::path& file) {
    std::set<int> failed;
    const auto report =
        validator::Validator::validateFile(file.string(), *validator::Flavour::parse("ua1"));
    for (const auto& result : report.results) {
        if (std::string(result.rule->clause) == "7.1" && result.rule->testNumber <= 3 &&
            result.outcome.failed() > 0) {
            failed.insert(result.rule->testNumber);
        }
    }
    return failed;
}

class TaggedContent : public test::OperationJob {};

// One tagged page whose structure is a Document holding one P, which claims MCID 0 of the page
// (and nothing else). The page shows `content`; /Fm1 is a form XObject showing `form`.
Bytes taggedPage(const std::string& content, const std::string& form) {
    FixtureDocument document;
    auto resources = document.resources();
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary(
                                         {{"/Fm1", document.addForm(form, document.resources())}}));
    auto page = document.addPage({content}, resources, "<< /StructParents 0 >>");
    auto root = document.add("<< /Type /StructTreeRoot >>");
    auto part = document.add("<< /Type /StructElem /S /Document >>");
    auto paragraph = document.add("<< /Type /StructElem /S /P /K 0 >>");
    paragraph.replaceKey("/Pg", page);
    paragraph.replaceKey("/P", part);
    part.replaceKey("/P", root);
    part.replaceKey("/K", QPDFObjectHandle::newArray({paragraph}));
    root.replaceKey("/K", part);
    root.replaceKey("/ParentTree",
                    document.parse("<< /Nums [ 0 [ " + test::ref(paragraph) + " ] ] >>"));
    root.replaceKey("/ParentTreeNextKey", QPDFObjectHandle::newInteger(1));
    document.catalog().replaceKey("/StructTreeRoot", root);
    document.catalog().replaceKey("/MarkInfo", document.parse("<< /Marked true >>"));
    return document.bytes();
}

// Content inside a sequence that a tag claims, or an artifact, and content that is neither or
// both (one inside the other), drawn by the page or by a form it draws: the engine's check
// passes exactly when the validator's tests 1 to 3 all pass. A sequence whose MCID no tag claims
// tags nothing, and content inside several sequences belongs to the tag of any of them.
TEST_F(TaggedContent, TheEngineCheckAndTheValidatorGiveOneVerdict) {
    const std::string tagged = "/P <</MCID 0>> BDC BT /F1 12 Tf 72 700 Td (Tagged) Tj ET EMC\n";
    const std::string text = "BT /F1 12 Tf 72 600 Td (Loose) Tj ET\n";
    const std::string rule = "0 0 m 100 0 l S\n";
    const struct {
        const char* name;
        std::string content;
        std::string form;
        bool sound; // every piece of content is tagged or an artifact, never both
    } cases[] = {
        {"tagged", tagged, "", true},
        {"an artifact beside a tag", tagged + "/Artifact BMC " + rule + "EMC\n", "", true},
        {"text outside any sequence", tagged + text, "", false},
        {"a tag name without an MCID", tagged + "/P BMC " + text + "EMC\n", "", false},
        {"an MCID no tag claims", tagged + "/P <</MCID 5>> BDC " + text + "EMC\n", "", false},
        {"an artifact inside an MCID no tag claims",
         tagged + "/Span <</MCID 5>> BDC /Artifact BMC " + rule + "EMC EMC\n", "", true},
        {"an artifact inside a tag",
         "/P <</MCID 0>> BDC " + text + "/Artifact BMC " + rule + "EMC EMC\n", "", false},
        {"a tag inside an artifact", "/Artifact BMC " + tagged + "EMC\n", "", false},
        {"a form drawn inside a tag, with an MCID of its own no tag claims",
         "/P <</MCID 0>> BDC /Fm1 Do EMC\n", "/Span <</MCID 3>> BDC " + text + "EMC\n", true},
        {"a form drawn outside any sequence", tagged + "/Fm1 Do\n", text, false},
        {"a form drawn inside a tag, with an artifact", "/P <</MCID 0>> BDC /Fm1 Do EMC\n",
         text + "/Artifact BMC " + rule + "EMC\n", false},
        {"a form drawn as an artifact", tagged + "/Artifact BMC /Fm1 Do EMC\n", text + rule, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = taggedPage(c.content, c.form.empty() ? rule : c.form);
        write(source);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        EXPECT_EQ(statusOf(inspection, "tags"), c.sound ? "pass" : "fail");
        EXPECT_EQ(failedContentTests(folder / "source.pdf").empty(), c.sound);
    }
}

enum class Drawing { once, twice, nested };

// An untagged page that draws a figure imported from a tagged PDF: a form XObject that keeps
// its /StructParents and the marks of the document it came from, a /Span with MCID 7 (its
// properties inline or named in the form's resources) around a label and a line, and a
// pagination artifact. The page draws the form once, twice, or once inside another form; its
// own content, copied from a tagged PDF too, keeps a /P with MCID 7 and the page /StructParents.
Bytes importedFigure(Drawing drawing, bool namedProperties) {
    FixtureDocument document;
    auto figureResources = document.resources();
    figureResources.replaceKey("/Properties", document.parse("<< /MC7 << /MCID 7 >> >>"));
    const std::string span = namedProperties ? "/Span /MC7 BDC\n" : "/Span <</MCID 7>> BDC\n";
    auto figure = document.addForm(
        span + "BT /F1 12 Tf 72 640 Td (Imported label) Tj ET\n0 0 1 rg 72 600 100 2 re f\nEMC\n"
               "/Artifact <</Type /Pagination>> BDC BT /F1 8 Tf 72 560 Td (7) Tj ET EMC\n",
        figureResources);
    figure.getDict().replaceKey("/StructParents", QPDFObjectHandle::newInteger(0));
    auto drawn = figure;
    if (drawing == Drawing::nested) {
        auto outerResources = document.resources();
        outerResources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Fm1", figure}}));
        drawn = document.addForm("q /Fm1 Do Q\n", outerResources);
    }
    auto resources = document.resources();
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Fm1", drawn}}));
    std::string content = "BT /F1 18 Tf 72 780 Td (Garden report) Tj ET\n/P <</MCID 7>> BDC\n"
                          "BT /F1 12 Tf 72 740 Td (The figure shows the beds.) Tj ET\nEMC\n"
                          "q /Fm1 Do Q\n";
    if (drawing == Drawing::twice) {
        content += "q 1 0 0 1 200 0 cm /Fm1 Do Q\n";
    }
    document.addPage({content}, resources, "<< /StructParents 4 >>");
    return document.bytes();
}

// The forms of a PDF and their decoded content, after the content of its first page (with a
// null form).
std::vector<std::pair<QPDFObjectHandle, std::string>> formsOf(QPDF& pdf) {
    std::vector<std::pair<QPDFObjectHandle, std::string>> forms{
        {QPDFObjectHandle::newNull(), ContentTokenizer::pageContent(pdf.getAllPages().front())}};
    for (auto object : pdf.getAllObjects()) {
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
            forms.emplace_back(object, ContentTokenizer::formContent(object));
        }
    }
    return forms;
}

// The proposal for a page with an imported figure, repaired: the page's and the figure's own
// marks are gone (the sequences with an MCID no element claims, and where the page marks the
// figure's drawing whole, its artifact too), a form keeps /StructParents only when its content
// holds the new tree's MCIDs, the engine's check and the validator agree that everything is tagged
// or an artifact, and the page looks as before.
TEST_F(TaggedContent, ARepairedProposalKeepsNoMarksOfAnImportedFigure) {
    const struct {
        const char* name;
        Drawing drawing;
        bool namedProperties;
    } cases[] = {
        {"drawn once", Drawing::once, false},
        {"drawn once, named properties", Drawing::once, true},
        {"drawn twice", Drawing::twice, false},
        {"drawn inside another form", Drawing::nested, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = importedFigure(c.drawing, c.namedProperties);
        write(source);
        const auto proposal = result<TaggingProposal>(R"({"operation":"propose_tags"})");
        auto edits = PDFEdits::make("Garden report", "en", {});
        edits.structure = proposal.items;
        const auto repaired =
            result<PDFInspection>(json::encode(test::repairRequest(source, edits)));
        ASSERT_TRUE(fs::exists(folder / "candidate.pdf"));
        EXPECT_EQ(statusOf(repaired, "tags"), "pass");
        EXPECT_EQ(failedContentTests(folder / "candidate.pdf"), std::set<int>{});

        const auto written = test::TagTreeLinks::open(folder / "candidate.pdf");
        EXPECT_EQ(test::TagTreeLinks(*written).problems, std::vector<std::string>{});
        for (auto& [form, content] : formsOf(*written)) {
            EXPECT_EQ(content.find("MCID 7"), std::string::npos) << content;
            EXPECT_EQ(content.find("/MC7"), std::string::npos) << content;
            if (form.isNull()) {
                continue;
            }
            const bool marked = content.find("MCID") != std::string::npos;
            EXPECT_EQ(form.getDict().hasKey("/StructParents"), marked) << content;
            if (c.drawing != Drawing::once) {
                EXPECT_EQ(content.find("Artifact"), std::string::npos) << content;
            }
        }

        PDFDocument before{SharedBytes(source)};
        PDFDocument after{SharedBytes(test::readFile(folder / "candidate.pdf"))};
        const auto scale = RenderOptions::atScale(50.0 / 72);
        EXPECT_TRUE(PageRenderer::render(before, 0, scale) ==
                    PageRenderer::render(after, 0, scale));
        fs::remove(folder / "candidate.pdf");
    }
}

} // namespace
} // namespace pelorin
