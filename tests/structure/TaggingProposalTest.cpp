#include "core/structure/TaggingProposal.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

constexpr const char* summary =
    R"({"roles":{"H1":1,"P":2},"confidence":{"high":2,"low":1},"flagged":1,"elements":3,)"
    R"("content_items":5})";

std::string proposal(const std::string& notes) {
    return R"({"items":[{"id":"a","role":"H1","content":["c1"]},{"id":"b","role":"P","content":[]},)"
           R"({"id":"c","role":"P","content":["c2"]}],"notes":)" +
           notes + R"(,"warnings":["Page 2 is a scan"],"summary":)" + summary +
           R"(,"source_sha256":"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"})";
}

TEST(TaggingNote, RoundTripsWithAndWithoutPage) {
    const auto note = test::expectRoundTrip<TaggingNote>(
        R"({"confidence":"high","reason":"Large bold text","flagged":false,"page":2})");
    EXPECT_EQ(note, (TaggingNote{"high", "Large bold text", false, 2}));
    const auto pageless = test::readRecord<TaggingNote>(
        R"({"confidence":"low","reason":"","flagged":true,"page":null})");
    EXPECT_FALSE(pageless.page);
    EXPECT_EQ(test::writeRecord(pageless), R"({"confidence":"low","reason":"","flagged":true})");
}

TEST(TaggingNote, LabelUpperCasesTheFirstCharacterOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"high", "High confidence"},
        {"medium", "Medium confidence"},
        {"Low", "Low confidence"},
        {"", " confidence"},
        {"9 of 10", "9 of 10 confidence"},
        {"very HIGH", "Very HIGH confidence"},
        {"\xC3\xA9lev\xC3\xA9", "\xC3\x89lev\xC3\xA9 confidence"},
        {"e\xCC\x81x", "E\xCC\x81x confidence"},
    };
    for (const auto& [confidence, label] : cases) {
        EXPECT_EQ((TaggingNote{confidence, "", false, std::nullopt}).label(), label) << confidence;
    }
}

TEST(TaggingProposal, FullProposalRoundTrips) {
    const auto read = test::expectRoundTrip<TaggingProposal>(
        proposal(R"({"a":{"confidence":"high","reason":"r","flagged":false,"page":1}})"));
    EXPECT_EQ(read.items.size(), 3u);
    EXPECT_EQ(read.summary.contentItems, 5);
    EXPECT_EQ(read.summary.roles.at("P"), 2);
}

TEST(TaggingProposal, BrokenDocumentsFailAtTheirPath) {
    const BrokenDocument notes[] = {
        {"note without flagged", R"({"confidence":"high","reason":"r"})", "flagged"},
        {"flagged as text", R"({"confidence":"high","reason":"r","flagged":"yes"})", "flagged"},
    };
    for (const auto& broken : notes)
        test::expectFailsAtPath<TaggingNote>(broken);

    std::string withoutContentItems = proposal("{}");
    withoutContentItems.replace(withoutContentItems.find(R"(,"content_items":5)"), 18, "");
    const BrokenDocument proposals[] = {
        {"summary without content items", withoutContentItems, "summary.content_items"},
        {"note without reason", proposal(R"({"a":{"confidence":"high","flagged":true}})"),
         "notes.a.reason"},
        {"no summary", R"({"items":[],"notes":{},"warnings":[],"source_sha256":""})", "summary"},
        {"item without content",
         R"({"items":[{"id":"a","role":"P"}],"notes":{},"warnings":[],"summary":)" +
             std::string(summary) + R"(,"source_sha256":""})",
         "items[0].content"},
    };
    for (const auto& broken : proposals)
        test::expectFailsAtPath<TaggingProposal>(broken);
}

std::vector<std::string> flaggedIDs(const std::string& notes) {
    std::vector<std::string> ids;
    for (const auto& item : test::readRecord<TaggingProposal>(proposal(notes)).flagged()) {
        ids.push_back(item.id);
    }
    return ids;
}

TEST(TaggingProposal, FlaggedListsItemsWithAFlaggedNoteInOrder) {
    const auto note = [](const char* id, bool flagged) {
        return std::string("\"") + id + R"(":{"confidence":"low","reason":"r","flagged":)" +
               (flagged ? "true" : "false") + "}";
    };
    struct Case {
        const char* name;
        std::string notes;
        std::vector<std::string> flagged;
    };
    const Case cases[] = {
        {"no notes", "{}", {}},
        {"unflagged note", "{" + note("a", false) + "}", {}},
        {"in item order", "{" + note("c", true) + "," + note("a", true) + "}", {"a", "c"}},
        {"note for no element", "{" + note("zz", true) + "," + note("b", true) + "}", {"b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flaggedIDs(c.notes), c.flagged) << c.name;
}

TEST(TaggingProposal, EqualityComparesEveryField) {
    const auto base = test::readRecord<TaggingProposal>(proposal("{}"));
    auto otherHash = base;
    otherHash.sourceSHA256[0] = 'F';
    auto otherWarning = base;
    otherWarning.warnings.clear();
    auto otherCount = base;
    otherCount.summary.flagged = 0;
    auto withNote = base;
    withNote.notes["a"] = TaggingNote{"high", "", false, std::nullopt};
    EXPECT_EQ(base, test::readRecord<TaggingProposal>(proposal("{}")));
    EXPECT_NE(base, otherHash);
    EXPECT_NE(base, otherWarning);
    EXPECT_NE(base, otherCount);
    EXPECT_NE(base, withNote);
}

} // namespace
} // namespace pelorin
