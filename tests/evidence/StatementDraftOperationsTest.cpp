/*
 * Follows an accessibility statement from review records to the finished page. Evidence becomes a
 * list of items, the items seed a draft, the draft may take a person's own statement, and
 * StatementHTML renders draft and evidence together. What links them is the output hash: reviews,
 * draft and person statement each name one, and the tests change it in one place at a time to see
 * what is then dropped or shown. Clocks are fixed so that the pages can be compared with stored
 * golden files.
 */
#include "core/evidence/AccessibilityStatementDraft.h"

#include "core/base/LocalError.h"
#include "core/evidence/StatementHTML.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace pelorin {
namespace {

using test::review;
using State = StatementItem::State;

const std::string personMessage = "Record the statement and the name of the person making it.";
// A hex escape takes in every hex digit that follows it, so the space after these two UTF-8 bytes
// matters: it ends the escape.
const std::string zoe = "Zo\xC3\xAB O'Neil";

// Binary mode keeps line endings as stored, so pages are compared byte for byte. A file that
// cannot be opened gives an empty string, which shows up as a mismatch in the comparing test and
// not as an exception.
std::string golden(const std::string& name) {
    std::ifstream file(test::testSourceFolder() / "golden" / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string repeatedPiece(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The order of records matters to the tests below. WCAG-1.4.3 has a pass and then a fail, and is
// expected to end as failed; WCAG-1.1.1 has a fail for the earlier output and then a pass, and is
// expected to end as passed. The line break inside the contrast note must survive into the known
// issues.
ValidationEvidence reviewedEvidence() {
    ValidationEvidence evidence = test::cleanEvidence();
    evidence.reviews = {
        review("WCAG-1.4.3", "pass"),
        review("WCAG-1.4.3", "fail", test::outputHash, "Grey text on page 2.\nAlso page 5.", zoe),
        review("WCAG-1.1.1", "fail", test::earlierHash),
        review("WCAG-1.1.1", "pass"),
        review("PDF-TABLES", "not-applicable", test::outputHash, "No tables at all."),
        review("WCAG-2.4.6", "cannot-tell", test::outputHash, "Unsure here.")};
    return evidence;
}

// Text fields carry markup characters, non-ASCII letters, and leading or trailing blank space, so
// one draft exercises escaping and trimming in the golden page. Both clocks are fixed because the
// page must come out the same on each run.
AccessibilityStatementDraft currentDraft(const ValidationEvidence& evidence) {
    AccessibilityStatementDraft draft = AccessibilityStatementDraft::create(
        evidence, "Report <2025> & more.pdf", TestClock(Date(757400000)));
    draft.organization = "\xC3\x84mter & Co";
    draft.additionalNotes = "\nSee the annex.";
    draft.personStatement =
        PersonConformanceStatement::create("  Conforms to WCAG 2.2 AA.\nChecked twice.\n\n", zoe,
                                           test::outputHash, TestClock(Date(757396800)));
    return draft;
}

TEST(StatementItems, TakeTheStateOfTheCurrentRecordForThisOutput) {
    const std::vector<StatementItem> items = AccessibilityStatementDraft::items(reviewedEvidence());
    // An assertion and not an expectation, since the lines below index into the list and look
    // items up in it.
    ASSERT_EQ(items.size(), 64u);
    const auto item = [&](const std::string& id) {
        return *std::find_if(items.begin(), items.end(),
                             [&](const StatementItem& i) { return i.id == id; });
    };
    EXPECT_EQ(items[0].id, "WCAG-1.1.1");
    EXPECT_EQ(items[0].state, State::passed);
    EXPECT_EQ(item("WCAG-1.4.3").state, State::failed);
    EXPECT_EQ(item("WCAG-1.4.3").reviewer, zoe);
    EXPECT_EQ(item("PDF-TABLES").stateText(), "Reviewer recorded not applicable");
    // A reviewer who could not tell leaves the item open, just like no review at all; only the
    // wording of stateText tells the two apart.
    EXPECT_TRUE(item("WCAG-2.4.6").isOpen());
    EXPECT_EQ(item("WCAG-2.4.6").stateText(), "Open: reviewer could not tell");
    EXPECT_EQ(item("WCAG-2.1.1").state, State::open);
    EXPECT_FALSE(item("WCAG-2.1.1").reviewer);
    EXPECT_EQ(item("WCAG-2.1.1").notes, "");
    // Status words are matched by case, and one that is not recognised leaves the item open, so a
    // misspelt pass cannot count as a pass.
    EXPECT_EQ(StatementItem::stateOf("PASS"), State::open);
    EXPECT_EQ(StatementItem::text(State::open), "Open: not reviewed");
}

TEST(StatementDraft, NewDraftListsRecordedFailuresOrCountsOpenItems) {
    const AccessibilityStatementDraft empty =
        AccessibilityStatementDraft::create(test::cleanEvidence(), "a.pdf", TestClock(Date(7)));
    EXPECT_EQ(empty.outputSHA256, test::outputHash);
    EXPECT_EQ(empty.title, "Accessibility statement for a.pdf");
    // With no review recorded, all 64 items are open. The text gives that count so that the lack
    // of failures is not read as a good result.
    EXPECT_EQ(empty.knownIssues, "No failures have been recorded by a reviewer. 64 items are still "
                                 "open, so this is not evidence that there are none.");
    EXPECT_EQ(empty.organization + empty.contact + empty.additionalNotes, "");
    EXPECT_FALSE(empty.personStatement);
    EXPECT_EQ(empty.createdAt, Date(7));

    ValidationEvidence evidence = reviewedEvidence();
    // Adds a second failure to show how several are joined: a blank line between them, the notes
    // after a colon, and a criterion number in front only for the WCAG item. WCAG-1.1.1 does not
    // appear, because its failure belongs to the earlier output and its current record is a pass.
    evidence.reviews.push_back(review("PDF-TEXT", "fail", test::outputHash, "Broken glyphs."));
    EXPECT_EQ(AccessibilityStatementDraft::create(evidence, "a.pdf").knownIssues,
              "1.4.3 \xC2\xB7 Readable text contrast: Grey text on page 2.\nAlso page 5.\n\n"
              "Accurate text and Unicode: Broken glyphs.");
}

TEST(StatementDraft, RefreshingForAnotherOutputDropsThePersonStatementOnly) {
    const ValidationEvidence evidence = reviewedEvidence();
    const AccessibilityStatementDraft draft = currentDraft(evidence);
    EXPECT_TRUE(draft.isCurrent(evidence));
    EXPECT_EQ(draft.refreshed(evidence), draft);

    ValidationEvidence newer = evidence;
    newer.outputSHA256 = test::earlierHash;
    EXPECT_FALSE(draft.isCurrent(newer));
    // Starting from a copy and changing just two members makes the comparison cover every other
    // field: the wording a user typed has to survive a refresh. The person statement goes because
    // it was made about one exact output.
    AccessibilityStatementDraft expected = draft;
    expected.outputSHA256 = test::earlierHash;
    expected.personStatement.reset();
    EXPECT_EQ(draft.refreshed(newer), expected);
}

TEST(StatementDraft, ValidatesEachFieldAtTwentyThousandCharacters) {
    AccessibilityStatementDraft draft = currentDraft(test::cleanEvidence());
    // Pointers to members let one loop apply the same limit to all six text fields; a new text
    // field with this limit belongs in the list too.
    std::string AccessibilityStatementDraft::*fields[] = {
        &AccessibilityStatementDraft::title,       &AccessibilityStatementDraft::organization,
        &AccessibilityStatementDraft::contact,     &AccessibilityStatementDraft::scope,
        &AccessibilityStatementDraft::knownIssues, &AccessibilityStatementDraft::additionalNotes};
    for (const auto field : fields) {
        AccessibilityStatementDraft copy = draft;
        // Each piece is a letter plus a combining accent, three bytes and two code points, yet
        // counts as one character. So 60000 bytes are still accepted, and the single x added below
        // makes 20001 characters. A limit counted in bytes or code points would fail here.
        copy.*field = repeatedPiece("e\xCC\x81", 20000);
        EXPECT_NO_THROW(copy.validate());
        copy.*field += "x";
        try {
            copy.validate();
            // Reached only when validate did not throw; without it, an accepted text would let the
            // test pass in silence.
            ADD_FAILURE() << "20001 characters accepted";
        } catch (const LocalError& error) {
            EXPECT_EQ(error.sentence(), "Each statement field can hold up to 20000 characters.");
        }
    }
}

TEST(PersonConformanceStatement, TrimsAndBoundsTextAndName) {
    const std::string text5000(5000, 's');
    // The raw text has 5004 characters and is accepted, so blank space is trimmed before the
    // length is checked. The hash is stored as passed, with no check of its form.
    const auto statement = PersonConformanceStatement::create("\n\n" + text5000 + " \n", " Ada ",
                                                              "hash as passed", TestClock(Date(3)));
    EXPECT_EQ(statement.text, text5000);
    EXPECT_EQ(statement.person, "Ada");
    EXPECT_EQ(statement.outputSHA256, "hash as passed");
    EXPECT_EQ(statement.recordedAt, Date(3));
    struct Case {
        const char* name;
        std::string text;
        std::string person;
    };
    // Blank means nothing is left after trimming, so tabs and line breaks do not count as a name
    // or a text. All four cases give the same message.
    const Case refused[] = {{"5001 characters", text5000 + "s", "Ada"},
                            {"blank name", "Fine.", " \n\t"},
                            {"blank text", "\n", "Ada"},
                            {"201-character name", "Fine.", std::string(201, 'n')}};
    for (const Case& c : refused) {
        try {
            PersonConformanceStatement::create(c.text, c.person, test::outputHash);
            ADD_FAILURE() << c.name << " accepted";
        } catch (const LocalError& error) {
            EXPECT_EQ(error.sentence(), personMessage) << c.name;
        }
    }
}

TEST(StatementHTML, CurrentDraftWithAPersonStatementMatchesItsGoldenPage) {
    const ValidationEvidence evidence = reviewedEvidence();
    const std::string page = StatementHTML::render(currentDraft(evidence), evidence);
    EXPECT_EQ(page, golden("statement-current.html"));
    // Rendering a second time from freshly built values must give the same page, which rules out
    // any dependence on the current time or on earlier calls.
    EXPECT_EQ(StatementHTML::render(currentDraft(evidence), evidence), page);
}

TEST(StatementHTML, StaleDraftMatchesItsGoldenPage) {
    const ValidationEvidence reviewed = reviewedEvidence();
    AccessibilityStatementDraft draft = currentDraft(reviewed);
    // Only the draft's own hash is moved back; its person statement still names outputHash. The
    // known issues were written from the reviewed evidence, while the page is rendered against
    // evidence without those reviews.
    draft.outputSHA256 = test::earlierHash;
    draft.title = "Statement <\"A&B\">";
    // Scope and notes made only of blank space check how the page treats fields that are filled
    // but say nothing.
    draft.scope = "   \n";
    draft.additionalNotes = " \n\n ";
    EXPECT_EQ(StatementHTML::render(draft, test::cleanEvidence()), golden("statement-stale.html"));
}

TEST(StatementHTML, PersonStatementAboutAnotherOutputIsLeftOut) {
    const ValidationEvidence evidence = reviewedEvidence();
    AccessibilityStatementDraft draft = currentDraft(evidence);
    // The draft itself stays current, so the page must not speak of an earlier version. Only the
    // statement names another output, and it is left out in favour of the sentence that no claim
    // is made.
    draft.personStatement->outputSHA256 = test::earlierHash;
    const std::string page = StatementHTML::render(draft, evidence);
    EXPECT_EQ(page.find("earlier version"), std::string::npos);
    EXPECT_EQ(page.find("<blockquote>"), std::string::npos);
    EXPECT_NE(page.find("<p><strong>No conformance claim is made.</strong>"), std::string::npos);
}

} // namespace
} // namespace pelorin
