#include "core/model/PDFEdits.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

using test::BrokenDocument;

constexpr const char* requiredLists =
    R"("nodes":[],"orders":[],"forms":[],"links":[],"bookmarks":[])";

std::string draft(const std::string& before, const std::string& after = "") {
    return "{" + before + (before.empty() ? "" : ",") + requiredLists + (after.empty() ? "" : ",") +
           after + "}";
}

TEST(PDFEdits, EmptyDraftWritesExactlyTheFiveRequiredLists) {
    const PDFEdits empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(test::writeRecord(empty), draft(""));
    EXPECT_EQ(test::readRecord<PDFEdits>(draft("")), empty);
    EXPECT_EQ(PDFEdits::make(std::nullopt, std::nullopt, {}), empty);
}

TEST(PDFEdits, EmptinessAndEqualityToTheEmptyDraft) {
    struct Case {
        const char* name;
        std::string document;
        bool isEmpty;
        bool equalsEmpty;
    };
    const Case cases[] = {
        {"null title", draft(R"("title":null)"), true, true},
        {"unknown key", draft(R"("future":[1])"), true, true},
        {"empty colours", draft(R"("colors":[])"), false, false},
        {"empty role map", draft(R"("role_map":[])"), false, false},
        {"empty unicode maps", draft(R"("unicode_maps":[])"), false, false},
        {"empty embed fonts", draft(R"("embed_fonts":[])"), false, false},
        {"empty new fields", draft(R"("new_fields":[])"), false, false},
        {"empty button states", draft(R"("button_states":[])"), false, false},
        {"empty structure", draft(R"("structure":[])"), false, false},
        {"empty outline", draft(R"("outline":[])"), false, false},
        {"empty page labels", draft(R"("page_labels":[])"), false, false},
        {"empty title", draft(R"("title":"")"), false, false},
        {"empty language", draft(R"("language":"")"), false, false},
        {"tab order false", draft("", R"("structure_tab_order":false)"), true, false},
        {"tab order true", draft("", R"("structure_tab_order":true)"), false, false},
        {"PDF/UA part 0", draft("", R"("pdfua_part":0)"), false, false},
        {"PDF/UA part 1", draft("", R"("pdfua_part":1)"), false, false},
        {"node edit with only its id",
         R"({"nodes":[{"id":"n"}],"orders":[],"forms":[],"links":[],"bookmarks":[]})", false,
         false},
        {"one bookmark",
         R"({"nodes":[],"orders":[],"forms":[],"links":[],"bookmarks":[{"title":"A","page":1}]})",
         false, false},
    };
    for (const auto& c : cases) {
        const auto edits = test::readRecord<PDFEdits>(c.document);
        EXPECT_EQ(edits.isEmpty(), c.isEmpty) << c.name;
        EXPECT_EQ(edits == PDFEdits{}, c.equalsEmpty) << c.name;
    }
}

TEST(PDFEdits, FullDraftRoundTrips) {
    const std::string everyKey =
        R"({"role_map":[{"custom":"Heading","standard":"H1"}],)"
        R"("unicode_maps":[{"font_id":"F1","mappings":[{"code":"01","text":"fi"}]}],)"
        R"("embed_fonts":["F2"],"colors":[{"id":"c1","color":"#18202B"}],)"
        R"("new_fields":[{"id":"N1","name":"email","label":"Email","kind":"text","page":1,)"
        R"("bounds":[10,20,110.5,40],"parent":"S1","required":true,"multiline":false}],)"
        R"("button_states":[{"id":"f2","state":"Yes"}],)"
        R"("structure":[{"id":"S1","role":"Sect","content":[]},)"
        R"({"id":"S2","role":"P","parent":"S1","content":["c1"],"alt":""}],)"
        R"("outline":[{"id":"b1","title":"Intro","page":1},{"id":"b2","parent":"b1","title":"More"}],)"
        R"("page_labels":[{"page":1,"style":"r","prefix":"","start":1}],)"
        R"("title":"Annual report","language":"en-GB",)"
        R"("nodes":[{"id":"n1","role":"H1"},{"id":"n2"}],)"
        R"("orders":[{"id":"n1","children":["a","b"]}],)"
        R"("forms":[{"id":"f1","label":"Name"}],"links":[{"id":"l1","label":"Home page"}],)"
        R"("bookmarks":[{"title":"Intro","page":1}],)"
        R"("structure_tab_order":true,"pdfua_part":2})";
    const auto edits = test::expectRoundTrip<PDFEdits>(everyKey);
    ASSERT_TRUE(edits.structure);
    EXPECT_EQ(edits.structure->size(), 2u);
    EXPECT_EQ(edits.nodes.size(), 2u);
    EXPECT_FALSE(edits.isEmpty());
}

TEST(PDFEdits, BrokenDocumentsFailAtTheirPath) {
    const BrokenDocument cases[] = {
        {"no bookmarks", R"({"nodes":[],"orders":[],"forms":[],"links":[]})", "bookmarks"},
        {"null bookmarks", R"({"nodes":[],"orders":[],"forms":[],"links":[],"bookmarks":null})",
         "bookmarks"},
        {"no nodes", R"({"orders":[],"forms":[],"links":[],"bookmarks":[]})", "nodes"},
        {"numeric node id",
         R"({"nodes":[{"id":"a"},{"id":7}],"orders":[],"forms":[],"links":[],"bookmarks":[]})",
         "nodes[1].id"},
        {"structure without content", draft(R"("structure":[{"id":"S","role":"P"}])"),
         "structure[0].content"},
        {"unicode map text", draft(R"("unicode_maps":[{"font_id":"F","mappings":[{"code":"1"}]}])"),
         "unicode_maps[0].mappings[0].text"},
        {"outline page as text", draft(R"("outline":[{"id":"b","title":"A","page":"2"}])"),
         "outline[0].page"},
        {"title as number", draft(R"("title":1)"), "title"},
        {"tab order as text", draft("", R"("structure_tab_order":"true")"), "structure_tab_order"},
        {"fractional PDF/UA part", draft("", R"("pdfua_part":1.5)"), "pdfua_part"},
        {"colours as object", draft(R"("colors":{})"), "colors"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFEdits>(broken);
}

NodeEdit nodeEdit(const std::string& id) {
    NodeEdit edit;
    edit.id = id;
    return edit;
}

TEST(PDFEdits, EqualityComparesListsInOrderAndTextsCanonically) {
    const PDFEdits precomposed =
        PDFEdits::make("Caf\xC3\xA9", "fr", {nodeEdit("a"), nodeEdit("b")});
    PDFEdits decomposed = precomposed;
    decomposed.title = "Cafe\xCC\x81";
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_FALSE(precomposed.isEmpty());

    PDFEdits upperCase = precomposed;
    upperCase.title = "CAF\xC3\x89";
    EXPECT_NE(precomposed, upperCase);

    PDFEdits reordered = precomposed;
    reordered.nodes = {precomposed.nodes[1], precomposed.nodes[0]};
    EXPECT_NE(precomposed, reordered);

    PDFEdits emptyStructure = precomposed;
    emptyStructure.structure.emplace();
    EXPECT_NE(precomposed, emptyStructure);
}

} // namespace
} // namespace pelorin
