/*
 * Checks how a sign-off record is read from JSON and what its fixed statement says. Both reading
 * tests build their document with signOffWith, so a new or renamed key has to be changed there and
 * in the key list of the second test.
 */
#include "core/evidence/ReviewerSignOff.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

// Plain texts only: they are written into the document unescaped.
std::string signOffWith(const std::string& reviewer, const std::string& statement) {
    return R"({"id":"0F1E2D3C-4B5A-4968-8776-655443322110","outputSHA256":"o","reviewer":")" +
           reviewer + R"(","role":"Auditor","notes":"","statement":")" + statement +
           R"(","recordedAt":10})";
}

TEST(ReviewerSignOff, ReadsStoredSignOffsUnchecked) {
    // Neither the 300-character name nor the foreign statement is refused: reading keeps what was
    // stored and does not compare it with statementText.
    const std::string longName(300, 'r');
    const auto signOff =
        test::expectRoundTrip<ReviewerSignOff>(signOffWith(longName, "Something else."));
    EXPECT_EQ(signOff.reviewer, longName);
    EXPECT_EQ(signOff.statement, "Something else.");
    EXPECT_EQ(signOff.notes, "");
}

TEST(ReviewerSignOff, RefusesMissingKeys) {
    for (const char* key :
         {"id", "outputSHA256", "reviewer", "role", "notes", "statement", "recordedAt"}) {
        json::Value document = json::parse(signOffWith("Ada", "s"));
        document.erase(key);
        // The key doubles as case name and expected error path, because all seven sit at the top
        // level.
        test::expectFailsAtPath<ReviewerSignOff>({key, document.dump(), key});
    }
}

TEST(ReviewerSignOff, StatementCertifiesNothing) {
    EXPECT_EQ(ReviewerSignOff::statementText,
              "I reviewed the recorded evidence for the PDF identified by this SHA-256. This "
              "records my assessment of that exact file and does not certify conformance.");
}

} // namespace
} // namespace pelorin
