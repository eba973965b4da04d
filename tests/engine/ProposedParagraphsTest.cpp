#include "tests/engine/OperationJob.h"

#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;

// The text of the content item or run `id` of an inspection.
std::string textOf(const PDFInspection& inspection, const std::string& id) {
    for (const auto& item : inspection.content.value()) {
        if (item.id == id) {
            return item.text;
        }
        const auto runs = item.children.value_or(std::vector<PDFContentItem>{});
        if (const auto run = std::ranges::find(runs, id, &PDFContentItem::id); run != runs.end()) {
            return run->text;
        }
    }
    ADD_FAILURE() << "no content item " << id;
    return {};
}

// Page resources with Helvetica as /F1 and Courier, a fixed-pitch face, as /F2.
QPDFObjectHandle withCourier(FixtureDocument& document) {
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey(
        "/F2", document.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"));
    return resources;
}

class ProposedParagraphs : public test::OperationJob {
protected:
    // The text of each element of `role` of the proposal for `source`, in reading order, its
    // items' texts joined by spaces.
    std::vector<std::string> textsOf(const Bytes& source, const std::string& role) {
        write(source);
        const auto proposal = result<TaggingProposal>(R"({"operation":"propose_tags"})");
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        std::vector<std::string> texts;
        for (const auto& element : proposal.items) {
            if (element.role == role) {
                texts.emplace_back();
                for (const auto& id : element.content) {
                    texts.back() += (texts.back().empty() ? "" : " ") + textOf(inspection, id);
                }
            }
        }
        return texts;
    }
};

// One block of lines drawn 14 points apart, as a producer that puts no space between paragraphs
// draws them: a new paragraph starts after a line that ends short of the block's right edge by
// more than the next line's first word (measured on the page, a word drawn glyph by glyph
// included), never after a line that its next word would not fit, and never in centred text;
// each line of a listing set in a fixed-pitch face apart from the body text's is a paragraph.
TEST_F(ProposedParagraphs, AParagraphEndsWhereALineEndsShortOfTheNextWord) {
    struct Line {
        double x;
        std::string text;
        std::string font = "F1";
        double size = 12;
        double apart = 0; // points drawn further down than the next line would be
    };
    const struct {
        std::string name;
        std::vector<Line> lines;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"a paragraph ends short and the next one goes on",
         {{72, "Keep the seed trays on the sill and turn them once every day so"},
          {72, "that the seedlings grow straight."},
          {72, "Water the trays from below, never from above, so that the soil"},
          {72, "stays loose around the roots."}},
         {"Keep the seed trays on the sill and turn them once every day so that the seedlings "
          "grow straight.",
          "Water the trays from below, never from above, so that the soil stays loose around "
          "the roots."}},
        {"a line its next word would not fit",
         {{72, "Keep the seed trays on the sill and turn them once every"},
          {72, "greenhouse-grown seedling so that the seedlings grow straight"},
          {72, "towards the light."}},
         {"Keep the seed trays on the sill and turn them once every greenhouse-grown seedling so "
          "that the seedlings grow straight towards the light."}},
        {"a listing, a line each",
         {{72, "water(tray);", "F2", 10},
          {72, "sow(tray, seeds);", "F2", 10},
          {72, "    turn(tray);", "F2", 10},
          {72, "for (day = 0; day < 7; ++day) turn(tray);", "F2", 10}},
         {"water(tray);", "sow(tray, seeds);", "turn(tray);",
          "for (day = 0; day < 7; ++day) turn(tray);"}},
        {"a listing under it in a fixed-pitch face apart from the body text's, whatever its "
         "lines' lengths",
         {{72, "Sow the seeds in the tray and water them every evening, turning"},
          {72, "the tray once a day, as the listing says:"},
          {72, "sow(tray);", "F2", 10, 30},
          {72, "water_every_evening_until_sprouted(tray);", "F2", 10},
          {72, "turn(tray);", "F2", 10}},
         {"Sow the seeds in the tray and water them every evening, turning the tray once a day, "
          "as the listing says:",
          "sow(tray);", "water_every_evening_until_sprouted(tray);", "turn(tray);"}},
        {"a text set wholly in a fixed-pitch face",
         {{72, "Sow the seeds in the tray and water them every evening,", "F2", 10},
          {72, "turning the tray once a day and keeping it warm until", "F2", 10},
          {72, "sprouted.", "F2", 10}},
         {"Sow the seeds in the tray and water them every evening, turning the tray once a day "
          "and keeping it warm until sprouted."}},
        {"centred lines",
         {{200, "The Seed Catalogue of the Garden Club"},
          {260, "for the year of the"},
          {240, "great autumn harvest"}},
         {"The Seed Catalogue of the Garden Club for the year of the great autumn harvest"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureDocument document;
        const auto resources = withCourier(document);
        ContentStream content;
        double y = 700;
        for (const auto& line : c.lines) {
            y -= line.apart;
            content.text(line.x, y, line.size, line.text, line.font);
            y -= 14;
        }
        document.addPage({content.str()}, resources);
        EXPECT_EQ(textsOf(document.bytes(), "P"), c.paragraphs);
    }
}

// A list item whose block goes on with a listing in Courier under its line: the item's text is
// its LBody, and each line of the listing a P inside that LBody.
TEST_F(ProposedParagraphs, ALineOfAListingUnderAListItemIsAParagraphOfTheItem) {
    FixtureDocument document;
    const auto resources = withCourier(document);
    ContentStream content;
    content.text(72, 760, 12, "Keep the seed trays on the sill and turn them once every day")
        .text(72, 746, 12, "so that the seedlings grow straight towards the light of the")
        .text(72, 732, 12, "window, and water them from below every other evening.")
        .text(72, 690, 12, "1. Sow the seeds:")
        .text(90, 676, 10, "sow(tray, seeds);", "F2")
        .text(90, 664, 10, "water_every_evening_until_sprouted(tray);", "F2");
    document.addPage({content.str()}, resources);
    const auto bytes = document.bytes();
    EXPECT_EQ(textsOf(bytes, "LBody"), (std::vector<std::string>{"1. Sow the seeds:"}));
    EXPECT_EQ(textsOf(bytes, "P"),
              (std::vector<std::string>{
                  "Keep the seed trays on the sill and turn them once every day so that the "
                  "seedlings grow straight towards the light of the window, and water them from "
                  "below every other evening.",
                  "sow(tray, seeds);", "water_every_evening_until_sprouted(tray);"}));
}

// A line that opens with a long word drawn one Courier glyph at a time, the glyphs touching:
// the word is measured whole, does not fit after the line above, and the paragraph stays one.
TEST_F(ProposedParagraphs, MeasuresAWordDrawnGlyphByGlyphWhole) {
    FixtureDocument document;
    const auto resources = withCourier(document);
    ContentStream content;
    content.text(72, 700, 12, "Keep the seed trays on the sill and turn them once every day");
    const std::string word = "propagation_schedule";
    double x = 72;
    for (const char glyph : word) {
        content.text(x, 686, 12, std::string(1, glyph), "F2");
        x += 7.2; // Courier's advance at 12 points
    }
    content.text(x, 686, 12, " so that they grow.");
    document.addPage({content.str()}, resources);
    EXPECT_EQ(textsOf(document.bytes(), "P").size(), 1u);
}

// A picture drawn in a line of text, no taller than two of its lines ("Generated by [logo] 1.9"):
// the text beside it is the sentence it stands in, not its label, and stays out of its Figure.
TEST_F(ProposedParagraphs, KeepsTheTextAroundAPictureSetInALineOutOfItsFigure) {
    FixtureDocument document;
    ContentStream text;
    text.text(72, 700, 12, "Keep the seed trays on the sill and turn them once every day.")
        .text(72, 600, 12, "Generated by")
        .text(225, 600, 12, "1.9.4");
    const std::string logo = "150 598 m 170 624 l 190 598 l 205 624 l 220 598 l S\n"
                             "155 605 m 175 615 195 615 215 605 c S\n";
    document.addPage({text.str() + "\n" + logo}, document.resources());
    const auto bytes = document.bytes();
    EXPECT_EQ(textsOf(bytes, "Figure"), (std::vector<std::string>{""}));
    EXPECT_EQ(
        textsOf(bytes, "P"),
        (std::vector<std::string>{"Keep the seed trays on the sill and turn them once every day.",
                                  "Generated by", "1.9.4"}));
}

} // namespace
} // namespace pelorin
