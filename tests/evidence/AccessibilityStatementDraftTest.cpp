/*
 * Pins how a statement draft is read from JSON, written back and compared. The tests share one
 * complete document and edit copies of it, so they do not depend on the order they run in. The
 * refusal test also fixes the key path that a read error has to name.
 */
#include "core/evidence/AccessibilityStatementDraft.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

const std::string fullDraft =
    R"({"outputSHA256":"o","title":"Accessibility statement for a.pdf","organization":"Org",)"
    R"("contact":"c","scope":"s","knownIssues":"k","additionalNotes":"n",)"
    R"("personStatement":{"text":"I reviewed it.","person":"Ada","outputSHA256":"o",)"
    R"("recordedAt":5},"createdAt":4})";

TEST(AccessibilityStatementDraft, RoundTripsWithAndWithoutAPersonStatement) {
    const auto draft = test::expectRoundTrip<AccessibilityStatementDraft>(fullDraft);
    ASSERT_TRUE(draft.personStatement);
    EXPECT_EQ(draft.personStatement->person, "Ada");
    std::string withoutPerson = fullDraft;
    // The cut runs from the personStatement key up to the createdAt key and takes the comma
    // between them along. The rest stays valid JSON only while createdAt directly follows
    // personStatement in fullDraft.
    const std::size_t person = withoutPerson.find(R"("personStatement")");
    withoutPerson.erase(person, withoutPerson.find(R"("createdAt")") - person);
    EXPECT_FALSE(test::expectRoundTrip<AccessibilityStatementDraft>(withoutPerson).personStatement);
}

TEST(AccessibilityStatementDraft, RefusesMissingKeys) {
    for (const char* key : {"outputSHA256", "title", "organization", "contact", "scope",
                            "knownIssues", "additionalNotes", "createdAt"}) {
        json::Value document = json::parse(fullDraft);
        document.erase(key);
        test::expectFailsAtPath<AccessibilityStatementDraft>({key, document.dump(), key});
    }
    json::Value personWithoutText = json::parse(fullDraft);
    // The person statement may be absent as a whole but not in part: once present, it needs its
    // text.
    personWithoutText["personStatement"].erase("text");
    test::expectFailsAtPath<AccessibilityStatementDraft>(
        {"person without text", personWithoutText.dump(), "personStatement.text"});
}

TEST(AccessibilityStatementDraft, ComparesFieldByField) {
    const auto draft = test::readRecord<AccessibilityStatementDraft>(fullDraft);
    const auto changed = [&](void (*change)(AccessibilityStatementDraft&)) {
        AccessibilityStatementDraft copy = draft;
        change(copy);
        return copy;
    };
    EXPECT_TRUE(draft == changed([](auto&) {}));
    // One side holds the accented letter as a single code point, the other as "e" plus a combining
    // accent, yet the drafts are equal. Letter case does count, as the title below shows.
    EXPECT_TRUE(changed([](auto& d) { d.contact = "Caf\u00E9"; }) ==
                changed([](auto& d) { d.contact = "Cafe\u0301"; }));
    EXPECT_FALSE(draft == changed([](auto& d) { d.title = "ACCESSIBILITY STATEMENT FOR A.PDF"; }));
    EXPECT_FALSE(draft == changed([](auto& d) { d.personStatement.reset(); }));
    // recordedAt is 5 in fullDraft, so the only difference lies inside the nested record.
    EXPECT_FALSE(draft == changed([](auto& d) { d.personStatement->recordedAt = Date(6); }));
    EXPECT_FALSE(draft == changed([](auto& d) { d.createdAt = Date(9); }));
}

} // namespace
} // namespace pelorin
