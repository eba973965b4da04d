#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"

#include "core/base/Hashing.h"
#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

const std::string proposeRequest = R"({"operation":"propose_tags"})";

// Three pages, each with a running header, a chapter heading, a paragraph of two lines, a list
// of two items and its page number; the first also shows an image.
Bytes untaggedChapters() {
    FixtureDocument document;
    for (int page = 1; page <= 3; ++page) {
        ContentStream content;
        content.text(72, 810, 9, "Garden almanac")
            .text(72, 740, 24, "Chapter " + std::to_string(page))
            .text(72, 700, 12, "The garden grew well this quarter and the pond")
            .text(72, 686, 12, "filled up after the spring rain.")
            .text(72, 640, 12, "1. Prune the trees")
            .text(72, 600, 12, "2. Order new seeds")
            .text(290, 30, 10, std::to_string(page));
        if (page == 1) {
            content.image("Im1", 72, 300, 100, 100);
        }
        auto added = document.addPage(content);
        if (page == 1) {
            added.getKey("/Resources")
                .replaceKey(
                    "/XObject",
                    QPDFObjectHandle::newDictionary(
                        {{"/Im1", document.addStream(std::string(4, '\x80'),
                                                     "<< /Type /XObject /Subtype /Image "
                                                     "/Width 2 /Height 2 /ColorSpace "
                                                     "/DeviceGray /BitsPerComponent 8 >>")}}));
        }
    }
    return document.bytes();
}

using ProposeTagsOperation = test::OperationJob;

TEST_F(ProposeTagsOperation, PlansEveryContentItemOnceFromTheLayout) {
    const auto source = untaggedChapters();
    write(source);
    const auto proposal = result<TaggingProposal>(proposeRequest);
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
    EXPECT_EQ(proposal.sourceSHA256, sha256(source));
    // Every element, the Document root and the list items included, shows its reason, so the
    // proposal can be accepted as it stands.
    EXPECT_EQ(proposal.accepted(inspection), proposal.items);

    // The role each content item received, by its text.
    std::map<std::string, std::string> roles;
    std::map<std::string, std::string> textOf;
    for (const auto& item : inspection.content.value()) {
        textOf[item.id] = item.kind == "image" ? "image" : item.text;
    }
    std::size_t assigned = 0;
    for (const auto& element : proposal.items) {
        for (const auto& id : element.content) {
            roles[textOf.at(id) + " p" +
                  std::to_string(proposal.notes.at(element.id).page.value_or(0))] = element.role;
            ++assigned;
        }
    }
    EXPECT_EQ(assigned, inspection.content->size());
    EXPECT_EQ(static_cast<std::size_t>(proposal.summary.contentItems), assigned);
    const std::map<std::string, std::string> expected = {
        {"Garden almanac p1", "Artifact"},
        {"Chapter 1 p1", "H1"},
        {"The garden grew well this quarter and the pond filled up after the spring rain. p1", "P"},
        {"1. Prune the trees p1", "LBody"},
        {"2. Order new seeds p1", "LBody"},
        {"1 p1", "Artifact"},
        {"image p1", "Figure"},
        {"Chapter 2 p2", "H1"},
        {"3 p3", "Artifact"},
    };
    for (const auto& [text, role] : expected) {
        EXPECT_EQ(roles[text], role) << text;
    }
    EXPECT_EQ(proposal.summary.flagged, 1); // the figure
    EXPECT_EQ(proposal.summary.roles.at("L"), 3);
    EXPECT_EQ(proposal.flagged().at(0).role, "Figure");
    EXPECT_FALSE(proposal.warnings.empty());
}

// One page: a 12 pt line "Planting notes" (Helvetica-Bold /F2, or Helvetica /F1 in `font`) at
// `headingY`, then two paragraphs of two 12 pt lines each in `bodyFont`. At 770 the line stands
// apart; at 756 it is drawn close enough to the paragraph under it to share its text block.
Bytes boldLine(std::string_view font, double headingY, std::string_view bodyFont) {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream content;
    content.text(72, headingY, 12, "Planting notes", font)
        .text(72, 740, 12, "Sow the beans in rows a hand apart once the frost", bodyFont)
        .text(72, 726, 12, "has gone, and water them every other evening.", bodyFont)
        .text(72, 690, 12, "Thin the lettuces when they show four leaves and", bodyFont)
        .text(72, 676, 12, "keep the slugs away with a ring of grit.", bodyFont);
    document.addPage({content.str()}, resources);
    return document.bytes();
}

// The element that holds each run of text, by the run's text, whether the element holds the
// run or its whole block.
std::map<std::string, const StructureItem*> holders(const TaggingProposal& proposal,
                                                    const PDFInspection& inspection) {
    std::map<std::string, const StructureItem*> holder;
    for (const auto& element : proposal.items) {
        for (const auto& id : element.content) {
            holder[id] = &element;
        }
    }
    std::map<std::string, const StructureItem*> held;
    for (const auto& item : inspection.content.value()) {
        for (const auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
            held[run.text] = holder.contains(item.id) ? holder.at(item.id) : holder.at(run.id);
        }
    }
    return held;
}

TEST_F(ProposeTagsOperation, ABoldLineOfBodySizeIntroducingParagraphsIsAHeading) {
    const struct {
        std::string_view name;
        std::string_view font;
        double headingY;
        std::string role;
        std::string_view bodyFont = "F1";
    } cases[] = {
        {"bold, apart", "F2", 770, "H1"},
        {"bold, in the paragraph's block", "F2", 756, "H1"},
        {"regular, apart", "F1", 770, "P"},
        {"regular, in the paragraph's block", "F1", 756, "P"},
        {"bold, as all the text is", "F2", 770, "P", "F2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = boldLine(c.font, c.headingY, c.bodyFont);
        write(source);
        const auto proposal = result<TaggingProposal>(proposeRequest);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        const auto held = holders(proposal, inspection);
        const auto heading = held.find("Planting notes");
        ASSERT_NE(heading, held.end());
        EXPECT_EQ(heading->second->role, c.role);
        if (c.role != "P") {
            EXPECT_EQ(proposal.notes.at(heading->second->id).reason,
                      "A short line set in bold, apart from the body text.");
        }
        // A regular line drawn in the paragraph's block ends short of it: a paragraph of its own.
        const auto* paragraph = held.at("has gone, and water them every other evening.");
        EXPECT_EQ(paragraph->role, "P");
        EXPECT_NE(paragraph, heading->second);
    }
}

// One page: a 16 pt heading, a 24 pt heading, a 12 pt bold line and another 16 pt heading, each
// over a paragraph of 12 pt text, then a 24 pt line of spaces.
Bytes headingsOfThreeSizes() {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream content;
    double y = 800;
    for (const auto& [size, heading] : std::vector<std::pair<double, std::string>>{
             {16, "Sowing"}, {24, "Harvest"}, {12, "Storing"}, {16, "Drying"}}) {
        content.text(72, y, size, heading, size == 12 ? "F2" : "F1")
            .text(72, y - 40, 12, "Keep the seed trays on the sill and turn them daily")
            .text(72, y - 54, 12, "so that the seedlings grow straight towards the light.");
        y -= 150;
    }
    content.text(72, 150, 24, "     ");
    document.addPage({content.str()}, resources);
    return document.bytes();
}

// Headings are ranked by size, larger first and bold ones below, but in reading order they start
// at H1 and never skip a level; text of nothing but spaces is no heading.
TEST_F(ProposeTagsOperation, HeadingsStartAtTheTopLevelAndNeverSkipOne) {
    const auto source = headingsOfThreeSizes();
    write(source);
    const auto proposal = result<TaggingProposal>(proposeRequest);
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
    std::map<std::string, std::string> textOf;
    for (const auto& item : inspection.content.value()) {
        textOf[item.id] = item.text;
    }
    std::vector<std::pair<std::string, std::string>> headings;
    std::string blankRole;
    for (const auto& element : proposal.items) {
        for (const auto& id : element.content) {
            if (element.role.starts_with("H")) {
                headings.emplace_back(textOf.at(id), element.role);
            }
            if (textOf.at(id).empty()) {
                blankRole = element.role;
            }
        }
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sowing", "H1"}, {"Harvest", "H1"}, {"Storing", "H2"}, {"Drying", "H2"}};
    EXPECT_EQ(headings, expected);
    EXPECT_EQ(blankRole, "Artifact");
    EXPECT_EQ(proposal.summary.roles.at("H1"), 2);
    EXPECT_EQ(proposal.summary.roles.at("H2"), 2);
}

// Six pages of a manual: a title page; a contents page with a block of entries and a roman page
// number; then sections numbered to three depths under a running head that changes with the
// section and ends with the page number, with a title of its own on the right. "1.1 Beans" is drawn
// in one block with its paragraph; page 4 has a small table with a bold first row and a bold number
// alone;
// "2.2.1" and "2.2.2" are bold lines at body size; the last paragraph opens with a drop capital.
Bytes smallManual() {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    const auto paragraph = [](ContentStream& content, double y) {
        content.text(72, y, 12, "Keep the seed trays on the sill and turn them daily")
            .text(72, y - 14, 12, "so that the seedlings grow straight towards the light.");
    };
    ContentStream title;
    title.text(72, 700, 28, "Garden Manual")
        .text(72, 650, 16, "Release 2.1")
        .text(72, 620, 12, "2026-05-01");
    ContentStream contents;
    contents.text(72, 760, 20, "Contents");
    double y = 720;
    for (const std::string entry :
         {"1 Sowing", "1.1 Beans", "1.2 Peas", "2 Harvest", "2.1 Storing"}) {
        contents.text(72, y, 12, entry + " . . . . . . . . . . " + std::string(1, entry[0]));
        y -= 20;
    }
    contents.text(290, 30, 10, "ii");
    std::vector<ContentStream> pages(4);
    const std::vector<std::string> heads = {"1. Sowing 3", "1.2. Peas 4", "2. Harvest 5",
                                            "2.2. Drying 6"};
    const std::vector<std::string> titles = {"BEANS", "PEAS", "CROPS", "RACKS"};
    for (std::size_t page = 0; page < pages.size(); ++page) {
        pages[page].text(72, 810, 9, heads[page]).text(400, 810, 9, titles[page]);
    }
    pages[0]
        .text(72, 740, 20, "1 Sowing")
        .text(72, 700, 14.4, "1.1 Beans")
        .text(72, 682, 12, "Sow the beans in rows a hand apart once the frost")
        .text(72, 668, 12, "has gone, and water them every other evening.");
    pages[1].text(72, 740, 14.4, "1.2 Peas");
    paragraph(pages[1], 700);
    pages[1]
        .text(72, 600, 12, "Crop", "F2")
        .text(200, 600, 12, "Rows", "F2")
        .text(330, 600, 12, "Weeks", "F2")
        .text(72, 580, 12, "Beans")
        .text(200, 580, 12, "4")
        .text(330, 580, 12, "10")
        .text(72, 500, 12, "3", "F2");
    paragraph(pages[1], 460);
    pages[2].text(72, 740, 20, "2 Harvest").text(72, 700, 14.4, "2.1 Storing");
    paragraph(pages[2], 660);
    pages[3].text(72, 740, 14.4, "2.2 Drying");
    paragraph(pages[3], 700);
    pages[3].text(72, 640, 12, "2.2.1 Racks", "F2");
    paragraph(pages[3], 610);
    pages[3].text(72, 560, 12, "2.2.2 Nets", "F2");
    paragraph(pages[3], 530);
    pages[3].text(72, 470, 36, "W").text(110, 480, 12, "ater the racks on dry mornings only.");
    document.addPage({title.str()}, resources);
    document.addPage({contents.str()}, resources);
    for (const auto& page : pages) {
        document.addPage({page.str()}, resources);
    }
    return document.bytes();
}

// Headings hold their own line only and take one level per numbering depth; title-page lines,
// table cells, numbers alone and drop capitals are no headings; the running heads and page numbers
// are artifacts; the contents page is a TOC after its title, a heading, with a TOCI per entry line.
TEST_F(ProposeTagsOperation, ReadsHeadingsFurnitureAndContentsFromAManualsLayout) {
    const auto source = smallManual();
    write(source);
    const auto proposal = result<TaggingProposal>(proposeRequest);
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
    EXPECT_EQ(proposal.accepted(inspection), proposal.items);
    const auto held = holders(proposal, inspection);
    const auto roleOf = [&](const std::string& text) {
        const auto found = held.find(text);
        return found == held.end() ? std::string("(none)") : found->second->role;
    };
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Garden Manual", "P"},
        {"Release 2.1", "P"},
        {"2026-05-01", "P"},
        {"Contents", "H1"},
        {"1.1 Beans . . . . . . . . . . 1", "TOCI"},
        {"2.1 Storing . . . . . . . . . . 2", "TOCI"},
        {"ii", "Artifact"},
        {"1. Sowing 3", "Artifact"},
        {"1.2. Peas 4", "Artifact"},
        {"2.2. Drying 6", "Artifact"},
        {"PEAS", "Artifact"},
        {"1 Sowing", "H1"},
        {"1.1 Beans", "H2"},
        {"Sow the beans in rows a hand apart once the frost", "P"},
        {"1.2 Peas", "H2"},
        {"Crop", "TH"},
        {"Weeks", "TH"},
        {"3", "P"},
        {"2 Harvest", "H1"},
        {"2.1 Storing", "H2"},
        {"2.2 Drying", "H2"},
        {"2.2.1 Racks", "H3"},
        {"2.2.2 Nets", "H3"},
        {"W", "P"},
    };
    for (const auto& [text, role] : expected) {
        EXPECT_EQ(roleOf(text), role) << text;
    }
    // One TOC holds the five entries, each entry its own line; the title stands before it.
    std::map<std::string, const StructureItem*> byId;
    for (const auto& element : proposal.items) {
        byId[element.id] = &element;
    }
    const auto* entry = held.at("1.2 Peas . . . . . . . . . . 1");
    EXPECT_EQ(entry->content.size(), 1U);
    EXPECT_EQ(byId.at(entry->parent.value())->role, "TOC");
    EXPECT_NE(held.at("Contents")->parent, entry->parent);
    EXPECT_EQ(proposal.summary.roles.at("TOC"), 1);
    EXPECT_EQ(proposal.summary.roles.at("TOCI"), 5);
    // The heading drawn in one block with its paragraph leaves the paragraph whole.
    EXPECT_EQ(held.at("has gone, and water them every other evening."),
              held.at("Sow the beans in rows a hand apart once the frost"));
}

// Prose set larger than the code listings that hold most of the text is body text too: a size
// that holds much of the text is no heading's.
TEST_F(ProposeTagsOperation, ProseSetLargerThanMostOfTheTextIsNoHeading) {
    ContentStream content;
    double y = 800;
    for (int line = 0; line < 8; ++line) {
        content.text(72, y, 8,
                     "dh_make --createorig -p gentoo_0.9.12 --single x" + std::to_string(line));
        y -= 10;
    }
    for (int paragraph = 0; paragraph < 3; ++paragraph) {
        y -= 30;
        content.text(72, y, 10, "Normal packages are made from upstream programs that")
            .text(72, y - 12, 10, "their authors publish apart from the distribution.");
        y -= 12;
    }
    FixtureDocument document;
    document.addPage(content);
    const auto source = document.bytes();
    write(source);
    const auto proposal = result<TaggingProposal>(proposeRequest);
    EXPECT_EQ(proposal.summary.roles.count("H1"), 0U);
    EXPECT_EQ(proposal.summary.roles.at("P"), 4);
}

// Chapters whose label ("Chapter 1", or a spelled number "ONE" whose word "CHAPTER" above it
// is drawn apart) is set apart above the title, in another size: each chapter is one heading
// holding its label and its title, all chapters at one level, their sections below them.
TEST_F(ProposeTagsOperation, AChaptersLabelAndTitleAreOneHeading) {
    for (const auto& labels : {std::pair{"Chapter 1", "Chapter 2"}, std::pair{"ONE", "TWO"}}) {
        SCOPED_TRACE(labels.first);
        FixtureDocument document;
        for (int chapter = 1; chapter <= 2; ++chapter) {
            ContentStream content;
            content.text(72, 760, 20, chapter == 1 ? labels.first : labels.second)
                .text(72, 690, 24, chapter == 1 ? "Getting started" : "First steps")
                .text(72, 650, 14.4, std::to_string(chapter) + ".1 Social dynamics");
            double y = 620;
            for (int line = 0; line < 6; ++line) {
                content.text(72, y, 12, "Keep the seed trays on the sill and turn them every day.");
                y -= 14;
            }
            document.addPage(content);
        }
        const auto source = document.bytes();
        write(source);
        const auto proposal = result<TaggingProposal>(proposeRequest);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        EXPECT_EQ(proposal.accepted(inspection), proposal.items);
        const auto held = holders(proposal, inspection);
        for (const auto& [label, title] : {std::pair{labels.first, "Getting started"},
                                           std::pair{labels.second, "First steps"}}) {
            EXPECT_EQ(held.at(label), held.at(title)) << label;
            EXPECT_EQ(held.at(label)->role, "H1") << label;
            EXPECT_EQ(held.at(label)->content.size(), 2U) << label; // drawn as two blocks
        }
        EXPECT_EQ(held.at("1.1 Social dynamics")->role, "H2");
        EXPECT_EQ(held.at("2.1 Social dynamics")->role, "H2");
    }
}

// Content drawn by one Do that a repair cannot mark apart: a form drawn on both pages, and a
// form drawn twice inside another form; each page also shows text of its own.
Bytes formsDrawnRepeatedly(bool nested) {
    FixtureDocument document;
    const std::string newsletter = "BT /F1 18 Tf 72 760 Td (Garden club newsletter) Tj ET "
                                   "BT /F1 12 Tf 72 700 Td (Members meet on Mondays.) Tj ET";
    auto form = document.addForm(nested ? "BT /F1 12 Tf 72 700 Td (Garden club) Tj ET" : newsletter,
                                 document.resources());
    if (nested) {
        auto inner = document.resources();
        inner.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Fm1", form}}));
        form = document.addForm("q 1 0 0 1 0 0 cm /Fm1 Do Q q 1 0 0 1 0 -300 cm /Fm1 Do Q", inner);
    }
    auto resources = document.resources();
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Fm1", form}}));
    for (int page = 1; page <= (nested ? 1 : 2); ++page) {
        ContentStream content;
        content.text(72, 600, 12, "The pond filled up after the spring rain.")
            .text(72, 560, 12, "Page " + std::to_string(page) + " of the notes.");
        document.addPage({"/Fm1 Do\n" + content.str()}, resources);
    }
    return document.bytes();
}

// Items drawn by one Do share one element, flagged for a person, and the repair accepts the
// proposal unchanged.
TEST_F(ProposeTagsOperation, KeepsContentThatCannotBeMarkedApartInOneElement) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested form" : "form on every page");
        const auto source = formsDrawnRepeatedly(nested);
        write(source);
        const auto proposal = result<TaggingProposal>(proposeRequest);
        std::map<std::int64_t, std::set<std::string>> formHolders; // by page
        for (const auto& element : proposal.items) {
            for (const auto& id : element.content) {
                if (id.find('/') != std::string::npos) {
                    formHolders[proposal.notes.at(element.id).page.value_or(0)].insert(element.id);
                }
            }
        }
        ASSERT_EQ(formHolders.size(), nested ? 1U : 2U);
        for (const auto& [page, elements] : formHolders) {
            ASSERT_EQ(elements.size(), 1U) << "page " << page;
            const auto& note = proposal.notes.at(*elements.begin());
            EXPECT_TRUE(note.flagged);
            EXPECT_TRUE(note.reason.ends_with("which cannot be tagged apart.")) << note.reason;
        }

        auto edits = PDFEdits::make("Garden notes", "en", {});
        edits.structure = proposal.items;
        const auto repaired =
            reply<PDFInspection>(json::encode(test::repairRequest(source, edits)));
        EXPECT_TRUE(repaired.ok) << repaired.error.value_or("");
    }
}

TEST_F(ProposeTagsOperation, RefusesATaggedDocument) {
    write(PdfFixture::tagged());
    const auto answered = reply<TaggingProposal>(proposeRequest);
    EXPECT_EQ(answered.error.value_or(""),
              "This PDF already has tags. Edit its existing tags in the structure workspace.");
}

} // namespace
} // namespace pelorin
