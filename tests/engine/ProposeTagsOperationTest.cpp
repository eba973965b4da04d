#include "tests/engine/OperationJob.h"

#include "core/base/Hashing.h"
#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

const std::string request = R"({"operation":"propose_tags"})";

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
    const auto proposal = result<TaggingProposal>(request);
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
    EXPECT_EQ(proposal.sourceSHA256, sha256(source));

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
        const auto proposal = result<TaggingProposal>(request);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        const auto held = holders(proposal, inspection);
        const auto heading = held.find("Planting notes");
        ASSERT_NE(heading, held.end());
        EXPECT_EQ(heading->second->role, c.role);
        if (c.role != "P") {
            EXPECT_EQ(proposal.notes.at(heading->second->id).reason,
                      "A short line set in bold, apart from the body text.");
        }
        const auto* paragraph = held.at("has gone, and water them every other evening.");
        EXPECT_EQ(paragraph->role, "P");
        EXPECT_EQ(paragraph == heading->second, c.role == "P" && c.headingY == 756);
    }
}

TEST_F(ProposeTagsOperation, RefusesATaggedDocument) {
    write(PdfFixture::tagged());
    const auto answered = reply<TaggingProposal>(request);
    EXPECT_EQ(answered.error.value_or(""),
              "This PDF already has tags. Edit its existing tags in the structure workspace.");
}

} // namespace
} // namespace pelorin
