#include "tests/engine/OperationJob.h"

#include "core/model/PDFInspection.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/ops/TagProposer.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;

const std::string proposeRequest = R"({"operation":"propose_tags"})";

using Reading = std::vector<std::pair<std::string, std::string>>; // {role, text}

class ProposedHeadings : public test::OperationJob {
protected:
    // The elements that hold text, in reading order, with the text they hold: what a screen
    // reader meets.
    Reading readingOf(const Bytes& source) {
        write(source);
        const auto proposal = result<TaggingProposal>(proposeRequest);
        const auto inspection = engine::InspectOperation::inspect(SharedBytes(source));
        std::map<std::string, std::string> textOf;
        for (const auto& item : inspection.content.value()) {
            textOf[item.id] = item.text;
            for (const auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
                textOf[run.id] = run.text;
            }
        }
        Reading reading;
        for (const auto& element : proposal.items) {
            std::string text;
            for (const auto& id : element.content) {
                text += (text.empty() ? "" : " ") + textOf.at(id);
            }
            if (!text.empty() && element.role != "Artifact") {
                reading.emplace_back(element.role, text);
            }
        }
        return reading;
    }

    // The role of each element by the text it holds.
    std::map<std::string, std::string> rolesOf(const Bytes& source) {
        std::map<std::string, std::string> roles;
        for (const auto& [role, text] : readingOf(source)) {
            roles[text] = role;
        }
        return roles;
    }
};

// Paragraphs of body text in 12 pt Helvetica, enough that the body size is clear.
void paragraphs(ContentStream& content, double y, int count) {
    for (int paragraph = 0; paragraph < count; ++paragraph) {
        content.text(72, y, 12, "Keep the seed trays on the sill and turn them daily")
            .text(72, y - 14, 12, "so that the seedlings grow straight towards the light.");
        y -= 40;
    }
}

const std::string paragraph =
    "Keep the seed trays on the sill and turn them daily so that the seedlings grow straight "
    "towards the light.";

// Page resources with Helvetica as /F1 and `faces` (standard 14 fonts) as /F2, /F3, ...
QPDFObjectHandle withFaces(FixtureDocument& document, const std::vector<std::string>& faces) {
    auto resources = document.resources();
    for (std::size_t face = 0; face < faces.size(); ++face) {
        resources.getKey("/Font").replaceKey("/F" + std::to_string(face + 2),
                                             document.addFont(faces[face]));
    }
    return resources;
}

// A heading in a face whose weight only its name or its stems tell (Computer Modern Bold
// Extended has no /FontWeight, no "Bold" in its name and no ForceBold flag) is bold beside the
// body text's face.
TEST_F(ProposedHeadings, ReadsBoldFromTheWeightEvidenceRealFontsCarry) {
    const auto font = [](const std::string& name, std::optional<int> stemV) {
        return "<< /Type /Font /Subtype /Type1 /BaseFont /" + name +
               (stemV ? " /FontDescriptor << /Type /FontDescriptor /FontName /" + name +
                            " /Flags 32 /ItalicAngle 0 /StemV " + std::to_string(*stemV) + " >>"
                      : std::string()) +
               " >>";
    };
    const struct {
        std::string name;
        std::string heading;
        std::string body;
        std::string role;
    } cases[] = {
        {"cmbx by its name", font("CMBX12", 109), font("CMR10", 69), "H1"},
        {"URW's Medi", font("NimbusRomNo9L-Medi", 140), font("NimbusRomNo9L-Regu", 85), "H1"},
        {"stems half as wide again", font("GardenSans", 130), font("GardenSerif", 80), "H1"},
        {"stems alike", font("GardenSans", 85), font("GardenSerif", 80), "P"},
        {"a roman face by its name", font("CMR12", 65), font("CMR10", 69), "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureDocument document;
        auto resources = document.resources();
        resources.getKey("/Font").replaceKey("/F2", document.add(c.heading));
        resources.getKey("/Font").replaceKey("/F3", document.add(c.body));
        ContentStream content;
        content.text(72, 770, 12, "Planting notes", "F2")
            .text(72, 740, 12, "Sow the beans in rows a hand apart once the frost", "F3")
            .text(72, 726, 12, "has gone, and water them every other evening.", "F3")
            .text(72, 690, 12, "Thin the lettuces when they show four leaves and", "F3")
            .text(72, 676, 12, "keep the slugs away with a ring of grit.", "F3");
        document.addPage({content.str()}, resources);
        const auto reading = readingOf(document.bytes());
        ASSERT_FALSE(reading.empty());
        EXPECT_EQ(reading.front(), (std::pair<std::string, std::string>{c.role, "Planting notes"}));
    }
}

// A block that opens with a chapter's title and its first section's title, both larger than the
// body text, and a two-line title over its first subsection's, drawn in one block with the
// paragraph under them: each heading ends where its style ends, and its text stays whole.
TEST_F(ProposedHeadings, AHeadingOfUpToThreeLinesEndsWhereItsStyleEnds) {
    FixtureDocument document;
    ContentStream content;
    content.text(72, 780, 20, "Chapter 3. The Root Filesystem").text(72, 756, 16, "3.1. Purpose");
    paragraphs(content, 720, 3);
    content.text(72, 580, 17, "3.2. /bin : Essential user command binaries")
        .text(72, 560, 17, "(for use by all users)")
        .text(72, 542, 14, "3.2.1. Requirements")
        .text(72, 526, 12, "There must be no subdirectories in /bin at all, and")
        .text(72, 512, 12, "the commands below must be there.");
    paragraphs(content, 470, 4);
    document.addPage(content);
    const auto reading = readingOf(document.bytes());
    const Reading expected = {
        {"H1", "Chapter 3. The Root Filesystem"},
        {"H2", "3.1. Purpose"},
        {"P", paragraph},
        {"P", paragraph},
        {"P", paragraph},
        {"H2", "3.2. /bin : Essential user command binaries (for use by all users)"},
        {"H3", "3.2.1. Requirements"},
        {"P", "There must be no subdirectories in /bin at all, and the commands below must be "
              "there."},
        {"P", paragraph},
        {"P", paragraph},
        {"P", paragraph},
        {"P", paragraph},
    };
    EXPECT_EQ(reading, expected);
}

// A heading in bold at body size drawn inside a block of body text, as a manual set with one
// line spacing throughout draws it, is a heading between two paragraphs.
TEST_F(ProposedHeadings, AHeadingInsideABlockOfTextStandsApart) {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream content;
    content.text(72, 780, 12, "Quoting removes the special meaning of some characters")
        .text(72, 766, 12, "or words to the shell, as the next sections tell.")
        .text(72, 752, 12, "3.1.2.1 Escape Character", "F2")
        .text(72, 738, 12, "A backslash that is not quoted is the escape character.")
        .text(72, 724, 12, "It keeps the literal value of the next character.");
    paragraphs(content, 680, 4);
    document.addPage({content.str()}, resources);
    const auto reading = readingOf(document.bytes());
    ASSERT_GE(reading.size(), 3U);
    EXPECT_EQ(reading[0].first, "P");
    EXPECT_EQ(reading[1], (std::pair<std::string, std::string>{"H1", "3.1.2.1 Escape Character"}));
    EXPECT_EQ(reading[2], (std::pair<std::string, std::string>{
                              "P", "A backslash that is not quoted is the escape character. It "
                                   "keeps the literal value of the next character."}));
}

// A bold title that sets a command's name in a typewriter face without a bold cut still reads
// as bold, and so is a heading; a bold label that a paragraph runs in after is none.
TEST_F(ProposedHeadings, ABoldTitleMayHoldAWordInAnotherFace) {
    FixtureDocument document;
    const auto resources = withFaces(document, {"Helvetica-Bold", "Courier"});
    ContentStream content;
    paragraphs(content, 790, 2);
    // "4.3 The" is 41.4 pt wide in 12 pt Helvetica Bold, "\genfrac" 57.6 pt in Courier.
    content.text(72, 700, 12, "4.3 The", "F2")
        .text(116.4, 700, 12, "\\genfrac", "F3")
        .text(177, 700, 12, "command", "F2");
    paragraphs(content, 676, 2);
    // "Answer 2:" is 55.4 pt wide.
    content.text(72, 580, 12, "Answer 2:", "F2")
        .text(131, 580, 12, "Sow the beans in rows a hand apart.")
        .text(72, 566, 12, "Water them every other evening.");
    paragraphs(content, 530, 3);
    document.addPage({content.str()}, resources);
    const auto reading = readingOf(document.bytes());
    const auto role = [&](const std::string& text) {
        const auto found = std::ranges::find_if(
            reading, [&](const auto& element) { return element.second.starts_with(text); });
        return found == reading.end() ? std::string() : found->first;
    };
    EXPECT_EQ(role("4.3 The \\genfrac command"), "H1");
    EXPECT_EQ(role("Answer 2:"), "P");
}

// Code highlighting sets a listing's comments in a bold cut of its fixed-pitch face: a bold line
// next to more fixed-pitch text, in its block or in the blocks around it, is a line of the
// listing. A title set in that bold face over body text in another face stays a heading.
TEST_F(ProposedHeadings, BoldLinesOfAListingAreNoHeadings) {
    FixtureDocument document;
    const auto resources = withFaces(document, {"Courier", "Courier-Bold"});
    ContentStream content;
    paragraphs(content, 790, 2);
    content.text(72, 680, 12, "Sowing the trays", "F3");
    paragraphs(content, 650, 2);
    content.text(72, 560, 10, "# Water the trays first", "F3")
        .text(72, 548, 10, "water(tray);", "F2")
        .text(72, 536, 10, "sow(tray, seeds);", "F2");
    paragraphs(content, 500, 2);
    content.text(72, 420, 10, "for (day = 0; day < 7; ++day)", "F2")
        .text(72, 390, 10, "# Turn them once a day", "F3")
        .text(72, 360, 10, "turn(tray);", "F2");
    paragraphs(content, 320, 2);
    document.addPage({content.str()}, resources);
    auto roles = rolesOf(document.bytes());
    EXPECT_EQ(roles["Sowing the trays"], "H1");
    EXPECT_EQ(roles["# Water the trays first"], "P");
    EXPECT_EQ(roles["# Turn them once a day"], "P");
}

// Captions, labels, text of fewer than two letters, a definition's term (a bold line over text
// set further in) and a numbered title set larger than the body text: only the section titles
// are headings, and the numbered one is no list item.
TEST_F(ProposedHeadings, CaptionsLabelsAndTermsAreNoHeadings) {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream content;
    content.text(72, 790, 16, "1. Purpose");
    paragraphs(content, 760, 1);
    double y = 710;
    for (const std::string line : {"Planting notes", "Figure 4.1. Boot screen",
                                   "Table F.17 Seed depths", "Note", "Parameters:", "2D", "3.1"}) {
        content.text(72, y, 12, line, "F2");
        paragraphs(content, y - 30, 1);
        y -= 80;
    }
    content.text(72, y, 12, "--verbose", "F2")
        .text(108, y - 30, 12, "Tell what is being done while the seeds are sorted.");
    paragraphs(content, y - 70, 2);
    document.addPage({content.str()}, resources);
    std::map<std::string, std::string> roles;
    for (const auto& [role, text] : readingOf(document.bytes())) {
        roles[text] = role;
    }
    const std::map<std::string, std::string> expected = {
        {"1. Purpose", "H1"},
        {"Planting notes", "H2"},
        {"Figure 4.1. Boot screen", "P"},
        {"Table F.17 Seed depths", "P"},
        {"Note", "P"},
        {"Parameters:", "P"},
        {"2D", "P"},
        {"3.1", "P"},
        {"--verbose", "P"},
    };
    for (const auto& [text, role] : expected) {
        EXPECT_EQ(roles[text], role) << text;
    }
}

// Lines in bold at body size that stand apart as headings do but open no section: each case is
// a page of its own with a real bold heading at the column's edge, which stays a heading. A
// centred line with clearly more space above it than under it is a heading all the same.
TEST_F(ProposedHeadings, BoldLinesThatOpenNoSectionAreNoHeadings) {
    const struct {
        std::string name;
        std::function<void(ContentStream&)> draw; // over the page's heading and paragraphs
        std::string text;                         // of the line
        std::string role = "P";
    } cases[] = {
        {"a label spaced out a letter at a time",
         [](ContentStream& content) {
             // Each letter at its Helvetica-Bold width and half a point apart.
             const std::map<std::string, double> widths = {{"W", 0.944}, {"a", 0.556},
                                                           {"r", 0.389}, {"n", 0.611},
                                                           {"i", 0.278}, {"g", 0.611}};
             double x = 72;
             for (const std::string letter : {"W", "a", "r", "n", "i", "n", "g"}) {
                 content.text(x, 560, 12, letter, "F2");
                 x += widths.at(letter) * 12 + 0.5;
             }
             paragraphs(content, 530, 2);
         },
         "Warning"},
        {"the title of a contents list",
         [](ContentStream& content) {
             content.text(72, 560, 12, "Table of Contents", "F2");
             paragraphs(content, 530, 2);
         },
         "Table of Contents"},
        {"a note opened by its label",
         [](ContentStream& content) {
             content.text(72, 560, 12, "NOTE: THIS OPTION IS DEPRECATED", "F2");
             paragraphs(content, 530, 2);
         },
         "NOTE: THIS OPTION IS DEPRECATED"},
        // Spaced as evenly as the paragraphs around them.
        {"a definition's term as far in as its definition",
         [](ContentStream& content) {
             content.text(108, 590, 12, "Depends", "F2")
                 .text(108, 566, 12, "The package is not installed unless the packages it")
                 .text(108, 552, 12, "depends on are installed too.");
             paragraphs(content, 526, 2);
         },
         "Depends"},
        {"a centred line",
         [](ContentStream& content) {
             content.text(230, 590, 12, "Planting notes", "F2");
             paragraphs(content, 566, 2);
         },
         "Planting notes"},
        {"a centred line spaced as a heading, further from the text above it than from the text "
         "under it",
         [](ContentStream& content) {
             content.text(230, 560, 12, "Planting notes", "F2");
             paragraphs(content, 544, 2);
         },
         "Planting notes", "H1"},
        {"the header row of a table",
         [](ContentStream& content) {
             content.text(72, 560, 12, "Code English Translation Description", "F2");
             content.text(72, 534, 12, "P")
                 .text(120, 534, 12, "Proportional")
                 .text(250, 540, 12, "Logical widths vary for each")
                 .text(250, 526, 12, "glyph of the font.");
             paragraphs(content, 500, 2);
         },
         "Code English Translation Description"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureDocument document;
        auto resources = document.resources();
        resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
        ContentStream content;
        content.text(72, 780, 12, "Sowing the beans", "F2");
        paragraphs(content, 750, 4);
        c.draw(content);
        paragraphs(content, 380, 4);
        document.addPage({content.str()}, resources);
        // By text without spaces: the reading joins a spaced-out label's letters with them.
        const auto bare = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        std::map<std::string, std::string> roles;
        for (const auto& [role, text] : readingOf(document.bytes())) {
            roles[bare(text)] = role;
        }
        EXPECT_EQ(roles["Sowingthebeans"], "H1");
        EXPECT_EQ(roles[bare(c.text)], c.role);
    }
}

// Headings set in the body's size and weight are told by their numbers: a line of its own that
// opens with a section number next to another such line's. A numbered line alone in its
// numbering, one that ends in a stop, and the lines of a run of three are no headings.
TEST_F(ProposedHeadings, NumberedTitlesInTheBodyFaceAreHeadings) {
    FixtureDocument document;
    ContentStream content;
    double y = 790;
    const auto line = [&](const std::string& text, int after) {
        content.text(72, y, 12, text);
        paragraphs(content, y - 24, after);
        y -= 24 + 40 * after;
    };
    line("2 Changes", 1);
    line("2.1 New in version 3.2", 2);
    line("2.2 New in version 3.1", 1);
    line("7.4 Watering", 1);
    line("2.3 Sow the seeds in March.", 1);
    line("4.1 Planting", 0);
    line("4.2 Weeding", 0);
    line("4.3 Harvest", 1);
    document.addPage(content);
    std::map<std::string, std::string> roles;
    for (const auto& [role, text] : readingOf(document.bytes())) {
        roles[text] = role;
    }
    const std::map<std::string, std::string> expected = {
        {"2 Changes", "H1"},
        {"2.1 New in version 3.2", "H2"},
        {"2.2 New in version 3.1", "H2"},
        {"7.4 Watering", "P"},
        {"2.3 Sow the seeds in March.", "P"},
        {"4.1 Planting", "P"},
        {"4.2 Weeding", "P"},
        {"4.3 Harvest", "P"},
    };
    for (const auto& [text, role] : expected) {
        EXPECT_EQ(roles[text], role) << text;
    }
}

// Titles set a little larger than the body text (13 points over 12), drawn in one block with
// the paragraph under them, are headings when they open with a section number, and their
// numbers order their levels; a line of that size without a number is body text.
TEST_F(ProposedHeadings, ANumberedTitleSetALittleLargerIsAHeading) {
    FixtureDocument document;
    ContentStream content;
    content.text(72, 780, 13, "1 Introduction")
        .text(72, 764, 12, "Sow the beans in rows a hand apart once the frost")
        .text(72, 750, 12, "has gone, and water them every other evening.");
    paragraphs(content, 710, 3);
    content.text(72, 590, 13, "1.1 Choosing the seed")
        .text(72, 574, 12, "Buy seed from a grower who saves it from plants")
        .text(72, 560, 12, "that did well in a garden like yours.");
    paragraphs(content, 520, 3);
    content.text(72, 400, 13, "Keep the seed dry and cool in a tin with a tight lid")
        .text(72, 384, 12, "until the soil is warm enough to sow it outside.");
    paragraphs(content, 344, 2);
    // A number with a stop, as a list item's, opens no list when set apart so.
    content.text(72, 250, 13, "2. Sowing")
        .text(72, 234, 12, "Sow the beans in rows a hand apart once the frost")
        .text(72, 220, 12, "has gone, and water them every other evening.");
    paragraphs(content, 180, 2);
    document.addPage(content);
    auto roles = rolesOf(document.bytes());
    EXPECT_EQ(roles["1 Introduction"], "H1");
    EXPECT_EQ(roles["1.1 Choosing the seed"], "H2");
    EXPECT_EQ(roles["Keep the seed dry and cool in a tin with a tight lid until the soil is warm "
                    "enough to sow it outside."],
              "P");
    EXPECT_EQ(roles["2. Sowing"].substr(0, 1), "H");
}

// A block that opens with a numbered title whose numbering goes on from another's, set apart
// from the line under it by its size or by ending short, opens with that heading; a block of
// lines that each open with a number is a list of contents, not a title.
TEST_F(ProposedHeadings, ABlockMayOpenWithANumberedTitle) {
    FixtureDocument document;
    ContentStream content;
    content.text(72, 780, 11, "2.7 New in version 3.17")
        .text(72, 764, 12, "The beans now grow in rows a hand apart once the frost")
        .text(72, 750, 12, "has gone, and want water every other evening.");
    paragraphs(content, 716, 2);
    content.text(72, 630, 12, "2.8 New in version 3.16")
        .text(72, 616, 12, "Lettuces are thinned when they show four leaves, and the")
        .text(72, 602, 12, "slugs are kept away with a ring of grit around them.");
    paragraphs(content, 568, 2);
    content.text(72, 480, 12, "3.1 Sowing")
        .text(72, 466, 12, "3.2 Weeding")
        .text(72, 452, 12, "3.3 Harvest");
    paragraphs(content, 418, 3);
    document.addPage(content);
    std::map<std::string, std::string> roles;
    for (const auto& [role, text] : readingOf(document.bytes())) {
        roles[text] = role;
        if (text.starts_with("3.")) {
            EXPECT_FALSE(role.starts_with("H")) << text;
        }
    }
    EXPECT_EQ(roles["2.7 New in version 3.17"], "H1");
    EXPECT_EQ(roles["2.8 New in version 3.16"], "H1");
    EXPECT_EQ(roles["The beans now grow in rows a hand apart once the frost has gone, and want "
                    "water every other evening."],
              "P");
}

// A numbered title drawn as its number, a space of its own that reads as no text and its words
// (as a browser draws an anchor between them) reads with its number, so its level is its
// number's: 2.2, set smaller than 2.1, is still 2.1's sibling.
TEST_F(ProposedHeadings, ANumberDrawnApartFromItsTitleByASpaceKeepsItsLevel) {
    FixtureDocument document;
    ContentStream content;
    content.text(72, 790, 20, "2 Sowing");
    paragraphs(content, 760, 2);
    content.text(72, 670, 16, "2.1 Beans");
    paragraphs(content, 645, 2);
    content.text(72, 560, 14, "2.2").text(93.4, 560, 14, " ").text(97.3, 560, 14, "Peas");
    content.text(72, 544, 12, "Sow the peas in rows a hand apart once the frost has gone,")
        .text(72, 530, 12, "and water them every other evening until they flower.");
    paragraphs(content, 490, 2);
    document.addPage(content);
    auto inspection = engine::InspectOperation::inspect(SharedBytes(document.bytes()));
    std::map<std::string, std::string> textOf;
    for (auto& item : *inspection.content) {
        textOf[item.id] = item.text;
        for (auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
            textOf[run.id] = run.text;
        }
        if (item.children && item.text.starts_with("2.2")) {
            for (auto& run : *item.children) {
                if (run.text == " ") {
                    run.text.clear();
                    textOf[run.id].clear();
                }
            }
        }
    }
    std::map<std::string, std::string> roles;
    for (const auto& element : engine::TagProposer::propose(inspection, {}, {}, {}, {}).items) {
        std::string text;
        for (const auto& id : element.content) {
            text += textOf.at(id);
        }
        roles[text] = element.role;
    }
    ASSERT_EQ(roles["2.1 Beans"], "H2");
    EXPECT_EQ(roles["2.2Peas"], "H2");
}

// A line set as large as a chapter's title inside a subsection (a plot's label) is no chapter
// there: the subsection after it stays at its siblings' level, and no level is skipped.
TEST_F(ProposedHeadings, ALineInAChaptersStyleInsideASectionLiesBelowIt) {
    FixtureDocument document;
    ContentStream content;
    content.text(72, 790, 24, "3 Sowing").text(72, 750, 18, "3.1 Beans");
    content.text(72, 720, 14, "3.1.1 Rows");
    paragraphs(content, 690, 3);
    content.text(72, 560, 24, "Plot A");
    paragraphs(content, 520, 2);
    content.text(72, 420, 14, "3.1.2 Depth");
    paragraphs(content, 390, 3);
    document.addPage(content);
    auto roles = rolesOf(document.bytes());
    EXPECT_EQ(roles["3 Sowing"], "H1");
    EXPECT_EQ(roles["3.1 Beans"], "H2");
    EXPECT_EQ(roles["3.1.1 Rows"], "H3");
    EXPECT_EQ(roles["Plot A"], "H3");
    EXPECT_EQ(roles["3.1.2 Depth"], "H3");
}

// An index's entries end in leader dots and page numbers: lists of them, or one each that
// leads back and forth in the order of its terms. Its pages are no contents pages, its title is
// a heading, and so is each letter alone that heads a group of its terms, in the alphabet's
// order.
TEST_F(ProposedHeadings, AnIndexIsNoContentsAndItsLettersAreHeadings) {
    const std::vector<std::vector<std::string>> indexes = {
        {" (option) . . . . . . . . 5, 81", " (package) . . . . . . . 12, 40, 77",
         " (class) . . . . . . . . . . 9, 23"},
        {" (option) . . . . . . . . 81", " (package) . . . . . . . 12", " (class) . . . . . . 40"},
    };
    for (const auto& entries : indexes) {
        FixtureDocument document;
        auto resources = document.resources();
        resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
        ContentStream content;
        content.text(72, 780, 20, "Index");
        double y = 740;
        for (const std::string letter : {"A", "B", "C"}) {
            content.text(72, y, 12, letter, "F2");
            y -= 18;
            for (const auto& entry : entries) {
                content.text(72, y, 12,
                             (letter == "A"   ? "arrow"
                              : letter == "B" ? "bean"
                                              : "crop") +
                                 entry);
                y -= 14;
            }
            y -= 10;
        }
        document.addPage({content.str()}, resources);
        ContentStream body;
        body.text(72, 780, 20, "Sowing");
        paragraphs(body, 740, 3);
        document.addPage(body);
        auto roles = rolesOf(document.bytes());
        EXPECT_EQ(roles["Index"], "H1") << entries[0];
        for (const auto* letter : {"A", "B", "C"}) {
            EXPECT_EQ(roles[letter], "H2") << letter << entries[0];
        }
        EXPECT_FALSE(roles.contains("TOCI")) << entries[0];
        EXPECT_EQ(roles["Sowing"], "H1") << entries[0];
    }
}

// A heading takes no part in a table: not when its number and title stand a quad apart over
// a table whose columns they line up with, not when it opens the block of the table's rows, and
// not when a line number stands beside it in the margin as beside every line.
TEST_F(ProposedHeadings, AHeadingIsNoCellOfATable) {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Helvetica-Bold"));
    ContentStream content;
    const auto table = [&](double y) {
        const std::vector<std::vector<std::string>> rows = {
            {"Crop", "Bed", "Weeks"}, {"Beans", "North", "10"}, {"Peas", "South", "12"}};
        for (const auto& row : rows) {
            content.text(72, y, 12, row[0]).text(120, y, 12, row[1]).text(250, y, 12, row[2]);
            y -= 14;
        }
    };
    content.text(72, 790, 16, "2.3", "F2").text(120, 790, 16, "Crop rotation", "F2");
    table(766);
    paragraphs(content, 710, 2);
    content.text(72, 630, 16, "2.4 Seed depths", "F2");
    table(612);
    paragraphs(content, 560, 2);
    content.text(40, 480, 12, "19").text(72, 480, 16, "3.1 Sowing", "F2");
    for (int line = 0; line < 4; ++line) {
        content.text(40, 460 - 14 * line, 12, std::to_string(20 + line))
            .text(72, 460 - 14 * line, 12, "Sow thinly in drills and cover the seed lightly.");
    }
    paragraphs(content, 380, 4);
    document.addPage({content.str()}, resources);
    const auto reading = readingOf(document.bytes());
    // The role of the element whose text ends with `text` (a margin's number may open it).
    const auto role = [&](const std::string& text) {
        const auto found = std::ranges::find_if(
            reading, [&](const auto& element) { return element.second.ends_with(text); });
        return found == reading.end() ? std::string() : found->first;
    };
    for (const auto* heading : {"2.3 Crop rotation", "2.4 Seed depths", "3.1 Sowing"}) {
        EXPECT_EQ(role(heading).substr(0, 1), "H") << heading;
    }
    EXPECT_EQ(role("Crop"), "TH");
    EXPECT_EQ(role("Peas"), "TD");
}

// A title drawn in several blocks on its line, at each change of face or with its number
// apart from its words, is one heading with all of its text.
TEST_F(ProposedHeadings, AHeadingDrawnInBlocksOnOneLineIsOneHeading) {
    FixtureDocument document;
    auto resources = document.resources();
    resources.getKey("/Font").replaceKey("/F2", document.addFont("Courier"));
    ContentStream content;
    // Each block after the first opens with white space drawn back from the line's start, as a
    // word processor draws the runs of a title whose face changes.
    content.text(72, 780, 18, "9.1 Invoking the")
        .text(72, 780, 18, "   ")
        .text(212, 780, 18, "msgcat", "F2")
        .text(72, 780, 18, "   ")
        .text(281, 780, 18, "Program");
    paragraphs(content, 750, 3);
    content.text(72, 600, 18, "9.2")
        .text(72, 600, 18, "   ")
        .text(104, 600, 18, "Sorting the trays");
    paragraphs(content, 570, 3);
    document.addPage({content.str()}, resources);
    const auto inspection = engine::InspectOperation::inspect(SharedBytes(document.bytes()));
    const auto onLine = [&](double y) {
        return std::ranges::count_if(*inspection.content, [&](const auto& item) {
            return item.kind == "text" && item.bounds && (*item.bounds)[1] < y &&
                   y < (*item.bounds)[3];
        });
    };
    ASSERT_GT(onLine(785), 1); // the titles are drawn in blocks apart
    ASSERT_GT(onLine(605), 1);
    const auto reading = readingOf(document.bytes());
    ASSERT_GE(reading.size(), 8U);
    EXPECT_EQ(reading[0],
              (std::pair<std::string, std::string>{"H1", "9.1 Invoking the msgcat Program"}));
    EXPECT_EQ(reading[4], (std::pair<std::string, std::string>{"H1", "9.2 Sorting the trays"}));
}

// A contents page whose entries end in page numbers drawn apart at the right, without leader
// dots, is read as one: a TOC with an entry per line, each with its page number, after its title
// set as a heading, which a reader finds among the document's headings.
TEST_F(ProposedHeadings, ReadsAContentsPageWhosePageNumbersStandApart) {
    FixtureDocument document;
    ContentStream contents;
    contents.text(72, 780, 20, "Contents");
    double y = 740;
    int page = 2;
    for (const std::string entry :
         {"Canvas size", "Command-line editing", "Comments", "Coordinates", "Datastrings"}) {
        // Right-aligned: a Helvetica digit is 0.556 em wide.
        const auto number = std::to_string(page);
        contents.text(72, y, 12, entry)
            .text(520 - 6.672 * static_cast<double>(number.size()), y, 12, number);
        page += 3;
        y -= 20;
    }
    contents.text(290, 30, 10, "iii");
    document.addPage(contents);
    ContentStream body;
    body.text(72, 780, 20, "Canvas size");
    paragraphs(body, 740, 3);
    document.addPage(body);
    const auto reading = readingOf(document.bytes());
    ASSERT_GE(reading.size(), 7U);
    EXPECT_EQ(reading[0], (std::pair<std::string, std::string>{"H1", "Contents"}));
    EXPECT_EQ(reading[1], (std::pair<std::string, std::string>{"TOCI", "Canvas size 2"}));
    EXPECT_EQ(reading[5], (std::pair<std::string, std::string>{"TOCI", "Datastrings 14"}));
    EXPECT_EQ(reading[6], (std::pair<std::string, std::string>{"H1", "Canvas size"}));
}

} // namespace
} // namespace pelorin
