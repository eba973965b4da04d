#include "tests/engine/OperationJob.h"

#include "core/base/Hashing.h"
#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <map>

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

TEST_F(ProposeTagsOperation, RefusesATaggedDocument) {
    write(PdfFixture::tagged());
    const auto answered = reply<TaggingProposal>(request);
    EXPECT_EQ(answered.error.value_or(""),
              "This PDF already has tags. Edit its existing tags in the structure workspace.");
}

} // namespace
} // namespace pelorin
