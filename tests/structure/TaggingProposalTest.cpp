/*
 * Checks tagging notes and proposals from their JSON form to their acceptance as a structure plan.
 * The first half reads JSON built by a shared text helper and looks at round trips, the paths
 * named in read errors, the flagged list and equality. The second half starts from a valid pair of
 * inspection and proposal, spoils one copy per case and compares the refusal sentence. Both halves
 * rely on a known good starting point, so a change to either one shifts several expectations.
 */
#include "core/structure/TaggingProposal.h"

#include "tests/structure/PlanTesting.h"
#include "tests/support/RecordJson.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

using test::BrokenDocument;

// These totals do not match the items they are joined to: content_items says 5 while the items
// hold "c1" and "c2". The round-trip test expects 5 back, so reading must keep the stated numbers
// and not recount them.
constexpr const char* summary =
    R"({"roles":{"H1":1,"P":2},"confidence":{"high":2,"low":1},"flagged":1,"elements":3,)"
    R"("content_items":5})";

// The notes are spliced in as raw text and must be a complete JSON object, "{}" at the least. The
// items always come in the order a, b, c, which the flagged tests depend on.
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
    // A null page reads as an empty optional and is written by leaving the key out. The text
    // therefore changes on the way through, which is why this half does not use expectRoundTrip.
    const auto pageless = test::readRecord<TaggingNote>(
        R"({"confidence":"low","reason":"","flagged":true,"page":null})");
    EXPECT_FALSE(pageless.page);
    EXPECT_EQ(test::writeRecord(pageless), R"({"confidence":"low","reason":"","flagged":true})");
}

TEST(TaggingNote, LabelUpperCasesTheFirstCharacterOnly) {
    // An empty confidence keeps the space before "confidence", and a leading digit stays as it is.
    // The accented cases are UTF-8: C3 A9 must become C3 89, so casing works on the whole
    // character and not its first byte, and a combining accent after "e" is kept. A hex digit
    // typed straight after one of these escapes would be read as part of it.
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
        // The parentheses around the braces are needed because the macro would otherwise split its
        // arguments at the commas inside them.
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
    // 18 is the length of the text searched for, comma included, so both must change together. If
    // the summary's 5 changes, find returns npos and replace throws std::out_of_range.
    withoutContentItems.replace(withoutContentItems.find(R"(,"content_items":5)"), 18, "");
    // Paths join object keys with dots and put list positions in brackets, counting from 0. A note
    // inside a proposal is reached through its id, as in "notes.a.reason", while a note read alone
    // reports just "flagged".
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

// Reduces the flagged items to their ids so that a case can state its result as a short list.
std::vector<std::string> flaggedIDs(const std::string& notes) {
    std::vector<std::string> ids;
    for (const auto& item : test::readRecord<TaggingProposal>(proposal(notes)).flagged()) {
        ids.push_back(item.id);
    }
    return ids;
}

TEST(TaggingProposal, FlaggedListsItemsWithAFlaggedNoteInOrder) {
    // Returns one key and value without the outer braces; the cases add those and the commas.
    const auto note = [](const char* id, bool flagged) {
        return std::string("\"") + id + R"(":{"confidence":"low","reason":"r","flagged":)" +
               (flagged ? "true" : "false") + "}";
    };
    struct Case {
        const char* name;
        std::string notes;
        std::vector<std::string> flagged;
    };
    // The summary says one flagged item in all these cases, even with no notes, so the list has to
    // come from the notes themselves. Writing "c" before "a" still gives a, c because the items
    // set the order, and a note whose id matches no item is passed over.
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
    // Each variant is a copy of the base with one part changed, so a failing line points to the
    // field that equality overlooks.
    const auto base = test::readRecord<TaggingProposal>(proposal("{}"));
    auto otherHash = base;
    otherHash.sourceSHA256[0] = 'F';
    auto otherWarning = base;
    otherWarning.warnings.clear();
    auto otherCount = base;
    otherCount.summary.flagged = 0;
    auto withNote = base;
    withNote.notes["a"] = TaggingNote{"high", "", false, std::nullopt};
    // Compares with a second, separate read of the same text, so equality must rest on the
    // contents.
    EXPECT_EQ(base, test::readRecord<TaggingProposal>(proposal("{}")));
    EXPECT_NE(base, otherHash);
    EXPECT_NE(base, otherWarning);
    EXPECT_NE(base, otherCount);
    EXPECT_NE(base, withNote);
}

// An untagged PDF of two content items and a valid proposal for it, with a reason for each
// element.
struct Acceptance {
    PDFInspection inspection = test::untagged({test::contentItem("c1"), test::contentItem("c2")});
    TaggingProposal proposal;

    Acceptance() {
        // The two hashes have to agree, since a mismatch is reported before other faults and would
        // hide what a case means to test.
        inspection.sha256 = "abc";
        proposal.sourceSHA256 = "abc";
        // Cases reach "p" as items[1] and "q" as items[2], so this order matters. Together the two
        // cover "c1" and "c2" exactly once.
        proposal.items = {test::element("D", "Document"), test::element("p", "P", "D", {"c1"}),
                          test::element("q", "P", "D", {"c2"})};
        // The Document element gets a note too, although it holds no content of its own.
        for (const char* id : {"D", "p", "q"})
            proposal.notes[id] = {"high", "Body text", false, 1};
    }
};

TEST(TaggingProposal, AcceptedChecksInOrder) {
    constexpr const char* otherVersion =
        "This proposal was made for a different version of the PDF. Propose tags again.";
    constexpr const char* reason =
        "Every proposed element needs a visible reason. Nothing was changed.";
    constexpr const char* descriptions =
        "A proposal cannot contain descriptions or replacement text. Nothing was changed.";
    struct Case {
        const char* name;
        std::function<void(Acceptance&)> mutate;
        const char* sentence;
    };
    // An empty reason counts as missing but a single space is enough, and an empty alt counts as
    // no description. In the last case "q" repeats "c1", which also leaves "c2" unassigned; one
    // sentence covers both.
    const Case cases[] = {
        {"valid", [](Acceptance&) {}, "no failure"},
        {"other version with other faults",
         [](Acceptance& a) {
             // Differs only in letter case, so the hashes are compared exactly. Clearing the notes
             // adds a second fault, which shows that the version check comes first.
             a.inspection.sha256 = "ABC";
             a.proposal.notes.clear();
         },
         otherVersion},
        {"tagged PDF", [](Acceptance& a) { a.inspection.nodes = {test::node("t", "P")}; },
         "This PDF already has a structure, so a proposal cannot replace it."},
        {"no note", [](Acceptance& a) { a.proposal.notes.erase("q"); }, reason},
        {"empty reason", [](Acceptance& a) { a.proposal.notes["p"].reason = ""; }, reason},
        {"reason of a space", [](Acceptance& a) { a.proposal.notes["p"].reason = " "; },
         "no failure"},
        {"empty alt", [](Acceptance& a) { a.proposal.items[1].alt = ""; }, "no failure"},
        {"alt", [](Acceptance& a) { a.proposal.items[1].alt = "x"; }, descriptions},
        {"actual text", [](Acceptance& a) { a.proposal.items[2].actualText = "x"; }, descriptions},
        {"no elements",
         [](Acceptance& a) {
             // The notes stay behind, but with no items there is none lacking a reason, so the
             // plan's own check is what refuses the empty list.
             a.proposal.items.clear();
             a.proposal.items.shrink_to_fit();
         },
         "Structure elements must have unique identifiers."},
        {"item twice", [](Acceptance& a) { a.proposal.items[2].content = {"c1"}; },
         "Assign every page-content item exactly once."},
    };
    for (const Case& c : cases) {
        Acceptance acceptance;
        c.mutate(acceptance);
        // The inner comparison is reached only if accepted returns, and then checks that the items
        // come back unchanged. For a refusal the exception leaves the lambda first, and only the
        // sentence is compared.
        EXPECT_EQ(test::sentenceOf([&] {
                      EXPECT_EQ(acceptance.proposal.accepted(acceptance.inspection),
                                acceptance.proposal.items);
                  }),
                  c.sentence)
            << c.name;
    }
}

} // namespace
} // namespace pelorin
