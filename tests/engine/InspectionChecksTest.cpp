#include "engine/checks/InspectionChecks.h"

#include "core/guidance/FixQueue.h"
#include "tests/engine/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <string_view>

namespace pelorin::engine {
namespace {

PDFNode tag(const std::string& id, const std::string& role, std::optional<std::string> parent,
            std::int64_t page = 1) {
    PDFNode node;
    node.id = id;
    node.objectRef = id;
    node.role = role;
    node.effectiveRole = role;
    node.parent = std::move(parent);
    node.page = page;
    return node;
}

// A small, well-made tagged document: every check passes, has nothing to check or needs a
// person.
PDFInspection wellMade() {
    PDFInspection inspection;
    inspection.pageCount = 1;
    inspection.title = "Garden report";
    inspection.language = "en-GB";
    auto figure = tag("4 0", "Figure", "1 0");
    figure.alt = "A red square";
    auto header = tag("7 0", "TH", "6 0");
    header.scope = "Column";
    inspection.nodes = {tag("1 0", "Document", std::nullopt),
                        tag("2 0", "H1", "1 0"),
                        tag("3 0", "P", "1 0"),
                        figure,
                        tag("5 0", "Table", "1 0"),
                        tag("6 0", "TR", "5 0"),
                        header,
                        tag("8 0", "TR", "5 0"),
                        tag("9 0", "TD", "8 0"),
                        tag("10 0", "L", "1 0"),
                        tag("11 0", "LI", "10 0"),
                        tag("12 0", "Lbl", "11 0"),
                        tag("13 0", "LBody", "11 0")};
    inspection.nodeMarks = std::map<std::string, std::vector<PDFMark>>{
        {"3 0", {PDFMark{1, "text", "The garden grew well.", std::nullopt, std::nullopt}}},
        {"4 0", {PDFMark{1, "image", "", std::nullopt, std::nullopt}}}};
    inspection.unmarked = std::vector<PDFMark>{};
    inspection.marksReason = "";
    PDFFont font;
    font.embedded = true;
    font.codes = {{"41", "A"}};
    inspection.fonts = std::vector<PDFFont>{font};
    inspection.fontReason = "";
    inspection.outline = std::vector<OutlineEntry>{};
    inspection.pageLabels = std::vector<PageLabelRange>{};
    inspection.navigationReason = "";
    inspection.roleMap = std::vector<PDFRoleMapping>{};
    return inspection;
}

InspectionFacts wellMadeFacts() {
    InspectionFacts facts;
    facts.marked = true;
    facts.displaysTitle = true;
    return facts;
}

std::map<std::string, std::string> statuses(const PDFInspection& inspection,
                                            const InspectionFacts& facts) {
    std::map<std::string, std::string> found;
    for (const auto& check : InspectionChecks::run(inspection, facts)) {
        found[check.id] = check.status;
    }
    return found;
}

TEST(InspectionChecks, RunsEveryCheckOnceInOrder) {
    const auto checks = InspectionChecks::run(wellMade(), wellMadeFacts());
    ASSERT_EQ(checks.size(), InspectionChecks::table().size());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        EXPECT_EQ(checks[i].id, InspectionChecks::table()[i].id);
        EXPECT_FALSE(checks[i].title.empty());
        EXPECT_TRUE(checks[i].detail.ends_with(".")) << checks[i].id << ": " << checks[i].detail;
    }
    const std::map<std::string, std::string> expected = {{"tags", "pass"},
                                                         {"title", "pass"},
                                                         {"language", "pass"},
                                                         {"fonts", "pass"},
                                                         {"text", "pass"},
                                                         {"reading-order", "needs-review"},
                                                         {"tab-order", "not-present"},
                                                         {"headings", "pass"},
                                                         {"alternatives", "pass"},
                                                         {"formulas", "not-present"},
                                                         {"tables", "pass"},
                                                         {"continued-table-readers", "not-present"},
                                                         {"lists", "pass"},
                                                         {"forms", "not-present"},
                                                         {"button-states", "not-present"},
                                                         {"links", "not-present"},
                                                         {"navigation", "not-present"},
                                                         {"visual", "needs-review"},
                                                         {"semantics", "needs-review"},
                                                         {"assistive-technology", "needs-review"}};
    EXPECT_EQ(statuses(wellMade(), wellMadeFacts()), expected);
}

// The fix queue ranks every check the engine runs, and knows no check the engine does not run,
// so each finding leads to the tool its own row of the queue's table names.
TEST(InspectionChecks, TheFixQueueRanksExactlyTheseChecks) {
    std::set<std::string_view> run;
    for (const auto& check : InspectionChecks::table())
        run.insert(check.id);
    const std::set<std::string_view> ranked(std::begin(FixQueue::priority),
                                            std::end(FixQueue::priority));
    EXPECT_EQ(run, ranked);
}

struct CheckCase {
    const char* name;
    std::function<void(PDFInspection&, InspectionFacts&)> change;
    const char* check;
    const char* status;
    const char* detail; // a part of the detail
};

PDFNode& nodeWithId(PDFInspection& inspection, const std::string& id) {
    return *std::ranges::find(inspection.nodes, id, &PDFNode::id);
}

PDFField field(const std::string& label) {
    PDFField made;
    made.id = "20 0";
    made.name = "name";
    made.kind = "Tx";
    made.label = label;
    made.editable = true;
    return made;
}

const CheckCase checkCases[] = {
    {"untagged", [](auto& i, auto&) { i.nodes.clear(); }, "tags", "fail", "no tags"},
    {"unreadable tag tree",
     [](auto& i, auto& f) {
         i.nodes.clear();
         f.tagTreeUnreadable = true;
     },
     "tags", "fail", "damaged"},
    {"not marked as tagged", [](auto&, auto& f) { f.marked = false; }, "tags", "fail",
     "declare itself as tagged"},
    {"content outside the tags",
     [](auto& i, auto&) {
         i.unmarked->push_back({1, "text", "Loose", std::nullopt, std::nullopt});
     },
     "tags", "fail", "1 piece of page content belongs to no tag and is not marked as decoration."},
    {"pieces of content outside the tags",
     [](auto& i, auto&) {
         i.unmarked->push_back({1, "text", "Loose", std::nullopt, std::nullopt});
         i.unmarked->push_back({1, "image", "", std::nullopt, std::nullopt});
     },
     "tags", "fail", "2 pieces of page content belong to no tag and are not marked as decoration."},
    {"an untagged link is not counted as loose content",
     [](auto& i, auto&) {
         i.unmarked->push_back({1, "link", "", std::nullopt, std::nullopt});
     },
     "tags", "pass", ""},
    {"marks unknown", [](auto& i, auto&) { i.unmarked.reset(); }, "tags", "needs-review", ""},
    {"tags reached twice", [](auto&, auto& f) { f.repeatedTags = 2; }, "tags", "fail",
     "2 tags appear more than once"},
    {"an artifact inside a tag", [](auto&, auto& f) { f.crossedMarks = 1; }, "tags", "fail",
     "1 piece of page content is marked both as decoration and as part of a tag"},
    {"no title", [](auto& i, auto&) { i.title = " "; }, "title", "fail", "no title"},
    {"title not shown", [](auto&, auto& f) { f.displaysTitle = false; }, "title", "fail",
     "file name"},
    {"no language", [](auto& i, auto&) { i.language = ""; }, "language", "fail", ""},
    {"language not a code", [](auto& i, auto&) { i.language = "English (UK)"; }, "language", "fail",
     "valid language code"},
    {"a tag language the reader found faulty",
     [](auto& i, auto&) { i.nodes[2].languageIssue = "This tag's language is set but empty."; },
     "language", "fail", "1 tag has a language that is not a valid language code."},
    {"a font not embedded", [](auto& i, auto&) { i.fonts->front().embedded = false; }, "fonts",
     "fail", "1 font is not embedded"},
    {"a character without text",
     [](auto& i, auto&) {
         i.fonts->front().codes.push_back({"42", ""});
     },
     "fonts", "fail", "do not map to readable text"},
    {"fonts not inspected",
     [](auto& i, auto&) {
         i.fonts.reset();
         i.fontReason = "A page of this PDF could not be read.";
     },
     "fonts", "needs-review", "could not be read"},
    {"no fonts", [](auto& i, auto&) { i.fonts->clear(); }, "fonts", "not-present", ""},
    {"a page of images only",
     [](auto& i, auto&) {
         (*i.nodeMarks)["4 0"].push_back({2, "image", "", std::nullopt, std::nullopt});
     },
     "text", "fail", "1 page shows images but no text"},
    {"page content unknown",
     [](auto& i, auto&) {
         i.nodeMarks.reset();
         i.unmarked.reset();
     },
     "text", "needs-review", ""},
    {"untagged reading order", [](auto& i, auto&) { i.nodes.clear(); }, "reading-order", "fail",
     ""},
    {"tab order not by structure", [](auto&, auto& f) { f.pagesWithoutTabOrder = 3; }, "tab-order",
     "fail", "3 pages with links or form fields do not"},
    {"tab order not by structure, reading order still a person's call",
     [](auto&, auto& f) { f.pagesWithoutTabOrder = 3; }, "reading-order", "needs-review", ""},
    {"tab order by structure",
     [](auto& i, auto&) {
         i.links = {{"21 0", 1, "Garden club"}};
     },
     "tab-order", "pass", ""},
    {"a skipped heading level", [](auto& i, auto&) { i.nodes[2].effectiveRole = "H3"; }, "headings",
     "fail", "1 heading skips"},
    {"a first heading below the top", [](auto& i, auto&) { i.nodes[1].effectiveRole = "H2"; },
     "headings", "fail", "skips"},
    {"numbered and unnumbered headings", [](auto& i, auto&) { i.nodes[2].effectiveRole = "H"; },
     "headings", "fail", "mixes"},
    {"no headings", [](auto& i, auto&) { i.nodes[1].effectiveRole = "P"; }, "headings",
     "not-present", ""},
    {"a figure without alternative text", [](auto& i, auto&) { nodeWithId(i, "4 0").alt = ""; },
     "alternatives", "fail", "1 figure has no alternative text"},
    {"a figure with replacement text only",
     [](auto& i, auto&) {
         nodeWithId(i, "4 0").alt = "";
         nodeWithId(i, "4 0").actualText = "Red square";
     },
     "alternatives", "pass", ""},
    {"images of an untagged document",
     [](auto& i, auto&) {
         i.nodes.clear();
         i.content = std::vector<PDFContentItem>{{"image 5.0:3", 1, "image", "", {}, {}, {}}};
     },
     "alternatives", "fail", "1 image has no alternative text"},
    {"a formula without alternative text",
     [](auto& i, auto&) { i.nodes.push_back(tag("30 0", "Formula", "1 0")); }, "formulas", "fail",
     "1 formula has"},
    {"a header cell without scope", [](auto& i, auto&) { nodeWithId(i, "7 0").scope = ""; },
     "tables", "fail", "1 header cell has no scope"},
    {"a header cell referred to by its data cell",
     [](auto& i, auto&) {
         nodeWithId(i, "7 0").scope = "";
         nodeWithId(i, "9 0").headers = {"7 0"};
     },
     "tables", "pass", ""},
    {"a header reference to a data cell",
     [](auto& i, auto&) { nodeWithId(i, "9 0").headers = {"9 0"}; }, "tables", "fail",
     "1 header reference points"},
    {"a header reference to no cell", [](auto&, auto& f) { f.unresolvedHeaders = 1; }, "tables",
     "fail", "1 header reference points"},
    {"a cell outside a row", [](auto& i, auto&) { nodeWithId(i, "9 0").parent = "5 0"; }, "tables",
     "fail", "1 table row or cell sits"},
    {"a table without header cells",
     [](auto& i, auto&) { nodeWithId(i, "7 0").effectiveRole = "TD"; }, "tables", "needs-review",
     "1 table has no header cells"},
    {"a table over two pages", [](auto& i, auto&) { nodeWithId(i, "8 0").page = 2; },
     "continued-table-readers", "needs-review", "1 table continues"},
    {"a list item outside a list", [](auto& i, auto&) { nodeWithId(i, "11 0").parent = "1 0"; },
     "lists", "fail", "list tag"},
    {"a paragraph directly in a list",
     [](auto& i, auto&) { i.nodes.push_back(tag("31 0", "P", "10 0")); }, "lists", "fail",
     "1 list tag is"},
    {"a named form field", [](auto& i, auto&) { i.forms = {field("Your name")}; }, "forms", "pass",
     ""},
    {"a form field without a name", [](auto& i, auto&) { i.forms = {field(" ")}; }, "forms", "fail",
     "1 form field has no name"},
    {"an untagged widget",
     [](auto& i, auto& f) {
         i.forms = {field("Your name")};
         f.untaggedWidgets = 1;
     },
     "forms", "fail", "not tagged"},
    {"a check box showing its state",
     [](auto& i, auto&) {
         auto box = field("Subscribe");
         box.buttonStates = std::vector<std::string>{"Yes", "Off"};
         i.forms = {box};
     },
     "button-states", "pass", ""},
    {"a check box not showing its state",
     [](auto& i, auto&) {
         auto box = field("Subscribe");
         box.buttonStates = std::vector<std::string>{"Yes", "Off"};
         box.stateIssue = "This button shows a state other than its saved value.";
         i.forms = {box};
     },
     "button-states", "fail", "1 check box or radio group does"},
    {"a described link",
     [](auto& i, auto&) {
         i.links = {{"21 0", 1, "Garden club"}};
     },
     "links", "pass", ""},
    {"a link without description",
     [](auto& i, auto&) {
         i.links = {{"21 0", 1, ""}};
     },
     "links", "fail", "1 link has no description"},
    {"an untagged link",
     [](auto& i, auto& f) {
         i.links = {{"21 0", 1, "Garden club"}};
         f.untaggedLinks = 1;
     },
     "links", "fail", "1 link is not tagged"},
    {"a long document without bookmarks", [](auto& i, auto&) { i.pageCount = 12; }, "navigation",
     "fail", "12 pages but no bookmarks"},
    {"bookmarks",
     [](auto& i, auto&) {
         i.hasBookmarks = true;
         i.outline = std::vector<OutlineEntry>{{"40 0", std::nullopt, "Start", 1}};
     },
     "navigation", "pass", ""},
    {"a PDF 2.0 bookmark leading to a heading's tag and its page",
     [](auto& i, auto&) {
         i.pdfVersion = "2.0";
         i.hasBookmarks = true;
         i.outline = std::vector<OutlineEntry>{{"40 0", std::nullopt, "Start", 1, "2 0"}};
     },
     "navigation", "pass", ""},
    {"a PDF 2.0 bookmark leading only to a page",
     [](auto& i, auto&) {
         i.pdfVersion = "2.0";
         i.hasBookmarks = true;
         i.outline = std::vector<OutlineEntry>{{"40 0", std::nullopt, "Start", 1}};
     },
     "navigation", "fail", "1 bookmark leads to a page but not to a tag"},
    {"a bookmark leading nowhere",
     [](auto& i, auto&) {
         i.hasBookmarks = true;
         i.outline = std::vector<OutlineEntry>{{"40 0", std::nullopt, "Start", std::nullopt}};
     },
     "navigation", "fail", "1 bookmark leads nowhere"},
    {"bookmarks unreadable",
     [](auto& i, auto&) {
         i.outline.reset();
         i.navigationReason = "The bookmarks and page labels of this PDF could not be read.";
     },
     "navigation", "needs-review", ""},
    {"an unmapped custom role",
     [](auto& i, auto&) {
         i.roleMap->push_back({"Callout", "", 2, false});
     },
     "semantics", "fail", "1 custom tag type is not mapped"},
    {"a custom role mapped to another custom role",
     [](auto& i, auto&) {
         i.roleMap->push_back({"Callout", "Aside", 1, false});
     },
     "semantics", "fail", "not mapped"},
    {"an unused custom role",
     [](auto& i, auto&) {
         i.roleMap->push_back({"Callout", "", 0, false});
     },
     "semantics", "needs-review", ""},
    {"a redefined standard role",
     [](auto& i, auto&) {
         i.roleMap->push_back({"P", "H1", 3, true});
     },
     "semantics", "fail", "1 standard tag type is redefined"},
    {"nothing on the pages",
     [](auto& i, auto&) {
         i.nodeMarks->clear();
         i.graphics = std::vector<GraphicFact>{};
     },
     "visual", "not-present", ""},
};

class Checks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Checks, Decide) {
    auto inspection = wellMade();
    auto facts = wellMadeFacts();
    GetParam().change(inspection, facts);
    const auto checks = InspectionChecks::run(inspection, facts);
    const auto found = std::ranges::find(checks, std::string(GetParam().check), &Finding::id);
    ASSERT_NE(found, checks.end());
    EXPECT_EQ(found->status, GetParam().status) << found->detail;
    EXPECT_NE(found->detail.find(GetParam().detail), std::string::npos) << found->detail;
}

INSTANTIATE_TEST_SUITE_P(InspectionChecks, Checks, ::testing::ValuesIn(checkCases),
                         [](const auto& check) { return test::caseName(check.param.name); });

} // namespace
} // namespace pelorin::engine
