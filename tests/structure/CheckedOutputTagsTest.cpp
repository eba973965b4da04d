/*
 * Tests how the tags of a checked output are translated back to the draft elements they were
 * written from. The tests start from the same three-tag table, and the table-driven ones change
 * one thing before calling asDraft(). The report in writtenElements leads from element to tag, so
 * it has to be read backwards, which works only while no two elements share a tag. A tag without a
 * draft element gets an unlinked id, whereas a missing report or a shared tag gives no result at
 * all.
 */
#include "core/structure/CheckedOutputTags.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

PDFNode outputTag(std::string id, std::optional<std::string> parent,
                  std::vector<std::string> children) {
    PDFNode node;
    node.id = std::move(id);
    node.parent = std::move(parent);
    node.children = std::move(children);
    return node;
}

// A checked output of three tags: a table "7 0" whose cell "12 0" names its header cell "11 0",
// written from the draft's elements "root", "head" and "cell" (of a plan, or the original's
// tags).
PDFInspection checkedTable() {
    PDFInspection inspection;
    inspection.nodes = {outputTag("7 0", std::nullopt, {"11 0", "12 0"}),
                        outputTag("11 0", "7 0", {}), outputTag("12 0", "7 0", {})};
    // The tests refer to the nodes by position: 0 is the table, 1 the header cell and 2 the cell
    // that names it.
    inspection.nodes[2].headers = {"11 0"};
    // The marks are keyed by tag id, so these keys need translating as well as the nodes.
    inspection.nodeMarks = std::map<std::string, std::vector<PDFMark>>{
        {"12 0", {PDFMark{1, "text", "Apples", std::nullopt, std::nullopt}}}};
    inspection.writtenElements =
        std::map<std::string, std::string>{{"root", "7 0"}, {"head", "11 0"}, {"cell", "12 0"}};
    return inspection;
}

// "artifact" is in the draft but has no tag in checkedTable(), which leaves it free for the case
// where two elements share one.
const std::set<std::string, std::less<>> draftElements{"root", "head", "cell", "artifact"};

TEST(CheckedOutputTags, NamesEveryTagAndWhatItNamesAsTheDraftsElement) {
    const auto linked = CheckedOutputTags::asDraft(checkedTable(), draftElements);
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->nodes.size(), 3u);
    // An id appears as a node's own, as parent, among children and headers, and as a key of the
    // marks. All must change together, or a reference would point to a tag that is no longer
    // there.
    EXPECT_EQ(linked->nodes[0].id, "root");
    EXPECT_EQ(linked->nodes[0].children, (std::vector<std::string>{"head", "cell"}));
    EXPECT_EQ(linked->nodes[2].id, "cell");
    EXPECT_EQ(linked->nodes[2].parent, "root");
    EXPECT_EQ(linked->nodes[2].headers, std::vector<std::string>{"head"});
    ASSERT_TRUE(linked->nodeMarks);
    EXPECT_EQ(linked->nodeMarks->at("cell").at(0).text, "Apples");
    EXPECT_FALSE(linked->nodeMarks->contains("12 0"));
}

// A tag the repair wrote from none of the draft's elements (a new form field's, or one whose
// element the draft no longer has) is left unlinked under an id no element has; every other tag
// is linked.
TEST(CheckedOutputTags, LinksEveryTagThatMapsAndLeavesTheRestUnlinked) {
    const struct {
        const char* name;
        std::function<void(PDFInspection&)> change;
        std::vector<std::string> ids;
        std::vector<std::string> rootChildren;
    } cases[] = {
        {"a tag written from nothing (a new form field)",
         [](PDFInspection& i) {
             // Also listed as a child of the table, so the unlinked id must appear both on the
             // node and in its parent's children.
             i.nodes.push_back(outputTag("20 0", "7 0", {}));
             i.nodes[0].children.push_back("20 0");
         },
         {"root", "head", "cell", "unlinked 20 0"},
         {"head", "cell", "unlinked 20 0"}},
        {"a tag written from an element the draft no longer has",
         [](PDFInspection& i) {
             // "7 0" now leads back to "old", which is not a draft element, so the table is
             // unlinked while its two cells still map.
             i.writtenElements = {{{"old", "7 0"}, {"head", "11 0"}, {"cell", "12 0"}}};
         },
         {"unlinked 7 0", "head", "cell"},
         {"head", "cell"}},
        {"a tag whose id is also a draft element's",
         [](PDFInspection& i) { i.nodes.push_back(outputTag("root", "7 0", {})); },
         {"root", "head", "cell", "unlinked root"},
         {"head", "cell"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PDFInspection changed = checkedTable();
        c.change(changed);
        const auto linked = CheckedOutputTags::asDraft(changed, draftElements);
        ASSERT_TRUE(linked);
        std::vector<std::string> ids;
        for (const PDFNode& node : linked->nodes) {
            ids.push_back(node.id);
            // Unlinked and known to the draft must be exact opposites. In the last case a tag's
            // own id is "root", and without the prefix it would pass for the real element.
            EXPECT_EQ(CheckedOutputTags::isUnlinked(node.id), !draftElements.contains(node.id));
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(linked->nodes[0].children, c.rootChildren);
    }
}

TEST(CheckedOutputTags, IsNotLinkedWithoutAReportOrWhenTwoElementsBecameOneTag) {
    // With "artifact" added, "12 0" leads back to both "cell" and "artifact". Nothing decides
    // between them, so the whole result is withheld, not just that tag.
    const struct {
        const char* name;
        std::function<void(PDFInspection&)> change;
    } cases[] = {
        {"checked before repairs reported what they wrote",
         [](PDFInspection& i) { i.writtenElements.reset(); }},
        {"two elements written as one tag",
         [](PDFInspection& i) { (*i.writtenElements)["artifact"] = "12 0"; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        PDFInspection changed = checkedTable();
        change(changed);
        EXPECT_FALSE(CheckedOutputTags::asDraft(changed, draftElements));
    }
}

} // namespace
} // namespace pelorin
