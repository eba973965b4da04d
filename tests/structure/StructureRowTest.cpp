#include "core/structure/StructureRow.h"

#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(StructureRow, NamesRolesForPeople) {
    const std::pair<const char*, const char*> cases[] = {
        {"H3", "Heading 3"},
        {"H0", "Heading 0"},
        {"H\xD9\xA3", "Heading \xD9\xA3"}, // ARABIC-INDIC DIGIT THREE is numeric
        {"H", "Heading"},
        {"H10", "H10"},
        {"Hx", "Hx"},
        {"TH", "Header cell"},
        {"LBody", "List text"},
        {"Artifact", "Decorative (not read aloud)"},
        {"Document", "Document"},
        {"Table", "Table"},
        {"p", "p"},
        {"", ""},
    };
    for (const auto& [role, name] : cases)
        EXPECT_EQ(StructureRow::name(role), name) << role;
}

PDFNode described(const std::string& id, const std::string& role, const std::string& label,
                  const std::string& actualText, const std::string& alt) {
    PDFNode tag = test::node(id, role, "doc");
    tag.label = label;
    tag.actualText = actualText;
    tag.alt = alt;
    return tag;
}

TEST(StructureRow, TitlesComeFromTheFirstNonEmptySourceOnOneLine) {
    const std::string longText(200, 'x');
    auto inspection = test::tagged(
        {test::node("doc", "Document"), described("label", "P", "Label", "Actual", "Alt"),
         described("actual", "P", "", "Two\n  lines ", "Alt"),
         described("spaces", "P", "   ", "Actual", ""), described("marks", "P", "", "", ""),
         described("cell", "TD", "", "", "")});
    inspection.nodeMarks = {{"marks", {PDFMark{5, "text", longText, {}, {}}}}};
    const auto rows = StructureRow::rows(inspection, {});
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].title, "Document");
    EXPECT_EQ(rows[1].title, "Label");
    EXPECT_EQ(rows[2].title, "Two lines");
    EXPECT_EQ(rows[3].title, "Paragraph"); // a label of spaces is chosen, then falls back
    EXPECT_EQ(rows[4].title, longText.substr(0, 90));
    EXPECT_EQ(rows[4].page, 5);
    EXPECT_EQ(rows[4].depth, 1);
    EXPECT_EQ(rows[5].title, "Data cell");
    EXPECT_EQ(rows[5].roleName(), "Data cell");
}

TEST(StructureRow, SearchTextKeepsTheSeparatorsOfEmptyParts) {
    auto inspection = test::tagged({test::node("p", "P")});
    inspection.nodeMarks = {{"p", {PDFMark{{}, "text", "Hello", {}, {}}}}};
    EXPECT_EQ(StructureRow::rows(inspection, {}).at(0).searchText, "P Paragraph    Hello");
}

// The rows of the elements the draft holds an element edit of carry the edited marker; a
// document edit marks none.
TEST(StructureRow, RowsOfEditedElementsAreMarked) {
    const auto inspection = test::tagged({test::node("doc", "Document"), test::node("2", "P"),
                                          test::node("20", "P"), test::node("3", "P")});
    const auto marked = [&](const PDFEdits& edits) {
        std::vector<std::string> ids;
        for (const StructureRow& row : StructureRow::rows(inspection, edits))
            if (row.edited)
                ids.push_back(row.id);
        return ids;
    };
    PDFEdits edits;
    edits.title = "New title";
    EXPECT_TRUE(marked(edits).empty());
    NodeEdit alt;
    alt.id = "2";
    alt.alt = "Alt";
    edits.nodes.push_back(alt);
    EXPECT_EQ(marked(edits), std::vector<std::string>{"2"});
}

} // namespace
} // namespace pelorin
