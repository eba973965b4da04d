#include "engine/inspect/ContentSections.h"

#include "core/json/JsonText.h"
#include "core/pdf/PDFDocument.h"
#include "engine/inspect/PageCollection.h"
#include "engine/inspect/SubstituteFonts.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

namespace pelorin::engine {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

// A document and the content sections read from it.
struct Inspected {
    std::unique_ptr<PDFDocument> document;
    ContentSections sections;

    // "<obj>.<gen>" of page `index` (0-based), as the content ids name its stream.
    std::string page(std::size_t index) const {
        auto page = document->objects().getAllPages().at(index);
        return std::to_string(page.getObjectID()) + "." + std::to_string(page.getGeneration());
    }
};

Inspected inspect(const Bytes& bytes, const MarkOwners& owners = {}, bool tagged = false) {
    Inspected inspected{std::make_unique<PDFDocument>(SharedBytes(bytes)), {}};
    inspected.sections = readContentSections(*inspected.document, owners, tagged);
    return inspected;
}

// The tags that hold each MCID, read from the structure tree the way the fixtures write it
// (elements with /Pg and integer kids).
void addOwners(QPDFObjectHandle element, MarkOwners& owners, int depth) {
    if (depth > 32 || !element.isDictionary()) {
        return;
    }
    auto page = element.getKey("/Pg");
    auto kids = element.getKey("/K");
    const auto visit = [&](QPDFObjectHandle kid) {
        if (kid.isInteger() && page.isDictionary()) {
            owners.try_emplace({page.getObjectID(), page.getObjectID(), kid.getIntValue()},
                               std::to_string(element.getObjectID()) + " " +
                                   std::to_string(element.getGeneration()));
        } else {
            addOwners(kid, owners, depth + 1);
        }
    };
    if (kids.isArray()) {
        for (auto& kid : kids.aitems()) {
            visit(kid);
        }
    } else {
        visit(kids);
    }
}

MarkOwners ownersOf(PDFDocument& document) {
    MarkOwners owners;
    addOwners(document.objects().getRoot().getKey("/StructTreeRoot"), owners, 0);
    return owners;
}

void expectBounds(const std::optional<std::vector<double>>& bounds, std::vector<double> expected,
                  double tolerance) {
    ASSERT_TRUE(bounds.has_value());
    ASSERT_EQ(bounds->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR((*bounds)[i], expected[i], tolerance) << "bounds[" << i << "]";
    }
}

std::string encoded(const ContentSections& sections) {
    json::OrderedValue value = json::OrderedValue::object();
    const auto list = [](const auto& items) {
        json::OrderedValue array = json::OrderedValue::array();
        for (const auto& item : items) {
            array.push_back(item.toJson());
        }
        return array;
    };
    if (sections.unmarked) {
        value["unmarked"] = list(*sections.unmarked);
    }
    if (sections.nodeMarks) {
        value["node_marks"] = json::OrderedValue::object();
        for (const auto& [node, marks] : *sections.nodeMarks) {
            value["node_marks"][node] = list(marks);
        }
    }
    if (sections.content) {
        value["content"] = list(*sections.content);
    }
    if (sections.colors) {
        value["colors"] = list(*sections.colors);
    }
    if (sections.graphics) {
        value["graphics"] = list(*sections.graphics);
    }
    if (sections.fonts) {
        value["fonts"] = list(*sections.fonts);
    }
    value["reasons"] = {sections.marksReason, sections.authoringReason, sections.colorReason,
                        sections.graphicsReason, sections.fontReason};
    return json::encode(value);
}

// The most digits after a decimal point in the JSON text.
std::size_t longestFraction(const std::string& text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t longest = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '.' && digit(text[i - 1])) {
            std::size_t end = i + 1;
            while (end < text.size() && digit(text[end])) {
                ++end;
            }
            longest = std::max(longest, end - i - 1);
        }
    }
    return longest;
}

// A new page of `document` whose content is `content`.
QPDFObjectHandle pageShowing(FixtureDocument& document, const std::string& content) {
    auto page = document.addPage();
    page.replaceKey("/Contents", document.addStream(content));
    return page;
}

TEST(ContentSections, UntaggedTextBecomesBlocksWithTheirRuns) {
    const auto inspected = inspect(PdfFixture::untaggedText(2));
    const auto& sections = inspected.sections;
    EXPECT_EQ(sections.authoringReason, "");
    ASSERT_TRUE(sections.content.has_value());
    const auto& items = *sections.content;
    ASSERT_EQ(items.size(), 4u);
    // Page 1 draws BT Tf Td Tj ET three times: the Tj are operators 3, 8 and 13.
    const auto page = inspected.page(0);
    EXPECT_EQ(items[0].id, "text " + page + ":3");
    EXPECT_EQ(items[0].kind, "text");
    EXPECT_EQ(items[0].page, 1);
    EXPECT_EQ(items[0].text, "Page 1");
    EXPECT_EQ(items[1].id, "text " + page + ":8..13");
    EXPECT_EQ(items[1].text,
              "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor "
              "jugs.");
    expectBounds(items[1].bounds, {72, 726, 313, 760}, 2);
    ASSERT_TRUE(items[1].children.has_value());
    ASSERT_EQ(items[1].children->size(), 2u);
    EXPECT_EQ((*items[1].children)[0].id, "run " + page + ":8");
    EXPECT_EQ((*items[1].children)[0].text, "The quick brown fox jumps over the lazy dog.");
    EXPECT_EQ((*items[1].children)[1].id, "run " + page + ":13");
    EXPECT_EQ(items[3].page, 2);
    EXPECT_EQ(items[3].id, "text " + inspected.page(1) + ":8..13");
}

TEST(ContentSections, UntaggedContentIsUnmarkedLineByLine) {
    const auto sections = inspect(PdfFixture::untaggedText(1)).sections;
    EXPECT_EQ(sections.marksReason, "");
    ASSERT_TRUE(sections.nodeMarks.has_value());
    EXPECT_TRUE(sections.nodeMarks->empty());
    ASSERT_TRUE(sections.unmarked.has_value());
    ASSERT_EQ(sections.unmarked->size(), 3u);
    EXPECT_EQ((*sections.unmarked)[2].text, "Pack my box with five dozen liquor jugs.");
    EXPECT_EQ((*sections.unmarked)[2].kind, "text");
    EXPECT_EQ((*sections.unmarked)[2].page, 1);
    EXPECT_FALSE((*sections.unmarked)[2].ref.has_value());
}

TEST(ContentSections, TaggedContentBelongsToItsTags) {
    const auto bytes = PdfFixture::tagged();
    PDFDocument document{SharedBytes(bytes)};
    const auto owners = ownersOf(document);
    const auto sections = readContentSections(document, owners, true);
    EXPECT_EQ(sections.marksReason, "");
    EXPECT_FALSE(sections.content.has_value());
    EXPECT_NE(sections.authoringReason, "");
    ASSERT_TRUE(sections.nodeMarks.has_value());
    ASSERT_TRUE(sections.unmarked.has_value());
    EXPECT_TRUE(sections.unmarked->empty()) << encoded(sections); // page numbers are artifacts

    std::map<std::string, std::string> textByOwner;
    for (const auto& [key, node] : owners) {
        const auto& marks = sections.nodeMarks->at(node);
        ASSERT_EQ(marks.size(), 1u) << node;
        textByOwner[marks[0].text] = marks[0].kind;
        auto firstPage = document.objects().getAllPages()[0];
        EXPECT_EQ(marks[0].page, key.pageObject == firstPage.getObjectID() ? 1 : 2);
        ASSERT_TRUE(marks[0].ref.has_value());
        EXPECT_EQ(marks[0].ref->rfind("mc ", 0), 0u);
    }
    const std::map<std::string, std::string> expected = {
        {"Quarterly garden report", "text"},
        {"The garden grew well this quarter.", "text"},
        {"Harvest", "text"},
        {"Apples and pears were picked in September.", "text"},
        {"", "image"},
        {"Remember to water the seedlings.", "text"},
        {"Fruit", "text"},
        {"Crates", "text"},
        {"Apples", "text"},
        {"12", "text"},
        {"1.", "text"},
        {"Prune the trees.", "text"},
        {"2.", "text"},
        {"Order new seeds.", "text"},
    };
    EXPECT_EQ(textByOwner, expected);
}

// Workers that collect pages before the tag tree is read leave those pages' marks to the reader:
// the marks come out the same as when every page is collected after it.
TEST(ContentSections, PagesCollectedBeforeTheTagsAreKnownGetTheSameMarks) {
    const auto bytes = PdfFixture::tagged();
    PDFDocument alone{SharedBytes(bytes)};
    const auto expected = encoded(readContentSections(alone, ownersOf(alone), true));

    for (const std::size_t workers : {2, 4}) {
        PDFDocument document{SharedBytes(bytes)};
        PageCollection collection(document, workers);
        // Time for the workers to collect pages before the owners exist; the marks must not
        // depend on how many they did.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto owners = ownersOf(document);
        EXPECT_EQ(encoded(readContentSections(document, collection, owners, true)), expected)
            << workers << " workers";
    }
}

TEST(ContentSections, MarkedContentNoTagClaimsIsUnmarked) {
    const auto sections = inspect(PdfFixture::tagged(), {}, true).sections;
    ASSERT_TRUE(sections.nodeMarks.has_value());
    EXPECT_TRUE(sections.nodeMarks->empty());
    ASSERT_TRUE(sections.unmarked.has_value());
    std::vector<std::string> marks;
    for (const auto& mark : *sections.unmarked) {
        marks.push_back(mark.kind + ": " + mark.text);
    }
    // In drawing order, line by line; cells of one row stand too far apart to be one line.
    const std::vector<std::string> expected = {"text: Quarterly garden report",
                                               "text: The garden grew well this quarter.",
                                               "text: Harvest",
                                               "text: Apples and pears were picked in September.",
                                               "image: ",
                                               "text: Remember to water the seedlings.",
                                               "text: Fruit",
                                               "text: Crates",
                                               "text: Apples",
                                               "text: 12",
                                               "text: 1. Prune the trees.",
                                               "text: 2. Order new seeds."};
    EXPECT_EQ(marks, expected);
}

TEST(ContentSections, LinksAreItemsAndUntaggedLinkMarks) {
    const auto inspected = inspect(PdfFixture::links());
    const auto& sections = inspected.sections;
    auto firstPage = inspected.document->objects().getAllPages()[0];
    auto first = firstPage.getKey("/Annots").getArrayItem(0);
    const auto objectRef = std::to_string(first.getObjectID()) + " 0";

    ASSERT_TRUE(sections.unmarked.has_value());
    std::vector<PDFMark> links;
    for (const auto& mark : *sections.unmarked) {
        if (mark.kind == "link") {
            links.push_back(mark);
        }
    }
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].ref, objectRef);
    EXPECT_EQ(links[0].text, "Visit the garden club online");
    EXPECT_EQ(links[0].page, 1);
    expectBounds(links[0].bounds, {70, 776, 270, 794}, 0);

    ASSERT_TRUE(sections.content.has_value());
    const auto& items = *sections.content;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[2].id, "link " + std::to_string(first.getObjectID()) + ".0");
    EXPECT_EQ(items[2].kind, "link");
    EXPECT_EQ(items[2].text, "Visit the garden club online");
    EXPECT_EQ(items[3].kind, "link");
    EXPECT_EQ(items[4].text, "Second page");
}

TEST(ContentSections, FormWidgetsAreFormItemsNamedForPeople) {
    const auto sections = inspect(PdfFixture::forms(false)).sections;
    ASSERT_TRUE(sections.content.has_value());
    std::vector<std::string> forms;
    for (const auto& item : *sections.content) {
        if (item.kind == "form") {
            forms.push_back(item.text);
        }
    }
    const std::vector<std::string> expected = {"Your full name", "Send me the newsletter",
                                               "Favourite colour", "Favourite colour",
                                               "Clear the form"};
    EXPECT_EQ(forms, expected);
}

TEST(ContentSections, ColourInstructionsAreListedOnce) {
    const auto inspected = inspect(PdfFixture::colourMix());
    const auto& sections = inspected.sections;
    EXPECT_EQ(sections.colorReason, "");
    ASSERT_TRUE(sections.colors.has_value());
    const auto page = inspected.page(0);
    struct Expected {
        std::string op;
        std::string space;
        std::string color;
        std::optional<bool> drawsText;
        std::optional<bool> approximate;
    };
    // A flag that does not hold is left out, not written false.
    const std::optional<bool> set = true;
    const std::optional<bool> unset;
    // g, BT Tf Td Tj ET; g, BT...; rg, BT...; k, BT...; rg re f; g, BT...
    const std::vector<Expected> expected = {
        {"0", "DeviceGray", "#000000", set, unset},   {"6", "DeviceGray", "#CCCCCC", set, unset},
        {"12", "DeviceRGB", "#FF0000", set, unset},   {"18", "DeviceCMYK", "", set, set},
        {"24", "DeviceRGB", "#000080", unset, unset}, {"27", "DeviceGray", "#FFFFFF", set, unset},
    };
    const auto& colors = *sections.colors;
    ASSERT_EQ(colors.size(), expected.size()) << encoded(sections);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colors[i].id, "color " + page + ":" + expected[i].op);
        EXPECT_EQ(colors[i].pages, std::vector<std::int64_t>{1});
        EXPECT_EQ(colors[i].usage, "Fill");
        EXPECT_EQ(colors[i].space, expected[i].space);
        if (!expected[i].color.empty()) {
            EXPECT_EQ(colors[i].color, expected[i].color);
        }
        EXPECT_EQ(colors[i].drawsText, expected[i].drawsText);
        EXPECT_EQ(colors[i].approximate, expected[i].approximate);
    }
}

TEST(ContentSections, FilledShapesAreGraphicsWithTheirColourInstruction) {
    const auto inspected = inspect(PdfFixture::colourMix());
    const auto& sections = inspected.sections;
    EXPECT_EQ(sections.graphicsReason, "");
    ASSERT_TRUE(sections.graphics.has_value());
    ASSERT_EQ(sections.graphics->size(), 1u);
    const auto& fact = sections.graphics->front();
    const auto page = inspected.page(0);
    EXPECT_EQ(fact.id, "fill " + page + ":26");
    EXPECT_EQ(fact.page, 1);
    EXPECT_EQ(fact.kind, "fill");
    EXPECT_EQ(fact.bounds, (std::vector<double>{72, 600, 300, 640}));
    EXPECT_EQ(fact.color, "#000080");
    EXPECT_FALSE(fact.rule);
    EXPECT_EQ(fact.colorID, "color " + page + ":24");
}

TEST(ContentSections, FontsListTheCodesTheyDraw) {
    const auto inspected = inspect(PdfFixture::untaggedText(1));
    const auto& sections = inspected.sections;
    EXPECT_EQ(sections.fontReason, "");
    ASSERT_TRUE(sections.fonts.has_value());
    ASSERT_EQ(sections.fonts->size(), 1u);
    const auto& font = sections.fonts->front();
    auto firstPage = inspected.document->objects().getAllPages()[0];
    const auto helvetica = firstPage.getKey("/Resources").getKey("/Font").getKey("/F1");
    EXPECT_EQ(font.id, std::to_string(helvetica.getObjectID()) + " 0");
    EXPECT_EQ(font.name, "Helvetica");
    EXPECT_EQ(font.subtype, "Type1");
    EXPECT_FALSE(font.embedded);
    EXPECT_EQ(font.encoding, "WinAnsiEncoding");
    EXPECT_EQ(font.pages, std::vector<std::int64_t>{1});
    EXPECT_TRUE(font.editable);
    EXPECT_EQ(font.hasUnicodeMap, false);
    EXPECT_FALSE(font.recovery.has_value());
    EXPECT_FALSE(font.recoveryReason.has_value());
    ASSERT_FALSE(font.codes.empty());
    EXPECT_EQ(font.codes.front().code, "20");
    EXPECT_EQ(font.codes.front().text, " ");
    EXPECT_TRUE(std::ranges::is_sorted(font.codes, {}, &UnicodeMapping::code));
    // Embedding needs a metric-compatible font file on this computer.
    const bool installed = SubstituteFonts().find("Helvetica").has_value();
    EXPECT_EQ(font.embeddable, installed);
    EXPECT_EQ(font.embedReason.has_value(), !installed);
}

TEST(ContentSections, AnEmbeddedFontCannotBeEmbeddedAgain) {
    const auto bytes = PdfFixture::embeddedFont();
    if (!bytes) {
        GTEST_SKIP() << "The DejaVu fonts are not installed.";
    }
    const auto sections = inspect(*bytes).sections;
    ASSERT_TRUE(sections.fonts.has_value());
    ASSERT_EQ(sections.fonts->size(), 1u);
    const auto& font = sections.fonts->front();
    EXPECT_EQ(font.name, "DejaVuSans");
    EXPECT_EQ(font.subtype, "TrueType");
    EXPECT_TRUE(font.embedded);
    EXPECT_EQ(font.embeddable, false);
    EXPECT_EQ(font.embedReason, "The font is already embedded.");
    EXPECT_EQ(font.reason, "The font is embedded. Every character it draws has Unicode text.");
}

// A page whose direct font /F9 draws "ABCD" with a /ToUnicode that spoils them: U+0000 for "A"
// and "C", U+FFFD for "B" and "D"; its /Differences name A "f_i", B "uni00E9" and D "g123".
Bytes unreadableCharacters() {
    FixtureDocument document;
    auto page = document.addPage(ContentStream().text(72, 700, 12, "ABCD", "F9"));
    auto toUnicode = document.addStream(
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Broken def "
        "1 begincodespacerange <00> <FF> endcodespacerange 4 beginbfchar <41> <0000> "
        "<42> <FFFD> <43> <0000> <44> <FFFD> endbfchar endcmap CMapName currentdict /CMap "
        "defineresource pop end end");
    page.getKey("/Resources")
        .getKey("/Font")
        .replaceKey("/F9", document.parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                          "/Encoding << /BaseEncoding /WinAnsiEncoding "
                                          "/Differences [65 /f_i /uni00E9 68 /g123] >> "
                                          "/ToUnicode " +
                                          test::ref(toUnicode) + " >>"));
    return document.bytes();
}

TEST(ContentSections, CharactersWithoutTextGetProposalsFromGlyphNames) {
    const auto inspected = inspect(unreadableCharacters());
    const auto& sections = inspected.sections;
    ASSERT_TRUE(sections.fonts.has_value());
    ASSERT_EQ(sections.fonts->size(), 1u);
    const auto& font = sections.fonts->front();
    auto firstPage = inspected.document->objects().getAllPages()[0];
    EXPECT_EQ(font.id, std::to_string(firstPage.getObjectID()) + " 0 /F9");
    EXPECT_TRUE(font.editable);
    EXPECT_EQ(font.hasUnicodeMap, true);
    EXPECT_EQ(font.encoding, "WinAnsiEncoding with differences");
    // The interpreter itself falls back on the glyph name where the map gives U+0000.
    const std::vector<UnicodeMapping> codes = {{"41", "fi"}, {"42", ""}, {"43", ""}, {"44", ""}};
    EXPECT_EQ(font.codes, codes) << encoded(sections);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"42", "\u00E9", "Glyph name uni00E9"}, {"43", "C", "The font's WinAnsiEncoding"}};
    ASSERT_TRUE(font.recovery.has_value());
    std::vector<std::tuple<std::string, std::string, std::string>> recovery;
    for (const auto& proposal : *font.recovery) {
        recovery.emplace_back(proposal.code, proposal.text, proposal.source);
    }
    EXPECT_EQ(recovery, expected);
    EXPECT_EQ(font.recoveryReason, "1 character code has no glyph name or standard encoding that "
                                   "tells its text. Compare it with its glyph on the page.");
    EXPECT_EQ(font.reason, "The font is not embedded, so readers show its text in a font of their "
                           "own. 3 character codes it draws have no Unicode text, so assistive "
                           "technology cannot read them.");
}

// Two pages that both draw the form XObject /Fm1, which sets a blue fill and shows a line.
Bytes sharedForm() {
    FixtureDocument document;
    auto form = document.addStream(
        "0 0 1 rg BT /F1 12 Tf 72 500 Td (Shared footer) Tj ET",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << /Font << /F1 " +
            test::ref(document.helvetica()) + " >> >> >>");
    for (const std::string text : {"First", "Second"}) {
        auto page = pageShowing(document, "BT /F1 18 Tf 72 780 Td (" + text + ") Tj ET /Fm1 Do");
        page.getKey("/Resources")
            .replaceKey("/XObject", document.parse("<< /Fm1 " + test::ref(form) + " >>"));
    }
    return document.bytes();
}

TEST(ContentSections, ContentOfAFormXObjectIsNamedThroughTheDoThatDrewIt) {
    const auto inspected = inspect(sharedForm());
    const auto& sections = inspected.sections;
    auto firstPage = inspected.document->objects().getAllPages()[0];
    const auto form =
        std::to_string(
            firstPage.getKey("/Resources").getKey("/XObject").getKey("/Fm1").getObjectID()) +
        ".0";
    ASSERT_TRUE(sections.colors.has_value());
    ASSERT_EQ(sections.colors->size(), 1u);
    const auto& blue = sections.colors->front();
    EXPECT_EQ(blue.id, "color " + form + ":0");
    EXPECT_EQ(blue.pages, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(blue.color, "#0000FF");
    EXPECT_EQ(blue.drawsText, true);

    ASSERT_TRUE(sections.content.has_value());
    ASSERT_EQ(sections.content->size(), 4u);
    const auto& footer = (*sections.content)[1];
    EXPECT_EQ(footer.id, "text " + inspected.page(0) + ":5/" + form + ":4");
    EXPECT_EQ(footer.text, "Shared footer");
    ASSERT_TRUE(footer.children.has_value());
    EXPECT_EQ(footer.children->front().id, "run " + inspected.page(0) + ":5/" + form + ":4");
    EXPECT_EQ((*sections.content)[3].id, "text " + inspected.page(1) + ":5/" + form + ":4");
}

// A form XObject shown on three pages, twice on the second, whose colours paint nothing on the
// first page (its text is invisible there): an instruction of the form is listed where it first
// paints, with every page that runs it, and draws text when it does so on any of them.
TEST(ContentSections, AFormsColoursAreListedOnceAcrossThePagesThatShowIt) {
    FixtureDocument document;
    auto form = document.addStream(
        "/DeviceRGB cs BT /F1 12 Tf 72 500 Td (A) Tj ET 0 0 1 rg BT /F1 12 Tf 72 480 Td (B) Tj ET",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << /Font << /F1 " +
            test::ref(document.helvetica()) + " >> >> >>");
    for (const std::string content : {"3 Tr /Fm1 Do", "1 0 0 rg /Fm1 Do /Fm1 Do", "/Fm1 Do"}) {
        pageShowing(document, content)
            .getKey("/Resources")
            .replaceKey("/XObject", document.parse("<< /Fm1 " + test::ref(form) + " >>"));
    }
    const auto inspected = inspect(document.bytes());
    auto firstPage = inspected.document->objects().getAllPages()[0];
    const auto formId =
        std::to_string(
            firstPage.getKey("/Resources").getKey("/XObject").getKey("/Fm1").getObjectID()) +
        ".0";
    const auto& colors = inspected.sections.colors;
    ASSERT_TRUE(colors.has_value());
    ASSERT_EQ(colors->size(), 3u) << encoded(inspected.sections);
    // The blue of the form, met first on page 1, where it paints no text.
    EXPECT_EQ((*colors)[0].id, "color " + formId + ":6");
    EXPECT_EQ((*colors)[0].pages, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ((*colors)[0].drawsText, true);
    // The page's own red, which paints nothing, then the form's colour space, whose black
    // first paints on page 2.
    EXPECT_EQ((*colors)[1].id, "color " + inspected.page(1) + ":0");
    EXPECT_EQ((*colors)[1].pages, std::vector<std::int64_t>{2});
    EXPECT_EQ((*colors)[2].id, "color " + formId + ":0");
    EXPECT_EQ((*colors)[2].pages, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ((*colors)[2].color, "#000000");
    EXPECT_EQ((*colors)[2].drawsText, true);
}

TEST(ContentSections, ArtifactsAreNeitherItemsNorUnmarkedNorGraphics) {
    FixtureDocument document;
    ContentStream content;
    content.beginArtifact("Pagination").text(290, 30, 10, "7").fillRectangle(50, 50, 100, 40);
    content.endMarked().text(72, 780, 12, "Body text");
    document.addPage(content);
    const auto sections = inspect(document.bytes()).sections;
    ASSERT_TRUE(sections.content.has_value());
    ASSERT_EQ(sections.content->size(), 1u);
    EXPECT_EQ(sections.content->front().text, "Body text");
    ASSERT_TRUE(sections.unmarked.has_value());
    ASSERT_EQ(sections.unmarked->size(), 1u);
    ASSERT_TRUE(sections.graphics.has_value());
    EXPECT_TRUE(sections.graphics->empty());
}

// Layouts in millimetres put content at positions that are no whole points, and arithmetic on
// them leaves numbers like 464.25199999999995: every box is reported to 1/1000 point.
TEST(ContentSections, PositionsAreReportedToAThousandthOfAPoint) {
    FixtureDocument document;
    auto page = pageShowing(document, "BT /F1 10.5 Tf 56.693 785.197 Td (Select the paragraph) Tj "
                                      "ET 0.5 g 56.6929 100.1234 141.7323 0.7087 re f");
    auto link = document.add("<< /Type /Annot /Subtype /Link /Rect [56.69291 700.12345 "
                             "141.73228 712.0004] /Contents (Format) /Border [0 0 0] >>");
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
    const auto inspected = inspect(document.bytes());
    const auto& sections = inspected.sections;
    const auto text = encoded(sections);
    EXPECT_LE(longestFraction(text), 3u) << text;

    ASSERT_TRUE(sections.graphics.has_value());
    ASSERT_EQ(sections.graphics->size(), 1u) << text;
    EXPECT_EQ(sections.graphics->front().bounds,
              (std::vector<double>{56.693, 100.123, 198.425, 100.832}));
    ASSERT_TRUE(sections.unmarked.has_value());
    ASSERT_FALSE(sections.unmarked->empty());
    const auto& linkMark = sections.unmarked->back();
    EXPECT_EQ(linkMark.kind, "link");
    EXPECT_EQ(linkMark.bounds, (std::vector<double>{56.693, 700.123, 141.732, 712}));
    ASSERT_TRUE(sections.content.has_value());
    expectBounds(sections.content->front().bounds, {56.693, 782, 154.164, 796}, 4);
}

TEST(ContentSections, ShapesAndWidgetBordersAreGraphics) {
    FixtureDocument document;
    // A square too small to measure, a filled rule, a stroked line.
    auto page = pageShowing(document, "0.5 g 100 100 2 2 re f 100 200 200 0.5 re f "
                                      "1 0 0 RG 100 300 m 100 400 l S");
    auto shown =
        document.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /Rect [300 500 400 520] "
                     "/MK << /BC [0 0 1] >> /BS << /W 2 >> >>");
    auto hidden = document.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (b) /F 2 "
                               "/Rect [300 600 400 620] /MK << /BC [0 0 1] >> >>");
    auto borderless = document.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (c) "
                                   "/Rect [300 700 400 720] /MK << /BC [] >> >>");
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({shown, hidden, borderless}));
    const auto inspected = inspect(document.bytes());
    const auto& graphics = inspected.sections.graphics;
    ASSERT_TRUE(graphics.has_value());
    ASSERT_EQ(graphics->size(), 3u) << encoded(inspected.sections);
    const auto pageId = inspected.page(0);
    EXPECT_EQ((*graphics)[0].id, "fill " + pageId + ":4");
    EXPECT_TRUE((*graphics)[0].rule);
    EXPECT_EQ((*graphics)[0].color, "#808080");
    EXPECT_EQ((*graphics)[0].colorID, "color " + pageId + ":0");
    EXPECT_EQ((*graphics)[1].id, "stroke " + pageId + ":8");
    EXPECT_EQ((*graphics)[1].kind, "stroke");
    EXPECT_TRUE((*graphics)[1].rule);
    EXPECT_EQ((*graphics)[1].color, "#FF0000");
    EXPECT_EQ((*graphics)[1].colorID, "color " + pageId + ":5");
    auto writtenPage = inspected.document->objects().getAllPages()[0];
    auto written = writtenPage.getKey("/Annots").getArrayItem(0);
    EXPECT_EQ((*graphics)[2].id, "widget " + std::to_string(written.getObjectID()) + ".0");
    EXPECT_EQ((*graphics)[2].kind, "widget");
    EXPECT_EQ((*graphics)[2].bounds, (std::vector<double>{300, 500, 400, 520}));
    EXPECT_EQ((*graphics)[2].color, "#0000FF");
    EXPECT_FALSE((*graphics)[2].rule);
    EXPECT_FALSE((*graphics)[2].colorID.has_value());
}

// A page whose content qpdf cannot decode, and a form it cannot decode drawn on another page,
// among good content: what they draw is barred where it lies, with the Do that draws the form
// (the third page's operator 5), and everything else is listed as usual.
TEST(ContentSections, ContentThatCannotBeDecodedIsBarredWhereItLies) {
    const auto inspected = inspect(PdfFixture::undecodableContent());
    const auto& sections = inspected.sections;

    for (const auto* reason :
         {&sections.marksReason, &sections.authoringReason, &sections.colorReason,
          &sections.graphicsReason, &sections.fontReason}) {
        EXPECT_EQ(*reason, "");
    }
    EXPECT_FALSE(sections.damaged);
    ASSERT_TRUE(sections.content.has_value());
    std::vector<std::string> texts;
    for (const auto& item : *sections.content) {
        texts.push_back(item.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"First page", "Third page"}));
    ASSERT_TRUE(sections.unmarked.has_value());
    for (const auto& mark : *sections.unmarked) {
        EXPECT_NE(mark.page, 2);
        EXPECT_EQ(mark.ref.value_or("").find(":-1"), std::string::npos) << *mark.ref;
    }
    ASSERT_EQ(sections.barred.size(), 2u);
    EXPECT_TRUE(sections.barred.at(2).pageContent);
    EXPECT_TRUE(sections.barred.at(2).draws.empty());
    const auto& third = sections.barred.at(3);
    EXPECT_FALSE(third.pageContent);
    const auto thirdPage = inspected.document->objects().getAllPages()[2];
    EXPECT_EQ(third.draws, (std::vector<OperatorRef>{{thirdPage.getObjectID(), 0, 5}}));
}

TEST(ContentSections, TheSameBytesGiveTheSameSections) {
    for (const auto& bytes : {PdfFixture::tagged(), PdfFixture::colourMix(), sharedForm()}) {
        EXPECT_EQ(encoded(inspect(bytes).sections), encoded(inspect(bytes).sections));
    }
}

} // namespace
} // namespace pelorin::engine
