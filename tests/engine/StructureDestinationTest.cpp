// Bookmarks made from headings lead to the heading's tag as well as to its page, and the engine's
// bookmarks check and the independent validator judge the repaired file alike.

#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"

#include "core/checks/HeadingOutline.h"
#include "core/json/JsonText.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace pelorin {
namespace {

// Whether the validator, with `flavour`, finds any destination of the file that is not a
// structure destination (ISO 14289-2, 8.8).
bool destinationRuleFails(const std::filesystem::path& file, const std::string& flavour) {
    const auto report =
        validator::Validator::validateFile(file.string(), *validator::Flavour::parse(flavour));
    return std::ranges::any_of(report.results, [](const auto& result) {
        return std::string_view(result.rule->clause) == "8.8" && result.outcome.failed() > 0;
    });
}

// One untagged page: a 24 pt heading "Planting notes" above a paragraph of two 12 pt lines, with
// the header version `version`.
Bytes headingAndParagraph(const std::string& version) {
    test::FixtureDocument document;
    test::ContentStream content;
    content.text(72, 740, 24, "Planting notes")
        .text(72, 700, 12, "Sow the beans in rows a hand apart once the frost")
        .text(72, 686, 12, "has gone, and water them every other evening.");
    document.addPage(content);
    test::FixtureDocument::WriteOptions options;
    options.pdfVersion = version;
    return document.bytes(options);
}

const Finding& bookmarksCheck(const PDFInspection& inspection) {
    return *std::ranges::find(inspection.checks, "navigation", &Finding::id);
}

struct Bookmarked {
    const char* name;
    Bytes source;
    std::int64_t pdfuaPart;
    // What becomes of the bookmark the heading proposal made.
    std::function<void(OutlineEntry&)> change;
    bool structureDestination;
};

using StructureDestination = test::OperationJob;

// The untagged page with a heading: its proposed tags, with a bookmark to the
// heading as the navigation editor makes it, repaired. A bookmark that leads to the heading's
// tag passes both judges; one that leads only to a page fails both on PDF 2.0 (PDF/UA-2) and
// passes on PDF 1.7 (PDF/UA-1 asks nothing of destinations).
TEST_F(StructureDestination, TheBookmarksCheckAndTheValidatorAgree) {
    const Bookmarked cases[] = {
        {"heading bookmark, PDF 2.0", headingAndParagraph("2.0"), 2, [](OutlineEntry&) {}, true},
        {"heading bookmark, PDF 1.7", headingAndParagraph("1.7"), 1, [](OutlineEntry&) {}, true},
        {"page bookmark, PDF 2.0", headingAndParagraph("2.0"), 2,
         [](OutlineEntry& entry) { entry.element.reset(); }, false},
        {"bookmark to an element the draft does not have, PDF 2.0", headingAndParagraph("2.0"), 2,
         [](OutlineEntry& entry) { entry.element = "no such element"; }, false},
        {"page bookmark, PDF 1.7", headingAndParagraph("1.7"), 1,
         [](OutlineEntry& entry) { entry.element.reset(); }, false},
    };
    for (const auto& [name, source, part, change, structure] : cases) {
        SCOPED_TRACE(name);
        write(source);
        auto edits = PDFEdits::make("Garden almanac", "en", {});
        edits.structure = result<TaggingProposal>(R"({"operation":"propose_tags"})").items;
        edits.pdfuaPart = part;
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        const auto headings = HeadingOutline::proposal(inspection, edits);
        ASSERT_EQ(headings.headings.size(), 1u);
        edits.outline = HeadingOutline::approved(headings, {headings.headings.front().id});
        ASSERT_EQ(edits.outline->front().element, headings.headings.front().id);
        change(edits.outline->front());

        const auto repaired = test::repairIn(folder, source, edits);
        ASSERT_TRUE(repaired.outline && repaired.outline->size() == 1u);
        const OutlineEntry& written = repaired.outline->front();
        EXPECT_EQ(written.page, 1);
        EXPECT_EQ(written.element.has_value(), structure);
        if (structure) {
            const auto heading = std::ranges::find(repaired.nodes, *written.element, &PDFNode::id);
            ASSERT_NE(heading, repaired.nodes.end());
            EXPECT_EQ(heading->role, "H1");
        }
        const bool judgedFailing = part == 2 && !structure;
        EXPECT_EQ(bookmarksCheck(repaired).status, judgedFailing ? "fail" : "pass")
            << bookmarksCheck(repaired).detail;
        EXPECT_EQ(destinationRuleFails(folder / "candidate.pdf", part == 2 ? "ua2" : "ua1"),
                  judgedFailing);
    }
}

} // namespace
} // namespace pelorin
