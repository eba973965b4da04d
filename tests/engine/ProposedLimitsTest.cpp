#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"
#include "engine/ops/ScatteredGlyphs.h"
#include "engine/ops/TagProposer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelorin {
namespace {

PDFContentItem textItem(const std::string& id, std::int64_t page, const std::string& text) {
    PDFContentItem item;
    item.id = id;
    item.page = page;
    item.kind = "text";
    item.text = text;
    const double x = 10.0 * static_cast<double>(std::hash<std::string>{}(id) % 50);
    item.bounds = std::vector<double>{x, 300, x + 8, 310};
    return item;
}

// `letters` one-character items and `words` items of several characters on page 1, and a page 2
// of ordinary text.
std::vector<PDFContentItem> page(std::size_t letters, std::size_t words,
                                 const std::string& letter = "k") {
    std::vector<PDFContentItem> items;
    for (std::size_t i = 0; i < letters; ++i) {
        items.push_back(textItem("letter " + std::to_string(i), 1, letter));
    }
    for (std::size_t i = 0; i < words; ++i) {
        items.push_back(textItem("word " + std::to_string(i), 1, "Hamlet"));
    }
    items.push_back(textItem("blank", 1, "  "));
    items.push_back(textItem("body", 2, "To be, or not to be."));
    return items;
}

// Letters strewn over a page count only in their hundreds and as nearly all of its text.
TEST(ScatteredGlyphs, FindsPagesOfLettersAlone) {
    struct Case {
        const char* name;
        std::size_t letters;
        std::size_t words;
        std::string letter;
        bool found;
    };
    const std::vector<Case> cases = {
        {"two hundred letters", 200, 0, "k", true},
        {"one letter short", 199, 0, "k", false},
        {"nine in ten", 200, 22, "k", true},
        {"fewer than nine in ten", 200, 23, "k", false},
        {"a letter of several bytes", 200, 0, "\xC3\xA9", true},
        {"a letter with white space around it", 200, 0, " k ", true},
        {"two letters each", 200, 0, "ok", false},
    };
    for (const auto& c : cases) {
        const auto found = engine::ScatteredGlyphs::find(page(c.letters, c.words, c.letter));
        EXPECT_EQ(found.contains(1), c.found) << c.name;
        EXPECT_FALSE(found.contains(2)) << c.name;
        if (c.found) {
            EXPECT_EQ(found.at(1).size(), c.letters) << c.name;
        }
    }
}

PDFInspection inspectionOf(std::vector<PDFContentItem> items) {
    PDFInspection inspection;
    inspection.sha256 = "source";
    inspection.pageCount = 2;
    inspection.content = std::move(items);
    return inspection;
}

// The letters of such a page are one flagged Figure, which a person accepts as it is; the rest of
// the document is tagged as ever.
TEST(ScatteredGlyphs, AreOneFlaggedFigure) {
    const auto inspection = inspectionOf(page(300, 5));
    const auto proposal = engine::TagProposer::propose(inspection, {}, {}, {}, {});
    EXPECT_EQ(proposal.accepted(inspection), proposal.items);
    const auto figures = std::ranges::count_if(
        proposal.items, [](const StructureItem& item) { return item.role == "Figure"; });
    ASSERT_EQ(figures, 1);
    const auto figure = std::ranges::find_if(
        proposal.items, [](const StructureItem& item) { return item.role == "Figure"; });
    EXPECT_EQ(figure->content.size(), 300U);
    EXPECT_TRUE(proposal.notes.at(figure->id).flagged);
    EXPECT_LT(proposal.items.size(), 20U);
}

// A document that needs more elements than a structure plan holds is refused with a sentence of
// its own, not with a plan's complaint about its ids.
TEST(TagProposer, RefusesAProposalLargerThanAPlan) {
    std::vector<PDFContentItem> items;
    for (std::int64_t i = 0; i < 100'000; ++i) {
        PDFContentItem image;
        image.id = "image " + std::to_string(i);
        image.page = 1 + i / 1'000;
        image.kind = "image";
        image.bounds = std::vector<double>{72, 72, 144, 144};
        items.push_back(std::move(image));
    }
    try {
        engine::TagProposer::propose(inspectionOf(std::move(items)), {}, {}, {}, {});
        ADD_FAILURE() << "a proposal of 100,001 elements was made";
    } catch (const LocalError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Tags cannot be proposed for this document: it would need more than 100,000 "
                  "tags, more than one structure plan holds.");
    }
}

} // namespace
} // namespace pelorin
