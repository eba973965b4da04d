#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"

#include "core/base/Text.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/structure/TaggingProposal.h"
#include "tests/engine/CaseName.h"
#include "tests/engine/FailedRules.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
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

INSTANTIATE_TEST_SUITE_P(
    Tools, ProposedTagsRepair,
    ::testing::Values(ToolOutput{"pdftex.pdf", "ua1"}, ToolOutput{"pdftex-lines.pdf", "ua1"},
                      ToolOutput{"writer.pdf", "ua1"}, ToolOutput{"ps2pdf.pdf", "ua1"},
                      ToolOutput{"ps2pdf-2.0.pdf", "ua2", 2}, ToolOutput{"groff.pdf", "ua1"},
                      ToolOutput{"cairo.pdf", "ua1"}),
    [](const auto& param) { return test::caseName(param.param.file); });

} // namespace
} // namespace pelorin
