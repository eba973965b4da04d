#include "core/model/PDFInspection.h"

#include "core/json/JsonText.h"
#include "core/model/EngineVersion.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {
namespace {

// One change to the empty-state document: the key gets the JSON value, or is removed when there
// is none.
using Change = std::pair<std::string, std::optional<std::string>>;

std::string emptyStateWith(const std::vector<Change>& changes) {
    json::Value document = json::parse(PDFInspection::emptyStateJson);
    for (const auto& [key, value] : changes) {
        if (value) {
            document[key] = json::parse(*value);
        } else {
            document.erase(key);
        }
    }
    return document.dump();
}

// The empty-state document with changes that break it, and the path its error must name.
struct BrokenInspection {
    const char* name;
    std::vector<Change> changes;
    std::string path;
};

void expectFails(const BrokenInspection& broken) {
    test::expectFailsAtPath<PDFInspection>(
        {broken.name, emptyStateWith(broken.changes), broken.path});
}

const std::string validNode =
    R"({"id":"1 0","role":"P","effective_role":"P","depth":1,"label":"","alt":"","language":"",)"
    R"("actual_text":"","children":[],"can_reorder":false,"scope":"","row_span":1,"col_span":1,)"
    R"("headers":[],"can_change_role":true,"can_change_alt":true})";

// validNode with one member replaced (or removed when `value` is empty).
std::string nodeWith(const std::string& key, const std::string& value) {
    json::Value node = json::parse(validNode);
    if (value.empty()) {
        node.erase(key);
    } else {
        node[key] = json::parse(value);
    }
    return "[" + node.dump() + "]";
}

// Every key of the inspection and of its elements, in the order they are written.
const std::string fullInspection =
    R"({"pdfa_claim":{"part":2,"conformance":"a","flavour":"2a","label":"PDF/A-2a",)"
    R"("supported":true},)"
    R"("node_marks":{"12 0":[{"page":1,"kind":"text","text":"Café",)"
    R"("bounds":[72,700.5,300,720],"ref":"mc3"}],"99 0":[]},)"
    R"("unmarked":[{"kind":"path","text":""}],"marks_reason":"",)"
    R"("role_map":[{"custom":"Heading","standard":"H1","uses":0,)"
    R"("invalid_standard_override":false}],)"
    R"("fonts":[{"embeddable":false,"embed_reason":"No font program.","id":"F1",)"
    R"("name":"Helvetica","subtype":"Type1","embedded":false,"encoding":"WinAnsiEncoding",)"
    R"("pages":[1,2],"editable":true,"reason":"Two codes have no Unicode text.",)"
    R"("codes":[{"code":"41","text":"A"},{"code":"42","text":""}],)"
    R"("recovery":[{"code":"42","text":"B","source":"glyph name"}],"has_unicode_map":false,)"
    R"("recovery_reason":""}],"font_reason":"The font scan stopped early.",)"
    R"("colors":[{"id":"c1","pages":[1],"usage":"Fill","space":"DeviceCMYK",)"
    R"("color":"#767676","draws_text":true,"approximate":true}],"color_reason":"",)"
    R"("graphics":[{"id":"g1","page":2,"kind":"widget","bounds":[10,10,50.25,30],)"
    R"("color":"#C8C8C8","rule":false,"color_id":"c1"}],"graphics_reason":"",)"
    R"("content":[{"id":"t1","page":1,"kind":"text","text":"Hello world",)"
    R"("bounds":[72,700,300,720],"children":[{"id":"t1.1","page":1,"kind":"text",)"
    R"("text":"Hello","children":[]}]}],"authoring_reason":"",)"
    R"("outline":[{"id":"b1","parent":"b0","title":"Intro","page":1}],)"
    R"("page_labels":[{"page":1,"style":"r","prefix":"","start":1}],"navigation_reason":"",)"
    R"("written_elements":{"5C0E2D1A-3B4F-4E6A-9C7D-1F2E3D4C5B6A":"12 0","7 0":"13 0"},)"
    R"("sha256":"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08",)"
    R"("title":"Annual report","language":"en-GB",)"
    R"("nodes":[{"object_ref":"12 0 R","id":"12 0","role":"Heading","depth":1,"page":1,)"
    R"("label":"Intro","alt":"","language":"en","parent":"1 0","children":["13 0"],)"
    R"("scope":"Column","headers":["14 0"],"summary":"Sales by year","mathml":"<math/>",)"
    R"("actual_text":"","can_reorder":true,"row_span":1,"col_span":2,"effective_role":"H1",)"
    R"("can_change_role":true,"can_change_alt":false}],)"
    R"("checks":[{"id":"alt","title":"Figures have alternative text","status":"fail",)"
    R"("detail":"One figure has no alternative text."}],)"
    R"("forms":[{"id":"f1","name":"agree","kind":"Btn","label":"","editable":true,)"
    R"("button_states":["Off","Yes"],"selected_state":"Off",)"
    R"("state_issue":"Two states share one name."}],)"
    R"("links":[{"id":"l1","page":2,"label":"Home","target_page":1},)"
    R"({"id":"l2","page":2,"label":"","target_uri":"https://example.org/"}],"pdf_version":"1.7",)"
    R"("has_bookmarks":true,"engine_version":"mac-pdf-objects-0.11.0","page_count":2,)"
    R"("repair_barriers":["The file is encrypted."],"size_bytes":1234})";

TEST(PDFInspection, TheEngineIsNamedWithoutThePlatformOfItsStoredVersion) {
    EXPECT_EQ(engineName(currentEngineVersion), "Pelorin PDF Engine 0.11.0");
    EXPECT_EQ(engineName("mac-pdf-objects-0.8.0"), "Pelorin PDF Engine 0.8.0");
    EXPECT_EQ(engineName("migrated"), "migrated");
}

TEST(PDFInspection, EmptyStateReadsWithOnlyItsMarkedContentSection) {
    const PDFInspection empty = PDFInspection::emptyState();
    EXPECT_TRUE(empty.nodes.empty());
    EXPECT_TRUE(empty.checks.empty());
    EXPECT_TRUE(empty.repairBarriers.empty());
    ASSERT_TRUE(empty.nodeMarks);
    EXPECT_TRUE(empty.nodeMarks->empty());
    ASSERT_TRUE(empty.unmarked);
    EXPECT_TRUE(empty.unmarked->empty());
    EXPECT_FALSE(empty.marksReason);
    EXPECT_FALSE(empty.pdfaClaim || empty.roleMap || empty.fonts || empty.fontReason ||
                 empty.colors || empty.colorReason || empty.graphics || empty.graphicsReason ||
                 empty.content || empty.authoringReason || empty.outline || empty.pageLabels ||
                 empty.navigationReason || empty.writtenElements);
}

TEST(PDFInspection, EmptyStateWritesItsKeysInReadingOrder) {
    EXPECT_EQ(test::writeRecord(PDFInspection::emptyState()),
              R"({"node_marks":{},"unmarked":[],"sha256":"","title":"","language":"",)"
              R"("nodes":[],"checks":[],"forms":[],"links":[],"pdf_version":"",)"
              R"("has_bookmarks":false,"engine_version":"","page_count":0,)"
              R"("repair_barriers":[],"size_bytes":0})");
}

TEST(PDFInspection, WithoutMarksTheMarkedContentSectionIsAbsent) {
    const auto inspection = test::readRecord<PDFInspection>(
        emptyStateWith({{"node_marks", std::nullopt}, {"unmarked", std::nullopt}}));
    EXPECT_FALSE(inspection.nodeMarks);
    EXPECT_FALSE(inspection.unmarked);
    EXPECT_EQ(test::writeRecord(inspection),
              R"({"sha256":"","title":"","language":"","nodes":[],"checks":[],"forms":[],)"
              R"("links":[],"pdf_version":"","has_bookmarks":false,"engine_version":"",)"
              R"("page_count":0,"repair_barriers":[],"size_bytes":0})");
}

TEST(PDFInspection, FullDocumentRoundTripsKeyForKey) {
    const auto inspection = test::readRecord<PDFInspection>(fullInspection);
    EXPECT_EQ(test::writeRecord(inspection), fullInspection);
    EXPECT_EQ(test::writeRecord(test::readRecord<PDFInspection>(test::writeRecord(inspection))),
              fullInspection);

    // Spot checks that each section landed in its field.
    EXPECT_EQ(inspection.pdfaClaim->validatorFlavour(), "2a");
    EXPECT_EQ(inspection.nodeMarks->at("12 0").at(0).ref, "mc3");
    EXPECT_TRUE(inspection.nodeMarks->at("99 0").empty());
    EXPECT_EQ(inspection.fonts->at(0).recovery->at(0).id(), "42");
    EXPECT_EQ(inspection.fonts->at(0).codes.at(1).text, "");
    EXPECT_EQ(inspection.content->at(0).children->at(0).children->size(), 0u);
    EXPECT_EQ(inspection.outline->at(0).parent, "b0");
    EXPECT_EQ(inspection.pageLabels->at(0).style, "r");
    EXPECT_EQ(inspection.writtenElements->at("7 0"), "13 0");
    EXPECT_EQ(inspection.nodes.at(0).effectiveRole, "H1");
    EXPECT_EQ(inspection.forms.at(0).buttonStates->size(), 2u);
    EXPECT_EQ(inspection.links.at(0).targetPage, 1);
    EXPECT_EQ(inspection.links.at(1).targetURI, "https://example.org/");
    EXPECT_EQ(inspection.engineVersion, currentEngineVersion);
    EXPECT_EQ(inspection.repairBarriers, std::vector<std::string>{"The file is encrypted."});
}

TEST(PDFInspection, SectionsAndReasonsAreKeptAsGiven) {
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::function<void(const PDFInspection&)> check;
    };
    const Case cases[] = {
        {"null claim is no claim",
         {{"pdfa_claim", "null"}},
         [](const PDFInspection& i) { EXPECT_FALSE(i.pdfaClaim); }},
        {"empty fonts with empty reason",
         {{"fonts", "[]"}, {"font_reason", R"("")"}},
         [](const PDFInspection& i) {
             ASSERT_TRUE(i.fonts && i.fontReason);
             EXPECT_TRUE(i.fonts->empty());
             EXPECT_EQ(*i.fontReason, "");
         }},
        {"role map has no reason of its own",
         {{"role_map", "[]"}},
         [](const PDFInspection& i) {
             EXPECT_TRUE(i.roleMap);
             EXPECT_FALSE(i.fontReason);
         }},
        {"marks under a name that is no tag",
         {{"node_marks", R"({"no such tag":[{"kind":"text","text":"x"}]})"}},
         [](const PDFInspection& i) { EXPECT_EQ(i.nodeMarks->count("no such tag"), 1u); }},
        {"node past the page count",
         {{"page_count", "3"}, {"nodes", nodeWith("page", "7")}},
         [](const PDFInspection& i) { EXPECT_EQ(i.nodes.at(0).page, 7); }},
        {"reason without data",
         {{"navigation_reason", R"("The outline is damaged.")"}},
         [](const PDFInspection& i) {
             EXPECT_FALSE(i.outline || i.pageLabels);
             EXPECT_EQ(i.navigationReason, "The outline is damaged.");
         }},
        {"unknown keys are ignored",
         {{"future_section", R"({"a":[1]})"},
          {"links", R"([{"id":"l","page":1,"label":"","bounds":[0,0,1,1]}])"}},
         [](const PDFInspection& i) {
             EXPECT_EQ(test::writeRecord(i).find("bounds"), std::string::npos);
             EXPECT_EQ(test::writeRecord(i).find("future"), std::string::npos);
             // A link stored before links carried their targets leads nowhere known.
             EXPECT_FALSE(i.links.at(0).targetPage || i.links.at(0).targetURI);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(test::readRecord<PDFInspection>(emptyStateWith(c.changes)));
    }
}

TEST(PDFInspection, OneBrokenValueFailsTheWholeInspectionAtItsPath) {
    const BrokenInspection cases[] = {
        {"missing size", {{"size_bytes", std::nullopt}}, "size_bytes"},
        {"missing barriers", {{"repair_barriers", std::nullopt}}, "repair_barriers"},
        {"null barriers", {{"repair_barriers", "null"}}, "repair_barriers"},
        {"null title", {{"title", "null"}}, "title"},
        {"bookmarks as text", {{"has_bookmarks", R"("true")"}}, "has_bookmarks"},
        {"page count as text", {{"page_count", R"("3")"}}, "page_count"},
        {"fractional page count", {{"page_count", "2.5"}}, "page_count"},
        {"page count past every document", {{"page_count", "9e18"}}, "page_count"},
        {"negative page count", {{"page_count", "-1"}}, "page_count"},
        {"size past every document", {{"size_bytes", "9000000000"}}, "size_bytes"},
        {"nodes as object", {{"nodes", "{}"}}, "nodes"},
        {"barrier as number", {{"repair_barriers", "[1]"}}, "repair_barriers[0]"},
        {"reason as number", {{"marks_reason", "5"}}, "marks_reason"},
        {"node without actual text",
         {{"nodes", nodeWith("actual_text", "")}},
         "nodes[0].actual_text"},
        {"fractional row span", {{"nodes", nodeWith("row_span", "1.5")}}, "nodes[0].row_span"},
        {"depth as text", {{"nodes", nodeWith("depth", R"("1")")}}, "nodes[0].depth"},
        {"children as text", {{"nodes", nodeWith("children", R"("2 0")")}}, "nodes[0].children"},
        {"empty claim", {{"pdfa_claim", "{}"}}, "pdfa_claim.label"},
        {"claim without supported",
         {{"pdfa_claim", R"({"label":"PDF/A-1b"})"}},
         "pdfa_claim.supported"},
        {"mark without text",
         {{"node_marks", R"({"3 0":[{"kind":"text"}]})"}},
         "node_marks.3 0[0].text"},
        {"unmarked number", {{"unmarked", "[5]"}}, "unmarked[0]"},
        {"marks as list", {{"node_marks", "[]"}}, "node_marks"},
        {"font without codes",
         {{"fonts", R"([{"id":"F","name":"","subtype":"","embedded":true,"encoding":"",)"
                    R"("pages":[],"editable":false,"reason":""}])"}},
         "fonts[0].codes"},
        {"recovery without source",
         {{"fonts", R"([{"id":"F","name":"","subtype":"","embedded":true,"encoding":"",)"
                    R"("pages":[],"editable":false,"reason":"","codes":[],)"
                    R"("recovery":[{"code":"1","text":"a"}]}])"}},
         "fonts[0].recovery[0].source"},
        {"child item without text",
         {{"content", R"([{"id":"a","page":1,"kind":"text","text":"",)"
                      R"("children":[{"id":"b","page":1,"kind":"text"}]}])"}},
         "content[0].children[0].text"},
        {"colour pages as number",
         {{"colors", R"([{"id":"c","pages":1,"usage":"","space":"","color":""}])"}},
         "colors[0].pages"},
        {"graphic without bounds",
         {{"graphics", R"([{"id":"g","page":1,"kind":"","rule":true}])"}},
         "graphics[0].bounds"},
        {"role uses as text",
         {{"role_map", R"([{"custom":"A","standard":"P","uses":"1",)"
                       R"("invalid_standard_override":false}])"}},
         "role_map[0].uses"},
        {"link page as text",
         {{"links", R"([{"id":"l","page":"2","label":""}])"}},
         "links[0].page"},
        {"check without detail",
         {{"checks", R"([{"id":"a","title":"","status":"pass"}])"}},
         "checks[0].detail"},
        {"field states as text",
         {{"forms", R"([{"id":"f","name":"","kind":"Btn","label":"","editable":true,)"
                    R"("button_states":"Off"}])"}},
         "forms[0].button_states"},
        {"outline id as number", {{"outline", R"([{"id":1,"title":""}])"}}, "outline[0].id"},
        {"written tag as number", {{"written_elements", R"({"7 0":13})"}}, "written_elements.7 0"},
        {"label range without start",
         {{"page_labels", R"([{"page":1,"style":"D","prefix":""}])"}},
         "page_labels[0].start"},
    };
    for (const auto& c : cases)
        expectFails(c);
    test::expectFailsAtPath<PDFInspection>({"not an object", "[]", ""});
}

TEST(PDFInspection, TheFirstBrokenKeyInReadingOrderIsReported) {
    const BrokenInspection cases[] = {
        {"claim before size",
         {{"pdfa_claim", "{}"}, {"size_bytes", std::nullopt}},
         "pdfa_claim.label"},
        {"sections before required keys",
         {{"navigation_reason", "1"}, {"sha256", std::nullopt}},
         "navigation_reason"},
        {"hash before engine version",
         {{"engine_version", std::nullopt}, {"sha256", std::nullopt}},
         "sha256"},
        {"bookmarks before engine version",
         {{"engine_version", "1"}, {"has_bookmarks", "1"}},
         "has_bookmarks"},
        {"page count before barriers",
         {{"repair_barriers", std::nullopt}, {"page_count", std::nullopt}},
         "page_count"},
        {"forms before links", {{"links", "1"}, {"forms", "1"}}, "forms"},
    };
    for (const auto& c : cases)
        expectFails(c);
}

} // namespace
} // namespace pelorin
