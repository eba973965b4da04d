#include "tests/engine/FailedRules.h"
#include "tests/engine/OperationJob.h"
#include "tests/engine/RepairDrafts.h"
#include "tests/engine/TagTreeLinks.h"

#include "core/model/PDFInspection.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/structure/TaggingProposal.h"
#include "engine/inspect/DrawingClusters.h"
#include "engine/inspect/InspectOperation.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;

const std::string placementRequest = R"({"operation":"propose_tags"})";

// The Helvetica text of a page: a contents line whose leader is drawn in one piece with the
// page number that has the link, a line drawn in one piece with the link on its last word, a
// paragraph whose first line shows "garden guide" as a link between two other runs of the same
// text object, a line that is a link as a whole, two form fields, one to the right of its label
// and one under it, a closing line on a grey box, a chart drawn with paths (two axes, a curve
// and an arrow head) labelled "Rainfall" inside and "Months" just under it, with a caption
// further down, a rule, and a link over nothing.
Bytes placedContent() {
    FixtureDocument document;
    ContentStream text;
    text.text(72, 640, 12, "Seed catalogue")
        .text(72, 560, 12, "Your name:")
        .text(72, 520, 12, "Comments")
        .text(360, 335, 12, "Rainfall")
        .text(380, 185, 12, "Months")
        .text(330, 160, 12, "Figure 1: Rain over the year");
    const std::string content =
        "BT /F1 12 Tf 72 760 Td (Sowing) Tj ( . . . . . . 4) Tj ET\n"
        "BT /F1 12 Tf 72 735 Td (See sowing notes) Tj ET\n"
        "BT /F1 12 Tf 72 700 Td (Read the ) Tj (garden guide) Tj ( before sowing.) Tj ET\n"
        "BT /F1 12 Tf 72 686 Td (It lists every seed we sow.) Tj ET\n" +
        text.str() +
        "\n0.9 g 70 435 100 16 re f 0 g\n"
        "BT /F1 12 Tf 72 440 Td (Thank you.) Tj ET\n"
        "72 600 m 300 600 l S\n"
        "300 200 m 300 350 l S 300 200 m 500 200 l S\n"
        "300 210 m 350 300 l 400 260 l 450 330 l S\n"
        "495 195 m 505 200 l 495 205 l f\n";
    auto page = document.addPage({content}, document.resources());
    const auto pageRef = test::ref(page);
    const auto link = [&](const std::string& rect, const std::string& target) {
        return document.add("<< /Type /Annot /Subtype /Link /Rect [" + rect + "] /Border [0 0 0] " +
                            target + " >>");
    };
    const auto field = [&](const std::string& name, const std::string& rect) {
        return document.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + name + ") /TU (" +
                            name + ") /Rect [" + rect + "] /F 4 /P " + pageRef + " >>");
    };
    const auto toPage = "/Dest [" + pageRef + " /Fit]";
    auto guide = link("123 697 194 710", "/A << /S /URI /URI (https://example.org/guide) >>");
    auto catalogue = link("70 636 170 652", toPage);
    auto nowhere = link("400 100 450 120", "/Contents (Garden club) " + toPage);
    auto name = field("Your name", "160 556 360 572");
    auto comments = field("Comments", "72 470 360 510");
    auto contents = link("153 756 163 770", toPage);
    auto notes = link("136 731 168 745", toPage);
    page.replaceKey("/Annots", QPDFObjectHandle::newArray(
                                   {guide, catalogue, nowhere, name, comments, contents, notes}));
    document.catalog().replaceKey("/AcroForm", document.parse("<< /Fields [" + test::ref(name) +
                                                              " " + test::ref(comments) +
                                                              "] /DA (/Helv 0 Tf 0 g) >>"));
    return document.bytes();
}

// Looks up a proposal's elements by what they hold.
struct Placed {
    const TaggingProposal& proposal;
    std::map<std::string, std::string> textOf; // every content item and run, by id

    Placed(const TaggingProposal& made, const PDFInspection& inspection) : proposal(made) {
        for (const auto& item : inspection.content.value()) {
            textOf[item.id] = item.text;
            for (const auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
                textOf[run.id] = run.text;
            }
        }
    }

    // The index of the element that holds the item or run with this text.
    std::size_t holder(const std::string& text) const {
        for (std::size_t i = 0; i < proposal.items.size(); ++i) {
            for (const auto& id : proposal.items[i].content) {
                if (textOf.contains(id) && textOf.at(id) == text) {
                    return i;
                }
            }
        }
        ADD_FAILURE() << "nothing holds " << text;
        return proposal.items.size();
    }

    // The element holding the link item of the annotation of this object number.
    std::size_t linkOf(int annotation) const {
        const auto id = "link " + std::to_string(annotation) + ".0";
        for (std::size_t i = 0; i < proposal.items.size(); ++i) {
            for (const auto& held : proposal.items[i].content) {
                if (held == id) {
                    return i;
                }
            }
        }
        ADD_FAILURE() << "nothing holds " << id;
        return proposal.items.size();
    }

    const StructureItem& at(std::size_t index) const { return proposal.items.at(index); }
    const std::string& parentRole(std::size_t index) const {
        for (const auto& item : proposal.items) {
            if (item.id == at(index).parent) {
                return item.role;
            }
        }
        static const std::string none;
        return none;
    }
};

// The engine's proposal for a document of one page, with what the tests read it against.
struct Proposed {
    TaggingProposal proposal;
    PDFInspection inspection;
    std::vector<int> annotations; // the object numbers of the page's annotations, as written
};

class ProposedPlacement : public test::OperationJob {
protected:
    // Proposes tags for `source`, which must be a proposal a person can accept as it is.
    Proposed propose(const Bytes& source) {
        write(source);
        Proposed proposed{result<TaggingProposal>(placementRequest),
                          engine::InspectOperation::inspect(SharedBytes(source)),
                          {}};
        EXPECT_EQ(proposed.proposal.accepted(proposed.inspection), proposed.proposal.items);
        QPDF pdf;
        pdf.processMemoryFile("source", reinterpret_cast<const char*>(source.data()),
                              source.size());
        auto page = pdf.getAllPages().at(0);
        for (auto annotation : page.getKey("/Annots").getArrayAsVector()) {
            proposed.annotations.push_back(annotation.getObjectID());
        }
        return proposed;
    }
};

// A link's tag holds its text and its annotation where the text stands, inside the paragraph;
// the paragraph's text after it follows in a Span. A field follows its label. A chart drawn with
// paths is one Figure with its label, flagged for a description.
TEST_F(ProposedPlacement, PutsLinksFieldsAndDrawingsWhereTheyAreRead) {
    const auto [proposal, inspection, annotations] = propose(placedContent());
    const Placed placed(proposal, inspection);

    // "Read the " [garden guide] " before sowing. It lists every seed we sow."
    const auto paragraph = placed.holder("Read the");
    const auto guide = placed.holder("garden guide");
    const auto rest = placed.holder("before sowing.");
    EXPECT_EQ(placed.at(paragraph).role, "P");
    EXPECT_EQ(placed.at(guide).role, "Link");
    EXPECT_EQ(placed.linkOf(annotations[0]), guide);
    EXPECT_EQ(placed.at(guide).parent, placed.at(paragraph).id);
    EXPECT_EQ(placed.at(rest).role, "Span");
    EXPECT_EQ(placed.at(rest).parent, placed.at(paragraph).id);
    EXPECT_EQ(placed.holder("It lists every seed we sow."), rest);
    EXPECT_EQ(guide, paragraph + 1);
    EXPECT_EQ(rest, guide + 1);

    // A line that is a link as a whole: its paragraph holds only the link.
    const auto catalogue = placed.holder("Seed catalogue");
    EXPECT_EQ(placed.at(catalogue).role, "Link");
    EXPECT_EQ(placed.linkOf(annotations[1]), catalogue);
    EXPECT_EQ(placed.parentRole(catalogue), "P");

    // A contents line: the link holds the leader drawn with the page number it is on.
    const auto contents = placed.holder(". . . . . . 4");
    EXPECT_EQ(placed.linkOf(annotations[5]), contents);
    EXPECT_EQ(placed.at(contents).parent, placed.at(placed.holder("Sowing")).id);

    // A link over nothing, or over part of text drawn in one piece with other words, keeps its
    // place after the page's text, under the document; the text stays whole in its paragraph.
    for (const std::size_t annotation : {2, 6}) {
        const auto link = placed.linkOf(annotations[annotation]);
        EXPECT_EQ(placed.parentRole(link), "Document");
        EXPECT_GT(link, placed.holder("Thank you."));
        EXPECT_EQ(placed.at(link).content.size(), 1U);
    }
    EXPECT_EQ(placed.at(placed.holder("See sowing notes")).role, "P");

    // Each field right after its label.
    const auto nameLabel = placed.holder("Your name:");
    const auto commentsLabel = placed.holder("Comments");
    EXPECT_EQ(placed.at(nameLabel + 1).role, "Form");
    EXPECT_EQ(placed.at(nameLabel + 1).content.at(0),
              "form " + std::to_string(annotations[3]) + ".0");
    EXPECT_EQ(commentsLabel, nameLabel + 2);
    EXPECT_EQ(placed.at(commentsLabel + 1).content.at(0),
              "form " + std::to_string(annotations[4]) + ".0");

    // The chart, with its labels, is one flagged Figure; the caption stays apart; the rule and the
    // grey box are no items.
    std::vector<const PDFContentItem*> drawings;
    for (const auto& item : *inspection.content) {
        if (item.kind == "drawing") {
            drawings.push_back(&item);
        }
    }
    ASSERT_EQ(drawings.size(), 1U);
    EXPECT_EQ(drawings[0]->children.value().size(), 1U); // drawn in one series
    const auto figure = placed.holder("Rainfall");
    EXPECT_EQ(placed.at(figure).role, "Figure");
    EXPECT_EQ(placed.at(figure).content.size(), 3U);
    EXPECT_EQ(placed.holder("Months"), figure);
    EXPECT_EQ(placed.at(placed.holder("Figure 1: Rain over the year")).role, "P");
    EXPECT_TRUE(proposal.notes.at(placed.at(figure).id).flagged);
    EXPECT_EQ(placed.parentRole(figure), "Document");
}

// A contents page whose leader dots and page numbers are drawn apart from their titles, with a
// link over the leader of the first entries and over the title of the last ones: each entry
// reads its title, then its leader, and holds its Link.
TEST_F(ProposedPlacement, ReadsAContentsEntryInOrderWithItsLink) {
    FixtureDocument document;
    ContentStream contents;
    contents.text(72, 760, 20, "Contents");
    const std::vector<std::string> titles = {"1 Sowing", "1.1 Beans", "1.2 Peas", "2 Harvest",
                                             "2.1 Storing"};
    const auto leader = [](std::size_t i) { return ". . . . . . " + std::to_string(i + 3); };
    const auto overTitle = [](std::size_t i) { return i >= 3; };
    double y = 720;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        contents.text(72, y, 12, titles[i]).text(250, y, 12, leader(i));
        y -= 20;
    }
    auto page = document.addPage({contents.str()}, document.resources());
    std::vector<QPDFObjectHandle> links;
    y = 720;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto across = overTitle(i) ? std::string(" 70 ") : std::string(" 248 ");
        const auto to = overTitle(i) ? std::string(" 130 ") : std::string(" 300 ");
        links.push_back(document.add("<< /Type /Annot /Subtype /Link /Rect [" + across +
                                     std::to_string(y - 2) + to + std::to_string(y + 12) +
                                     "] /Border [0 0 0] /Dest [" + test::ref(page) + " /Fit] >>"));
        y -= 20;
    }
    page.replaceKey("/Annots", QPDFObjectHandle::newArray(links));
    const auto [proposal, inspection, annotations] = propose(document.bytes());
    const Placed placed(proposal, inspection);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto title = placed.holder(titles[i]);
        const auto end = placed.holder(leader(i));
        const auto link = placed.linkOf(annotations.at(i));
        const auto entry = overTitle(i) ? placed.at(title).parent.value() : placed.at(title).id;
        EXPECT_EQ(placed.at(overTitle(i) ? title : end).role, "Link") << titles[i];
        EXPECT_EQ(link, overTitle(i) ? title : end) << titles[i];
        EXPECT_EQ(placed.at(end).parent, entry) << titles[i];
        EXPECT_LT(title, end) << titles[i];
        if (overTitle(i)) {
            EXPECT_EQ(placed.at(end).role, "Span") << titles[i];
            EXPECT_EQ(placed.parentRole(title), "TOCI") << titles[i];
        } else {
            EXPECT_EQ(placed.at(title).role, "TOCI") << titles[i];
        }
    }
}

// A paragraph of Helvetica text with links written as several annotations: "garden " and "guide"
// each with its own annotation to one address, on one line; "seed list" at a line's end and "and
// more" at the next line's start, to one address; "north" and "south" side by side, each to its
// own address. The annotations of one link on one line make one Link; others stay apart.
TEST_F(ProposedPlacement, JoinsTheAnnotationsOfOneLinkOnALine) {
    FixtureDocument document;
    const std::string content = "BT /F1 12 Tf 72 700 Td (Read the ) Tj (garden ) Tj (guide) Tj "
                                "( before sowing.) Tj ET\n"
                                "BT /F1 12 Tf 72 686 Td (See the ) Tj (seed list) Tj ET\n"
                                "BT /F1 12 Tf 72 672 Td (and more) Tj ( today.) Tj ET\n"
                                "BT /F1 12 Tf 72 658 Td (Visit ) Tj (north) Tj (south) Tj ET\n";
    auto page = document.addPage({content}, document.resources());
    const auto link = [&](const std::string& rect, const std::string& address) {
        return document.add("<< /Type /Annot /Subtype /Link /Rect [" + rect +
                            "] /Border [0 0 0] /A << /S /URI /URI (https://example.org/" + address +
                            ") >> >>");
    };
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({
                                   link("123 697 164 710", "guide"),
                                   link("165 697 195 710", "guide"),
                                   link("116 683 161 696", "seeds"),
                                   link("71 669 123 682", "seeds"),
                                   link("98 655 125 668", "north"),
                                   link("126 655 155 668", "south"),
                               }));
    const auto [proposal, inspection, annotations] = propose(document.bytes());
    const Placed placed(proposal, inspection);

    const auto guide = placed.holder("garden");
    EXPECT_EQ(placed.at(guide).role, "Link");
    EXPECT_EQ(placed.holder("guide"), guide);
    EXPECT_EQ(placed.linkOf(annotations[0]), guide);
    EXPECT_EQ(placed.linkOf(annotations[1]), guide);
    EXPECT_EQ(placed.parentRole(guide), "P");
    for (const auto& [first, second] : {std::pair{2, 3}, std::pair{4, 5}}) {
        const auto one = placed.linkOf(annotations[first]);
        const auto other = placed.linkOf(annotations[second]);
        EXPECT_NE(one, other) << first;
        EXPECT_EQ(placed.at(one).role, "Link") << first;
        EXPECT_EQ(placed.at(other).role, "Link") << second;
    }
    EXPECT_EQ(placed.at(placed.linkOf(annotations[5])).content,
              (std::vector<std::string>{placed.at(placed.holder("south")).content.front(),
                                        "link " + std::to_string(annotations[5]) + ".0"}));
}

// The kids of a structure element, always as a list.
std::vector<QPDFObjectHandle> elementKids(QPDFObjectHandle element) {
    auto kids = element.getKey("/K");
    return kids.isArray() ? kids.getArrayAsVector() : std::vector<QPDFObjectHandle>{kids};
}

// The repair writes the proposal as it reads: the paragraph's kids are its own marked content,
// the Link (its marked content and the annotation's object reference) and the Span; the chart's
// paths are the Figure's, the rule and the box stay artifacts, nothing changes on the page, and
// the validator finds nothing it did not find before beyond the unembedded font.
TEST_F(ProposedPlacement, RepairWritesTheLinksInTheirParagraphAndTheDrawingAsAFigure) {
    const auto source = placedContent();
    write(source);
    const auto proposal = result<TaggingProposal>(placementRequest);
    auto edits = PDFEdits::make("Garden notes", "en", {});
    edits.structure = proposal.items;
    for (auto& element : *edits.structure) {
        if (element.role == "Figure") {
            element.alt = "Rainfall over the year"; // as the person reviewing describes it
        }
    }
    edits.structureTabOrder = true;
    edits.pdfuaPart = 1;
    const auto repaired = result<PDFInspection>(json::encode(test::repairRequest(source, edits)));
    const auto candidate = folder / "candidate.pdf";
    ASSERT_TRUE(std::filesystem::exists(candidate));

    const auto pdf = test::TagTreeLinks::open(candidate);
    const test::TagTreeLinks links(*pdf);
    EXPECT_TRUE(links.problems.empty()) << links.problems.front();
    EXPECT_EQ(links.annotations, 7U);
    std::map<std::string, std::vector<std::vector<std::string>>> kidsByRole;
    std::vector<QPDFObjectHandle> pending{pdf->getRoot().getKey("/StructTreeRoot")};
    while (!pending.empty()) {
        auto element = pending.back();
        pending.pop_back();
        std::vector<std::string> kinds;
        for (auto kid : elementKids(element)) {
            if (kid.isDictionary() && kid.getKey("/Type").isNameAndEquals("/MCR")) {
                kinds.push_back("MCR");
            } else if (kid.isDictionary() && kid.getKey("/Type").isNameAndEquals("/OBJR")) {
                kinds.push_back("OBJR");
            } else if (kid.isDictionary()) {
                kinds.push_back(kid.getKey("/S").getName().substr(1));
                pending.push_back(kid);
            }
        }
        if (element.getKey("/S").isName()) {
            kidsByRole[element.getKey("/S").getName().substr(1)].push_back(kinds);
        }
    }
    const std::vector<std::string> paragraph = {"MCR", "Link", "Span"};
    EXPECT_NE(std::ranges::find(kidsByRole["P"], paragraph), kidsByRole["P"].end());
    const std::vector<std::string> link = {"MCR", "OBJR"};
    EXPECT_NE(std::ranges::find(kidsByRole["Link"], link), kidsByRole["Link"].end());
    ASSERT_EQ(kidsByRole["Figure"].size(), 1U);
    EXPECT_EQ(kidsByRole["Figure"][0], (std::vector<std::string>{"MCR", "MCR"}));

    PDFDocument before{SharedBytes(source)};
    PDFDocument after{SharedBytes(test::readFile(candidate))};
    const auto content = ContentCollector::collect(after, 0);
    std::size_t artifacts = 0;
    for (const auto& path : content.paths) {
        const auto entry = path.markedContent;
        ASSERT_GE(entry, 0);
        const auto& mark = content.markedContent[static_cast<std::size_t>(entry)];
        artifacts += mark.artifact ? 1 : 0;
        EXPECT_TRUE(mark.artifact || mark.tag == "Figure") << mark.tag;
    }
    EXPECT_EQ(artifacts, 2U); // the box and the rule
    const auto scale = RenderOptions::atScale(50.0 / 72);
    EXPECT_TRUE(PageRenderer::render(before, 0, scale) == PageRenderer::render(after, 0, scale));

    const auto failedBefore = test::failedRules(folder / "source.pdf");
    for (const auto& rule : test::failedRules(candidate)) {
        EXPECT_TRUE(failedBefore.contains(rule) || rule.starts_with("7.21."))
            << "newly failed: " << rule;
    }
    const auto tags = std::ranges::find(repaired.checks, "tags", &Finding::id);
    ASSERT_NE(tags, repaired.checks.end());
    EXPECT_EQ(tags->status, "pass");
}

// A note box as a browser prints one: a grey bar along its top and left, its right side a thick
// border drawn with its mitred corners as a narrow trapezoid, and inside it a title, a paragraph
// and a list whose bullets are small filled circles. The box is no picture: its text stays
// paragraphs and list items, each circle its item's label, and nothing is a Figure.
TEST_F(ProposedPlacement, KeepsTheTextOfABoxWithABorderAndBulletsOutOfFigures) {
    // A circle of radius 2 around (x, y), as four curves.
    const auto dot = [](double x, double y) {
        const auto n = [](double value) { return test::pdfNumber(value); };
        const double k = 1.1; // the distance of the control points from the axis points
        return n(x + 2) + " " + n(y) + " m " + n(x + 2) + " " + n(y + k) + " " + n(x + k) + " " +
               n(y + 2) + " " + n(x) + " " + n(y + 2) + " c " + n(x - k) + " " + n(y + 2) + " " +
               n(x - 2) + " " + n(y + k) + " " + n(x - 2) + " " + n(y) + " c " + n(x - 2) + " " +
               n(y - k) + " " + n(x - k) + " " + n(y - 2) + " " + n(x) + " " + n(y - 2) + " c " +
               n(x + k) + " " + n(y - 2) + " " + n(x + 2) + " " + n(y - k) + " " + n(x + 2) + " " +
               n(y) + " c f ";
    };
    const std::vector<std::string> items{"Water the beans daily", "Pick them while young",
                                         "Keep the birds away"};
    std::string content = "0.9 g 40 670 500 2.25 re f 40 500 2.25 172 re f "
                          "0.6 g 538 500 m 538 670 l 540.25 672.25 l 540.25 500 l f 0 g "
                          "BT /F1 14 Tf 60 645 Td (Attention!) Tj ET "
                          "BT /F1 12 Tf 60 620 Td (The beans want care this week.) Tj ET ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double y = 590 - 20.0 * static_cast<double>(i);
        content += dot(72, y + 4) + "BT /F1 12 Tf 80 " + test::pdfNumber(y) + " Td (" + items[i] +
                   ") Tj ET ";
    }
    FixtureDocument document;
    document.addPage({content}, document.resources());
    const auto [proposal, inspection, annotations] = propose(document.bytes());
    const Placed placed(proposal, inspection);

    for (const auto& item : proposal.items) {
        EXPECT_NE(item.role, "Figure");
    }
    EXPECT_EQ(placed.at(placed.holder("The beans want care this week.")).role, "P");
    std::set<std::string> listItems;
    for (const auto& text : items) {
        const auto& body = placed.at(placed.holder(text));
        EXPECT_EQ(body.role, "LBody") << text;
        listItems.insert(body.parent.value_or(""));
    }
    EXPECT_EQ(listItems.size(), items.size());
    std::vector<std::string> labels;
    for (const auto& mark : *inspection.content) {
        for (const auto& element : proposal.items) {
            if (mark.kind == "mark" && std::ranges::count(element.content, mark.id) > 0) {
                labels.push_back(element.role);
            }
        }
    }
    EXPECT_EQ(labels, std::vector<std::string>(items.size(), "Lbl"));
}

// One page with `content` drawn in Helvetica, collected.
PageContent collectedPage(const std::string& content) {
    FixtureDocument document;
    document.addPage({content}, document.resources());
    PDFDocument pdf{SharedBytes(document.bytes())};
    return ContentCollector::collect(pdf, 0);
}

// The outline of a box from (x, y), `width` by `height`, its corners rounded by `radius`, as a
// browser or TikZ draws one (a quarter circle as one curve).
std::string roundedBox(double x, double y, double width, double height, double radius) {
    const double k = radius * 0.448; // the distance of the control points from the corner
    const auto n = [](double value) { return test::pdfNumber(value); };
    const double right = x + width;
    const double top = y + height;
    return n(x + radius) + " " + n(y) + " m " + n(right - radius) + " " + n(y) + " l " +
           n(right - k) + " " + n(y) + " " + n(right) + " " + n(y + k) + " " + n(right) + " " +
           n(y + radius) + " c " + n(right) + " " + n(top - radius) + " l " + n(right) + " " +
           n(top - k) + " " + n(right - k) + " " + n(top) + " " + n(right - radius) + " " + n(top) +
           " c " + n(x + radius) + " " + n(top) + " l " + n(x + k) + " " + n(top) + " " + n(x) +
           " " + n(top - k) + " " + n(x) + " " + n(top - radius) + " c " + n(x) + " " +
           n(y + radius) + " l " + n(x) + " " + n(y + k) + " " + n(x + k) + " " + n(y) + " " +
           n(x + radius) + " " + n(y) + " c h ";
}

// `lines` lines of text, 12 points apart from y downwards, each `words` times "word ".
std::string textLines(double x, double y, int lines, int words) {
    std::string drawn;
    for (int line = 0; line < lines; ++line) {
        std::string text;
        for (int word = 0; word < words; ++word) {
            text += "word ";
        }
        drawn += "BT /F1 10 Tf " + test::pdfNumber(x) + " " + test::pdfNumber(y - 12 * line) +
                 " Td (" + text + ") Tj ET ";
    }
    return drawn;
}

// Pictures are clusters of touching paths with a shape in them that are not mostly text; rules,
// boxes, rounded or not, and grids around text are none.
TEST(DrawingClusters, FindsPicturesAmongTheDecoration) {
    const std::string logo = "300 300 m 340 380 l 380 300 l 360 340 340 320 300 300 c f\n";
    // Two triangles, 150 by 60 points together (9000 square points); a word of text at 10
    // points covers about 225 of them.
    const std::string triangles =
        "100 100 m 150 160 l 200 100 l f 150 100 m 200 160 l 250 100 l f ";
    // A rounded box, 300 by 60 points, with the arrows of a scroll bar in its lower corners,
    // around four lines of eight words (about 40% of its area).
    const std::string scrolled = roundedBox(100, 500, 300, 60, 4) +
                                 "S 105 505 m 111 501 l 111 509 l f 395 505 m 389 501 l 389 509 l "
                                 "f " +
                                 textLines(110, 545, 4, 8);
    // `count` short rules along the foot of the page, beside the logo.
    const auto rules = [](std::size_t count) {
        std::string drawn;
        for (std::size_t i = 0; i < count; ++i) {
            drawn += "10 10 m 12 10 l S ";
        }
        return drawn;
    };
    const struct {
        const char* name;
        std::string content;
        std::vector<std::size_t> pathsOfPictures; // per picture found
        std::vector<std::size_t> bullets{};       // the paths that are list bullets
    } cases[] = {
        {"a rule", "72 600 m 500 600 l S", {}},
        {"a filled box behind text",
         "0.9 g 70 595 200 20 re f 0 g BT /F1 12 Tf 72 600 Td (Note) Tj ET",
         {}},
        {"a rounded frame around text",
         "70 595 m 270 595 l 280 605 270 615 270 615 c 70 615 l h S "
         "BT /F1 12 Tf 72 600 Td (Note) Tj ET",
         {}},
        {"a table grid",
         "72 600 m 300 600 l S 72 580 m 300 580 l S 72 560 m 300 560 l S "
         "72 560 m 72 600 l S 186 560 m 186 600 l S 300 560 m 300 600 l S "
         "72 559 228 0.5 re f",
         {}},
        {"a small mark", "495 195 m 505 200 l 495 205 l f", {}},
        {"a listing in a rounded box, filled and bordered",
         "0.95 g " + roundedBox(70, 560, 400, 60, 6) + "f 0 g " + roundedBox(70, 560, 400, 60, 6) +
             "S " + textLines(80, 600, 3, 1),
         {}},
        {"a note in a border ring of two rounded boxes",
         roundedBox(70, 560, 400, 60, 6) + roundedBox(72, 562, 396, 56, 4) + "f* " +
             textLines(80, 600, 3, 1),
         {}},
        {"a listing with scroll arrows", scrolled, {}},
        {"two labelled circles",
         "100 100 m 100 127.6 77.6 150 50 150 c 22.4 150 0 127.6 0 100 c 0 72.4 22.4 50 50 50 c "
         "77.6 50 100 72.4 100 100 c S 200 100 m 200 127.6 177.6 150 150 150 c 122.4 150 100 "
         "127.6 100 100 c 100 72.4 122.4 50 150 50 c 177.6 50 200 72.4 200 100 c S " +
             textLines(40, 97, 1, 1) + textLines(140, 97, 1, 1),
         {2}},
        // Both sides of the share of their area from which shapes hold mostly text.
        {"shapes whose text covers a fifth of their area",
         triangles + textLines(110, 150, 4, 2),
         {2}},
        {"shapes whose text covers two fifths of their area",
         triangles + textLines(110, 150, 4, 4),
         {}},
        {"a logo beside a box of text",
         scrolled + "405 560 m 445 640 l 485 560 l 465 600 445 580 405 560 c f ",
         {1}},
        {"a logo of one shape", logo, {1}},
        {"a chart of axes, a curve and an arrow",
         "300 200 m 300 350 l S 300 200 m 500 200 l S 300 210 m 350 300 l 400 260 l S "
         "495 195 m 505 200 l 495 205 l f",
         {4}},
        {"a logo on a page background", "0.95 g 0 0 595 842 re f 0 g " + logo, {1}},
        {"a logo marked as an artifact", "/Artifact BMC " + logo + "EMC", {}},
        {"two logos apart", logo + "q 1 0 0 1 0 200 cm " + logo + " Q", {1, 1}},
        {"a logo among as many paths as a page is searched for",
         rules(engine::DrawingClusters::mostPaths - 1) + logo,
         {1}},
        {"a logo among more paths than that", rules(engine::DrawingClusters::mostPaths) + logo, {}},
        // A list's bullets in a column are no shapes; an arrow's head before a label is one.
        {"two bullets of a list one under the other in a box",
         "40 500 2 100 re f 300 500 m 300 600 l 302 600 l 302 498 l f "
         "50 560 m 54 556 l 50 552 l f 50 540 m 54 536 l 50 532 l f " +
             textLines(60, 553, 1, 4) + textLines(60, 533, 1, 4),
         {},
         {2, 3}},
        {"an arrow whose head stands before its label",
         "100 100 m 100 160 l S 100 100 m 160 100 l S 160 97 m 166 100 l 160 103 l f " +
             textLines(170, 97, 1, 1),
         {3},
         {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = collectedPage(c.content);
        std::vector<std::size_t> sizes;
        for (const auto& picture : engine::DrawingClusters::find(content, c.bullets)) {
            sizes.push_back(picture.size());
        }
        EXPECT_EQ(sizes, c.pathsOfPictures);
    }
}

} // namespace
} // namespace pelorin
