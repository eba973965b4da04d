#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"

#include "core/base/Text.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/ContentTokenizer.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/structure/TaggingProposal.h"
#include "tests/engine/CaseName.h"
#include "tests/engine/FailedRules.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <qpdf/QPDFWriter.hh>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

using test::failedRules;

// An untagged PDF that a real tool wrote (tests/fixtures/untagged, with its source and the
// command that made it), and the flavour it is validated with.
struct ToolOutput {
    std::string file;
    std::string flavour;
    std::int64_t pdfuaPart = 1;
};

fs::path untaggedFolder() {
    return test::testSourceFolder().parent_path() / "fixtures" / "untagged";
}

// The scalars of UTF-8 `text` that are not white space, sorted.
std::vector<char32_t> visibleCharacters(std::string_view text) {
    std::vector<char32_t> characters;
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (int32_t at = 0; at < unicode.length(); at = unicode.moveIndex32(at, 1)) {
        const auto character = static_cast<char32_t>(unicode.char32At(at));
        if (!Text::isWhiteSpace(character) && character != U'\f') {
            characters.push_back(character);
        }
    }
    std::ranges::sort(characters);
    return characters;
}

// The text pdftotext reads from the file.
std::string pdftotext(const fs::path& file) {
    std::string text;
    FILE* pipe = popen(("pdftotext -q -enc UTF-8 '" + file.string() + "' -").c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, read);
    }
    EXPECT_EQ(pclose(pipe), 0) << "pdftotext failed";
    return text;
}

bool fontClause(const std::string& rule) {
    return rule.starts_with("7.21.") || rule.starts_with("8.4.5.");
}

std::string statusOf(const PDFInspection& inspection, const std::string& check) {
    const auto found = std::ranges::find(inspection.checks, check, &Finding::id);
    return found == inspection.checks.end() ? "" : found->status;
}

class ProposedTagsRepair : public test::OperationJob,
                           public ::testing::WithParamInterface<ToolOutput> {};

// Inspect, propose tags, repair with the proposal unchanged (with a title, a language, the tab
// order and the PDF/UA identification), inspect again: every character is marked exactly once,
// by a tag or as an artifact, the pages look exactly as before, and the validator finds nothing
// newly wrong apart from the unembedded fonts, which the tags do not touch.
TEST_P(ProposedTagsRepair, TagsEveryCharacterOnceAndChangesNoPixel) {
    const auto original = untaggedFolder() / GetParam().file;
    const auto source = test::readFile(original);
    ASSERT_FALSE(source.empty()) << original;
    write(source);
    const auto proposal = result<TaggingProposal>(R"({"operation":"propose_tags"})");
    auto edits = PDFEdits::make("Garden almanac", "en", {});
    edits.structure = proposal.items;
    edits.structureTabOrder = true;
    edits.pdfuaPart = GetParam().pdfuaPart;
    const auto repaired = result<PDFInspection>(json::encode(test::repairRequest(source, edits)));
    ASSERT_TRUE(fs::exists(folder / "candidate.pdf"));
    EXPECT_EQ(statusOf(repaired, "tags"), "pass");
    EXPECT_NE(statusOf(repaired, "headings"), "fail");

    PDFDocument before{SharedBytes(source)};
    PDFDocument after{SharedBytes(test::readFile(folder / "candidate.pdf"))};
    ASSERT_EQ(after.pageCount(), before.pageCount());
    std::string drawn;
    for (std::size_t page = 0; page < after.pageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const auto content = ContentCollector::collect(after, page);
        for (const auto& glyph : content.glyphs) {
            int marks = 0;
            const auto& run = content.runs[static_cast<std::size_t>(glyph.run)];
            for (int entry = run.markedContent; entry >= 0;
                 entry = content.markedContent[static_cast<std::size_t>(entry)].parent) {
                const auto& mark = content.markedContent[static_cast<std::size_t>(entry)];
                marks += mark.mcid || mark.tag == "Artifact" ? 1 : 0;
            }
            if (!visibleCharacters(glyph.text).empty()) {
                EXPECT_EQ(marks, 1) << glyph.text;
            }
            drawn += glyph.text;
        }
        const auto scale = RenderOptions::atScale(50.0 / 72);
        EXPECT_TRUE(PageRenderer::render(before, page, scale) ==
                    PageRenderer::render(after, page, scale));
    }
    EXPECT_EQ(visibleCharacters(drawn), visibleCharacters(pdftotext(original)));

    const auto failedBefore = failedRules(original, GetParam().flavour);
    for (const auto& rule : failedRules(folder / "candidate.pdf", GetParam().flavour)) {
        EXPECT_TRUE(failedBefore.contains(rule) || fontClause(rule)) << "newly failed: " << rule;
    }
}

class BarredContentRepair : public test::OperationJob {};

// The validator's verdict on a file: the rules it finds failed, or the sentence it stops with
// when it cannot judge the file at all.
std::string verdict(const fs::path& file) {
    try {
        const auto failed = failedRules(file);
        return std::to_string(failed.size()) + " rules failed";
    } catch (const std::exception& error) {
        return error.what();
    }
}

// The stream's data as the file holds it, still encoded.
std::string rawBytes(QPDFObjectHandle stream) {
    const auto data = stream.getRawStreamData();
    return {reinterpret_cast<const char*>(data->getBuffer()), data->getSize()};
}

// The marked-content sequences open at the first `marker` in content: BDC and BMC less EMC.
int openBefore(const std::string& content, const std::string& marker) {
    int open = 0;
    ContentTokenizer::forEachOperator(content.substr(0, content.find(marker)),
                                      [&](const ParsedOperator& op) {
                                          open += op.name == "BDC" || op.name == "BMC" ? 1 : 0;
                                          open -= op.name == "EMC" ? 1 : 0;
                                      });
    return open;
}

// A page whose content cannot be decoded, and a form that cannot be decoded drawn on another
// page, among good content: the inspection states it and bars nothing else, the repair tags the
// rest and leaves that content exactly as it was, the Do of the form unmarked, and the checks say
// what the validator says, that the content could not be read.
TEST_F(BarredContentRepair, TagsTheRestAndLeavesUndecodableContentAsItIs) {
    const auto source = test::PdfFixture::undecodableContent();
    write(source);

    const auto inspection = result<PDFInspection>(R"({"operation":"inspect"})");
    EXPECT_TRUE(inspection.repairBarriers.empty());
    EXPECT_EQ(inspection.authoringReason, "");
    const std::string barred = "2 pages hold content that could not be decoded, which stays "
                               "neither tagged nor marked as decoration.";
    const auto tags = std::ranges::find(inspection.checks, "tags", &Finding::id);
    ASSERT_NE(tags, inspection.checks.end());
    EXPECT_NE(tags->detail.find(barred), std::string::npos) << tags->detail;

    const auto proposal = result<TaggingProposal>(R"({"operation":"propose_tags"})");
    auto edits = PDFEdits::make("Lost pages", "en", {});
    edits.structure = proposal.items;
    edits.pdfuaPart = 1;
    const auto repaired = result<PDFInspection>(json::encode(test::repairRequest(source, edits)));
    const auto candidate = folder / "candidate.pdf";
    ASSERT_TRUE(fs::exists(candidate));
    EXPECT_EQ(statusOf(repaired, "tags"), "fail");
    const auto repairedTags = std::ranges::find(repaired.checks, "tags", &Finding::id);
    EXPECT_EQ(repairedTags->detail, barred);

    PDFDocument before{SharedBytes(source)};
    PDFDocument after{SharedBytes(test::readFile(candidate))};
    auto pagesBefore = before.objects().getAllPages();
    auto pagesAfter = after.objects().getAllPages();
    ASSERT_EQ(pagesAfter.size(), 3u);
    EXPECT_EQ(rawBytes(pagesAfter[1].getKey("/Contents")),
              rawBytes(pagesBefore[1].getKey("/Contents")));
    EXPECT_EQ(rawBytes(pagesAfter[2].getKey("/Resources").getKey("/XObject").getKey("/B")),
              "not deflated either");
    const auto third = ContentTokenizer::pageContent(pagesAfter[2]);
    EXPECT_EQ(openBefore(third, "/B Do"), 0) << third;
    EXPECT_NE(third.find("/P <</MCID"), std::string::npos) << third;
    const auto scale = RenderOptions::atScale(50.0 / 72);
    for (std::size_t page = 0; page < 3; ++page) {
        EXPECT_TRUE(PageRenderer::render(before, page, scale) ==
                    PageRenderer::render(after, page, scale))
            << "page " << page + 1;
    }
    EXPECT_EQ(verdict(candidate), verdict(folder / "source.pdf"));
}

class DescribedLinksRepair : public test::OperationJob {};

// The two links of PdfFixture::links() with no description, the second written directly in the
// page's /Annots, with no object of its own.
Bytes undescribedLinks() {
    PDFDocument document{SharedBytes(test::PdfFixture::links())};
    auto page = document.objects().getAllPages().at(0);
    auto annotations = page.getKey("/Annots");
    for (int index = 0; index < annotations.getArrayNItems(); ++index) {
        annotations.getArrayItem(index).removeKey("/Contents");
    }
    annotations.setArrayItem(1, annotations.getArrayItem(1).shallowCopy());
    QPDFWriter writer(document.objects());
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.write();
    const std::unique_ptr<Buffer> buffer(writer.getBuffer());
    return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// The road through a manual's links: propose tags, describe every link the inspection lists, and
// repair. The engine's links check passes, and the validator finds every link in a Link element
// and described in its /Contents (ISO 14289-1 7.18.5), the direct one too, which the repair makes
// an object of its own.
TEST_F(DescribedLinksRepair, EveryLinkDescribedPassesTheLinkChecks) {
    const auto source = undescribedLinks();
    write(source);
    const auto inspection = result<PDFInspection>(R"({"operation":"inspect"})");
    ASSERT_EQ(inspection.links.size(), 2u);
    EXPECT_EQ(statusOf(inspection, "links"), "fail");
    const auto proposal = result<TaggingProposal>(R"({"operation":"propose_tags"})");
    auto edits = PDFEdits::make("Garden club", "en", {});
    edits.structure = proposal.items;
    edits.structureTabOrder = true;
    for (const auto& link : inspection.links) {
        edits.links.push_back({link.id, "Link on page " + std::to_string(link.page)});
    }
    const auto repaired = result<PDFInspection>(json::encode(test::repairRequest(source, edits)));
    EXPECT_EQ(statusOf(repaired, "links"), "pass");
    EXPECT_EQ(statusOf(repaired, "tab-order"), "pass");
    const auto failed = failedRules(folder / "candidate.pdf");
    for (const char* rule : {"7.18.5-1", "7.18.5-2", "7.18.3-1"}) {
        EXPECT_FALSE(failed.contains(rule)) << rule;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ProposedTagsRepair,
    ::testing::Values(ToolOutput{"pdftex.pdf", "ua1"}, ToolOutput{"pdftex-lines.pdf", "ua1"},
                      ToolOutput{"writer.pdf", "ua1"}, ToolOutput{"ps2pdf.pdf", "ua1"},
                      ToolOutput{"ps2pdf-2.0.pdf", "ua2", 2}, ToolOutput{"groff.pdf", "ua1"},
                      ToolOutput{"cairo.pdf", "ua1"}),
    [](const auto& param) { return test::caseName(param.param.file); });

} // namespace
} // namespace pelorin
