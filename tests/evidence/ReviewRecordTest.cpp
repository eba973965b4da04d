#include "core/evidence/ReviewRecord.h"

#include "core/base/LocalError.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

const std::string hash(64, 'a');
const std::string refusal =
    "Record a reviewer, test method and meaningful evidence or an applicability reason. Required "
    "PDF and reader checks cannot be marked not applicable.";

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Input {
    std::string criterionID = "WCAG-1.4.3";
    std::string outputSHA256 = hash;
    std::string status = "pass";
    std::string reviewer = "Ada";
    std::string method = "Screen reader";
    std::string notes = "Checked every line.";
};

struct RecordCase {
    const char* name;
    Input input;
    bool accepted;
};

Input with(void (*change)(Input&)) {
    Input input;
    change(input);
    return input;
}

// "e" followed by a combining acute accent: two scalars, one user-perceived character.
const std::string decomposedE = "e\u0301";

TEST(ReviewRecord, CreateAcceptsOrRefusesEachResult) {
    const RecordCase cases[] = {
        {"plain result", Input{}, true},
        {"unknown criterion", with([](Input& i) { i.criterionID = "WCAG-4.1.1"; }), false},
        {"criterion in lower case", with([](Input& i) { i.criterionID = "wcag-1.4.3"; }), false},
        {"required item not applicable", with([](Input& i) {
             i.criterionID = "AT-PRIMARY";
             i.status = "not-applicable";
         }),
         false},
        {"required item cannot tell", with([](Input& i) {
             i.criterionID = "AT-PRIMARY";
             i.status = "cannot-tell";
         }),
         true},
        {"optional item not applicable", with([](Input& i) {
             i.criterionID = "PDF-TABLES";
             i.status = "not-applicable";
         }),
         true},
        {"fail", with([](Input& i) { i.status = "fail"; }), true},
        {"capitalised status", with([](Input& i) { i.status = "Pass"; }), false},
        {"upper-case hash", with([](Input& i) { i.outputSHA256 = std::string(64, 'A'); }), false},
        {"63 digits", with([](Input& i) { i.outputSHA256 = std::string(63, 'a'); }), false},
        {"65 digits", with([](Input& i) { i.outputSHA256 = std::string(65, 'a'); }), false},
        {"hash with blanks", with([](Input& i) { i.outputSHA256 = " " + hash + " "; }), false},
        {"hash with a line feed", with([](Input& i) { i.outputSHA256 = hash + "\n"; }), false},
        {"blank reviewer", with([](Input& i) { i.reviewer = " \t\u00A0"; }), false},
        {"reviewer of 200", with([](Input& i) { i.reviewer = std::string(200, 'r'); }), true},
        {"reviewer of 200 graphemes",
         with([](Input& i) { i.reviewer = repeated(decomposedE, 200); }), true},
        {"reviewer of 195 and 10 blanks",
         with([](Input& i) { i.reviewer = std::string(195, 'r') + std::string(10, ' '); }), false},
        {"method of blanks and line breaks", with([](Input& i) { i.method = " \n\r\n "; }), false},
        {"method of 1000", with([](Input& i) { i.method = std::string(1000, 'm'); }), true},
        {"method of 1001", with([](Input& i) { i.method = std::string(1001, 'm'); }), false},
        {"nine notes in blanks", with([](Input& i) { i.notes = "  123456789  "; }), false},
        {"ten notes", with([](Input& i) { i.notes = "1234567890"; }), true},
        {"ten grapheme notes", with([](Input& i) { i.notes = repeated(decomposedE, 10); }), true},
        {"nine grapheme notes in twenty scalars",
         with([](Input& i) { i.notes = repeated(decomposedE, 9) + "\u200D\u200D"; }), false},
        {"notes of 10000", with([](Input& i) { i.notes = std::string(10000, 'n'); }), true},
        {"notes of 10001", with([](Input& i) { i.notes = std::string(10001, 'n'); }), false},
    };
    for (const RecordCase& c : cases) {
        const Input& in = c.input;
        try {
            const ReviewRecord record = ReviewRecord::create(
                in.criterionID, in.outputSHA256, in.status, in.reviewer, in.method, in.notes);
            EXPECT_TRUE(c.accepted) << c.name << " was accepted";
        } catch (const LocalError& error) {
            EXPECT_FALSE(c.accepted) << c.name << " was refused";
            EXPECT_EQ(error.sentence(), refusal) << c.name;
        }
    }
}

TEST(ReviewRecord, CreateStoresTheTextsAsEnteredWithANewIdAndTime) {
    TestClock clock(Date(1000));
    const ReviewRecord first = ReviewRecord::create("PDF-TEXT", hash, "pass", "  Ada  ", " NVDA ",
                                                    " Checked text.\n", clock);
    const ReviewRecord second =
        ReviewRecord::create("PDF-TEXT", hash, "pass", "Ada", "NVDA", "Checked text.", clock);
    EXPECT_EQ(first.reviewer, "  Ada  ");
    EXPECT_EQ(first.method, " NVDA ");
    EXPECT_EQ(first.notes, " Checked text.\n");
    EXPECT_EQ(first.recordedAt, Date(1000));
    EXPECT_NE(first.id, second.id);
}

const std::string fullRecord =
    R"({"id":"0F1E2D3C-4B5A-4968-8776-655443322110","criterionID":"WCAG-1.1.1",)"
    R"("outputSHA256":"abc","status":"maybe","reviewer":"","method":"","notes":"",)"
    R"("recordedAt":12.5})";

TEST(ReviewRecord, ReadsStoredRecordsWithoutTheCreationChecks) {
    const ReviewRecord record = test::expectRoundTrip<ReviewRecord>(fullRecord);
    EXPECT_EQ(record.status, "maybe");
    EXPECT_EQ(record.recordedAt, Date(12.5));
}

TEST(ReviewRecord, RefusesDocumentsMissingAnyKey) {
    for (const char* key : {"id", "criterionID", "outputSHA256", "status", "reviewer", "method",
                            "notes", "recordedAt"}) {
        json::Value document = json::parse(fullRecord);
        document.erase(key);
        test::expectFailsAtPath<ReviewRecord>({key, document.dump(), key});
    }
}

TEST(ReviewRecord, ComparesFreeTextsByCanonicalEquivalence) {
    const ReviewRecord stored = test::readRecord<ReviewRecord>(fullRecord);
    const auto withNotes = [&](const std::string& notes) {
        ReviewRecord changed = stored;
        changed.notes = notes;
        return changed;
    };
    EXPECT_TRUE(withNotes("Caf\u00E9") == withNotes("Cafe\u0301"));
    EXPECT_FALSE(withNotes("Café") == withNotes("CAFÉ"));
    ReviewRecord otherStatus = stored;
    otherStatus.status = "Maybe";
    EXPECT_FALSE(otherStatus == stored);
}

} // namespace
} // namespace pelorin
