// Bookmarks made from headings lead to the heading's tag as well as to its page, and the engine's
// bookmarks check and the independent validator judge the repaired file, and every way of writing
// a destination, alike.

#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"

#include "core/checks/HeadingOutline.h"
#include "core/json/JsonText.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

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

// The tagged fixture as a PDF 2.0 document (catalog /Version) with one bookmark, written as
// `item` (a dictionary in PDF syntax, without /Title and /Parent), and the catalog entries of
// `catalog`; in both, {page} stands for page 1 and {heading} for its H1 element.
Bytes bookmarked(const std::string& item, const std::string& catalog) {
    return test::PdfFixture::edited(test::PdfFixture::tagged(), [&](QPDF& pdf) {
        std::string heading;
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (object.isDictionary() && object.getKey("/S").isNameAndEquals("/H1")) {
                heading = test::ref(object);
            }
        }
        if (heading.empty()) {
            throw std::logic_error("the tagged fixture has no H1 element");
        }
        const std::string page = test::ref(pdf.getAllPages()[0]);
        auto parsed = [&](std::string syntax) {
            for (const auto& [placeholder, value] :
                 {std::pair<std::string, std::string>{"{page}", page}, {"{heading}", heading}}) {
                for (auto at = syntax.find(placeholder); at != std::string::npos;
                     at = syntax.find(placeholder, at)) {
                    syntax.replace(at, placeholder.size(), value);
                }
            }
            return QPDFObjectHandle::parse(&pdf, syntax);
        };
        QPDFObjectHandle root = pdf.getRoot();
        root.replaceKey("/Version", QPDFObjectHandle::newName("/2.0"));
        QPDFObjectHandle outlines =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines /Count 1 >>"));
        QPDFObjectHandle entry = pdf.makeIndirectObject(parsed(item));
        entry.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Quarterly garden report"));
        entry.replaceKey("/Parent", outlines);
        outlines.replaceKey("/First", entry);
        outlines.replaceKey("/Last", entry);
        root.replaceKey("/Outlines", outlines);
        for (const auto& [key, value] : parsed(catalog).getDictAsMap()) {
            root.replaceKey(key, value);
        }
    });
}

// Every way of writing a destination inside the document, judged once by the engine's bookmarks
// check and by the validator's PDF/UA-2 destination rules: a go-to action leads to its /SD, which
// must be an array that starts with a structure element; a /Dest, named or not, is judged by what
// it resolves to. The bookmarks check reads the outline only, so a catalog /OpenAction is the
// validator's alone.
TEST(StructureDestinationReading, TheBookmarksCheckAndTheValidatorReadEveryDestinationAlike) {
    const std::string toHeading = "/A << /S /GoTo /D [{page} /Fit] /SD [{heading} /Fit] >>";
    const struct {
        const char* name;
        std::string item;
        std::string catalog;
        bool bookmarkPasses;
        bool validatorPasses;
    } cases[] = {
        {"go-to action: /D a page, /SD the heading", "<< " + toHeading + " >>", "<< >>", true,
         true},
        {"/SD a name, though it names the heading",
         "<< /A << /S /GoTo /D [{page} /Fit] /SD /heading >> >>",
         "<< /Dests << /heading [{heading} /Fit] >> >>", false, false},
        {"/SD a string", "<< /A << /S /GoTo /D [{page} /Fit] /SD (heading) >> >>", "<< >>", false,
         false},
        {"/SD an empty array", "<< /A << /S /GoTo /D [{page} /Fit] /SD [] >> >>", "<< >>", false,
         false},
        {"/SD a page", "<< /A << /S /GoTo /D [{page} /Fit] /SD [{page} /Fit] >> >>", "<< >>", false,
         false},
        {"/D the heading, no /SD", "<< /A << /S /GoTo /D [{heading} /Fit] >> >>", "<< >>", false,
         false},
        {"/Dest the heading", "<< /Dest [{heading} /XYZ 72 800 0] >>", "<< >>", true, true},
        {"/Dest a page", "<< /Dest [{page} /Fit] >>", "<< >>", false, false},
        {"/Dest named by the catalog's /Dests, to the heading", "<< /Dest /heading >>",
         "<< /Dests << /heading << /D [{heading} /Fit] >> >> >>", true, true},
        {"/Dest named in the /Names tree, to a page", "<< /Dest (chapter) >>",
         "<< /Names << /Dests << /Names [(chapter) [{page} /Fit]] >> >> >>", false, false},
        {"/OpenAction a page", "<< " + toHeading + " >>", "<< /OpenAction [{page} /Fit] >>", true,
         false},
        {"/OpenAction a go-to action to the heading", "<< " + toHeading + " >>",
         "<< /OpenAction << /S /GoTo /D [{page} /Fit] /SD [{heading} /Fit] >> >>", true, true},
    };
    const test::TemporaryFolder temporary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = bookmarked(c.item, c.catalog);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(bytes));
        ASSERT_TRUE(inspection.outline && inspection.outline->size() == 1u);
        EXPECT_EQ(inspection.outline->front().page, 1);
        EXPECT_EQ(bookmarksCheck(inspection).status, c.bookmarkPasses ? "pass" : "fail")
            << bookmarksCheck(inspection).detail;
        const auto file = temporary.path() / "bookmarked.pdf";
        test::PdfFixture::write(bytes, file);
        EXPECT_EQ(destinationRuleFails(file, "ua2"), !c.validatorPasses);
    }
}

// An existing bookmark that leads to a page but to no tag, given its heading in the navigation
// editor (its id and title kept, its destination kept, the heading named): the repair writes a
// go-to action whose /D is the destination it had, named or explicit, and whose /SD is the
// heading, so the bookmarks check and the validator's PDF/UA-2 destination rules pass for it.
TEST(StructureDestinationReading, AnExistingBookmarkGivenItsTagKeepsItsDestinationAndGainsTheTag) {
    const struct {
        const char* name;
        std::string item;
        std::string catalog;
        std::string keptDestination; // the /D written, with {page} for page 1
    } cases[] = {
        {"a destination", "<< /Dest [{page} /XYZ 72 700 0] >>", "<< >>",
         "[ {page} /XYZ 72 700 0 ]"},
        {"a go-to action", "<< /A << /S /GoTo /D [{page} /Fit] >> >>", "<< >>", "[ {page} /Fit ]"},
        {"a destination named in the /Names tree", "<< /Dest (chapter) >>",
         "<< /Names << /Dests << /Names [(chapter) [{page} /Fit]] >> >> >>", "(chapter)"},
    };
    const test::TemporaryFolder temporary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = bookmarked(c.item, c.catalog);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(bytes));
        ASSERT_TRUE(inspection.outline && inspection.outline->size() == 1u);
        const OutlineEntry& existing = inspection.outline->front();
        ASSERT_EQ(existing.element, std::nullopt);
        ASSERT_EQ(bookmarksCheck(inspection).status, "fail");
        const auto heading = std::ranges::find(inspection.nodes, "H1", &PDFNode::role);
        ASSERT_NE(heading, inspection.nodes.end());

        auto edits = PDFEdits::make("Garden report", "en", {});
        OutlineEntry given{existing.id, std::nullopt, existing.title, std::nullopt};
        given.element = heading->id;
        edits.outline = std::vector<OutlineEntry>{given};
        const auto repaired = test::repairIn(temporary.path(), bytes, edits);
        ASSERT_TRUE(repaired.outline && repaired.outline->size() == 1u);
        const OutlineEntry& written = repaired.outline->front();
        EXPECT_EQ(written.page, 1);
        ASSERT_TRUE(written.element);
        const auto tag = std::ranges::find(repaired.nodes, *written.element, &PDFNode::id);
        ASSERT_NE(tag, repaired.nodes.end());
        EXPECT_EQ(tag->role, "H1");
        EXPECT_EQ(bookmarksCheck(repaired).status, "pass") << bookmarksCheck(repaired).detail;
        const auto candidate = temporary.path() / "candidate.pdf";
        EXPECT_FALSE(destinationRuleFails(candidate, "ua2"));

        QPDF output;
        output.processFile(candidate.string().c_str());
        auto action = output.getRoot().getKey("/Outlines").getKey("/First").getKey("/A");
        std::string kept = c.keptDestination;
        if (const auto at = kept.find("{page}"); at != std::string::npos)
            kept.replace(at, 6, test::ref(output.getAllPages()[0]));
        EXPECT_EQ(action.getKey("/D").unparseResolved(), kept);
        EXPECT_EQ(action.getKey("/S").unparse(), "/GoTo");
    }
}

} // namespace
} // namespace pelorin
