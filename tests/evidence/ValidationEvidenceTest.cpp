/*
 * Checks the evidence record from creation to storage: the values a new record starts with, the
 * JSON it is written to and read from, and the sign-offs that count for its output. Creation tests
 * go through fresh, which makes a record of a run that ended in an error. Storage tests start from
 * fullText, one document with every key present, and remove or change a single key at a time.
 * Reading is expected to keep stored values as they are, even where creation would choose others.
 */
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include "core/evidence/ValidatorIdentity.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelorin {
namespace {

const std::string sourceHash(64, '1');
// A letter is needed here: the sign-off test upper-cases this hash to get one that differs only in
// case, and a digit would not change.
const std::string outputHash(64, 'a');

PDFInspection inspectionAt(std::string pdfVersion) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pdfVersion = std::move(pdfVersion);
    inspection.sha256 = outputHash;
    return inspection;
}

// Builds a record whose validation did not finish, at the fixed time 500. A validator of nullopt
// stands for a run in which none was started, which is not the same as one that started and
// failed.
ValidationEvidence fresh(const std::string& pdfVersion,
                         const std::optional<std::string>& validator) {
    TestClock clock(Date(500));
    return ValidationEvidence::create(sourceHash, outputHash, inspectionAt(pdfVersion),
                                      std::nullopt, std::string(ValidationEvidence::executionError),
                                      "Independent validation could not finish. No pass is "
                                      "recorded.",
                                      std::nullopt, validator, clock);
}

// The PDF version picks the target and the validator picks the name; the record stores both joined
// as one string, and the two accessors must give the parts back. The target has a slash of its
// own, so splitting at a bare slash would cut it in the wrong place.
TEST(ValidationEvidence, NamesTheValidatorThatRanAndTheTarget) {
    struct Case {
        const char* name;
        std::string pdfVersion;
        std::optional<std::string> validator;
        std::string validatorVersion;
        std::string target;
        std::string validatorName;
    };
    const std::string bundled(ValidatorIdentity::nameAndVersion);
    const std::string java(ValidatorIdentity::javaValidator);
    // Version 2.0 leads to PDF/UA-2 and 1.7 to PDF/UA-1. The last case guards the dot: 20 starts
    // with the same digit as 2.0 but has to fall back to PDF/UA-1. The target is recorded even
    // when no validator ran.
    const Case cases[] = {
        {"bundled, PDF 2.0", "2.0", bundled, bundled + " / PDF/UA-2", "PDF/UA-2", bundled},
        {"bundled, PDF 1.7", "1.7", bundled, bundled + " / PDF/UA-1", "PDF/UA-1", bundled},
        {"Java, no version", "", java, "veraPDF 1.30.2 / PDF/UA-1", "PDF/UA-1", java},
        {"Java, PDF 2.0", "2.0", java, "veraPDF 1.30.2 / PDF/UA-2", "PDF/UA-2", java},
        {"none ran", "2.0", std::nullopt, "No validator ran / PDF/UA-2", "PDF/UA-2",
         "No validator ran"},
        {"version 20 is not 2.x", "20", bundled, bundled + " / PDF/UA-1", "PDF/UA-1", bundled},
    };
    for (const Case& c : cases) {
        const ValidationEvidence evidence = fresh(c.pdfVersion, c.validator);
        EXPECT_EQ(evidence.validatorVersion, c.validatorVersion) << c.name;
        EXPECT_EQ(evidence.validationTarget(), c.target) << c.name;
        EXPECT_EQ(evidence.validatorName(), c.validatorName) << c.name;
    }
    // The table builds its expectations from this same constant, so a change to the constant would
    // go unnoticed there. Spelling it out here makes such a change deliberate, as stored records
    // contain the text.
    EXPECT_EQ(bundled, "Pelorin PDF Validator 0.1.0");
}

TEST(ValidationEvidence, FreshRecordHasTheCreationValues) {
    const ValidationEvidence evidence = fresh("1.7", std::string(ValidatorIdentity::javaValidator));
    EXPECT_EQ(evidence.schemaVersion, 2);
    EXPECT_EQ(evidence.sourceSHA256, sourceHash);
    EXPECT_EQ(evidence.outputSHA256, outputHash);
    EXPECT_EQ(evidence.generatedAt, Date(500));
    // The literal is compared, not the constant, because the word itself is what gets stored.
    EXPECT_EQ(evidence.executionStatus, "error");
    EXPECT_EQ(evidence.humanReview, "required");
    EXPECT_EQ(evidence.readerTesting, "required");
    // A new record claims nothing: conformance starts as false, and human review and reader
    // testing both start as required.
    EXPECT_FALSE(evidence.conformanceEstablished);
    EXPECT_TRUE(evidence.reviews.empty());
    // This record ended in an error, so the word for a finished run has to be checked on its own.
    EXPECT_EQ(ValidationEvidence::executionComplete, "complete");
}

TEST(ValidationEvidence, FreshRecordLeavesOutItsOptionalKeysAndReadsBack) {
    ValidationEvidence evidence = fresh("2.0", std::nullopt);
    // The message is optional too, but fresh always sets one, so it is cleared to join the keys
    // that must be left out.
    evidence.executionMessage.reset();
    const json::OrderedValue written = json::write(evidence);
    for (const char* key :
         {"machine", "executionMessage", "rawXML", "agentObservations", "appearanceComparison",
          "sourceChecks", "contrast", "signOffs", "pdfa", "summary"}) {
        // An unset value must leave no key at all; a key holding null would fail here.
        EXPECT_FALSE(written.contains(key)) << key;
    }
    const std::string text = json::encode(written);
    const auto read = test::readRecord<ValidationEvidence>(text);
    // Comparing the text written again, and not single members, also catches a key that is lost,
    // renamed or moved on the way.
    EXPECT_EQ(test::writeRecord(read), text);
    EXPECT_EQ(read.validatorVersion, "No validator ran / PDF/UA-2");
    EXPECT_EQ(read.generatedAt, Date(500));
    EXPECT_EQ(read.inspection->sha256, outputHash);
}

// Every key of the record and of its parts, in written order; INSPECTION stands for the
// inspection's own JSON.
const std::string fullEvidence =
    R"({"schemaVersion":2,"sourceSHA256":"s","outputSHA256":"o","generatedAt":100.5,)"
    R"("validatorVersion":"Pelorin PDF Validator 0.1.0 / PDF/UA-1","inspection":INSPECTION,)"
    R"("machine":{"status":"fail","profile":"PDF/UA-1","failed_rules":[{"contexts":["c"],)"
    R"("specification":"ISO 14289-1:2014","clause":"7.1","test":"3","description":"d"}],)"
    R"("human_review":"h","reader_testing":"r"},"executionStatus":"complete",)"
    R"("executionMessage":"m","rawXML":"PHJlcG9ydC8+","humanReview":"recorded",)"
    R"("readerTesting":"required","conformanceEstablished":true,)"
    R"("reviews":[{"id":"0F1E2D3C-4B5A-4968-8776-655443322110","criterionID":"WCAG-1.1.1",)"
    R"("outputSHA256":"o","status":"pass","reviewer":"Ada","method":"NVDA",)"
    R"("notes":"All images described.","recordedAt":200}],)"
    R"("agentObservations":[{"id":"1F1E2D3C-4B5A-4968-8776-655443322110","date":300,)"
    R"("client":"Agent","criterionID":"PDF-TEXT","outputSHA256":"o","notes":"Text matches."}],)"
    R"("appearanceComparison":{"sourceSHA256":"s","outputSHA256":"o","status":"changed",)"
    R"("detail":"d","pages":[{"page":1,"changedPixels":4,"totalPixels":100,)"
    R"("geometryChanged":false}]},)"
    R"("sourceChecks":[{"id":"title","title":"Title","status":"fail","detail":"d"}],)"
    R"("contrast":{"outputSHA256":"o","status":"unavailable","detail":"r","measuredLines":0,)"
    R"("failingLines":0,"complexBackgroundLines":0,"hiddenLines":0,"pagesWithoutText":0,)"
    R"("truncated":false,"failing":[]},)"
    R"("signOffs":[{"id":"2F1E2D3C-4B5A-4968-8776-655443322110","outputSHA256":"o",)"
    R"("reviewer":"Ada","role":"Auditor","notes":"","statement":"s","recordedAt":400}],)"
    R"("pdfa":{"outputSHA256":"o","status":"unsupported","failedRules":0,"rules":[],)"
    R"("validator":"No validator ran"},)"
    R"("summary":{"issues":{"beforeFailing":1,"afterFailing":0,"machineFailedRules":1,)"
    R"("changes":[{"title":"Title","before":"fail","after":"pass"}]},"vpatScope":"v",)"
    R"("vpat":[{"criterion":"1.1.1","title":"t","level":"A","conformance":"Supports",)"
    R"("remarks":"r","reviewer":"Ada","recordedAt":200}],"signOffs":[],)"
    R"("conformanceClaim":"none","elapsedWork":{"activeSeconds":120,"baselineMinutes":5,)"
    R"("differenceMinutes":3,"statement":"s"}}})";

// Swaps the ten letters of the placeholder for the inspection's own JSON. The search respects
// case, so it passes over the lower-case key just before it. Using the real writer keeps the text
// in the form that a round trip reproduces.
std::string fullText() {
    std::string text = fullEvidence;
    const std::string inspection = test::writeRecord(PDFInspection::emptyState());
    text.replace(text.find("INSPECTION"), 10, inspection);
    return text;
}

TEST(ValidationEvidence, FullRecordRoundTrips) {
    const std::string text = fullText();
    const auto evidence = test::readRecord<ValidationEvidence>(text);
    // Text equality also fixes the order of the keys and the form of the numbers, such as 100.5
    // beside 200.
    EXPECT_EQ(test::writeRecord(evidence), text);
    // The raw XML is base64 in the JSON and plain bytes in memory.
    EXPECT_EQ(textView(evidence.rawXML->view()), "<report/>");
    // Creation starts this flag at false, but a stored true has to come back as true.
    EXPECT_TRUE(evidence.conformanceEstablished);
    ASSERT_TRUE(evidence.summary);
    // The stored figure agrees with its neighbours: 5 baseline minutes less 120 active seconds
    // leaves 3 minutes.
    EXPECT_EQ(evidence.summary->elapsedWork->differenceMinutes, 3);
}

// New records get version 2, but an older or a later number is neither refused nor raised to 2 on
// reading, so it still tells which version the record was stored with.
TEST(ValidationEvidence, KeepsAnyStoredSchemaVersion) {
    for (const std::int64_t version : {1, 7}) {
        json::Value document = json::parse(fullText());
        document["schemaVersion"] = version;
        EXPECT_EQ(test::readRecord<ValidationEvidence>(document.dump()).schemaVersion, version);
    }
}

TEST(ValidationEvidence, ReadsWithoutOptionalKeysButNotWithoutRequiredOnes) {
    json::Value withoutSignOffs = json::parse(fullText());
    withoutSignOffs.erase("signOffs");
    EXPECT_FALSE(test::readRecord<ValidationEvidence>(withoutSignOffs.dump()).signOffs);

    // Parses a new copy on each call, so one case's missing key cannot leak into the next.
    const auto without = [](const std::string& key) {
        json::Value document = json::parse(fullText());
        document.erase(key);
        return document.dump();
    };
    const auto nested = [](const std::string& path, const char* key) {
        json::Value document = json::parse(fullText());
        // The path is a JSON pointer to the object that loses the key, for example /reviews/0. The
        // error reports the same place in another notation, as reviews[0].notes.
        document[json::Value::json_pointer(path)].erase(key);
        return document.dump();
    };
    // Each entry gives a case name, the damaged document and the path the error must name. Key
    // style differs by part: failed_rules and page_count use underscores, while the keys of the
    // record itself are in camel case.
    const test::BrokenDocument broken[] = {
        {"no reviews", without("reviews"), "reviews"},
        {"no reader testing", without("readerTesting"), "readerTesting"},
        {"no inspection", without("inspection"), "inspection"},
        {"no conformance flag", without("conformanceEstablished"), "conformanceEstablished"},
        {"machine with camel-case rules", nested("/machine", "failed_rules"),
         "machine.failed_rules"},
        {"review without notes", nested("/reviews/0", "notes"), "reviews[0].notes"},
        {"sign-off without notes", nested("/signOffs/0", "notes"), "signOffs[0].notes"},
        {"observation without client", nested("/agentObservations/0", "client"),
         "agentObservations[0].client"},
        {"summary without claim", nested("/summary", "conformanceClaim"),
         "summary.conformanceClaim"},
        {"inspection without page count", nested("/inspection", "page_count"),
         "inspection.page_count"},
    };
    for (const auto& b : broken)
        test::expectFailsAtPath<ValidationEvidence>(b);
}

TEST(ValidationEvidence, CurrentSignOffsMatchTheOutputHashExactly) {
    ValidationEvidence evidence = fresh("1.7", std::nullopt);
    const auto signOff = [](std::string hash, std::string reviewer) {
        // Values are matched to members by position, so reordering the members of ReviewerSignOff
        // would break this.
        return ReviewerSignOff{Uuid::random(),
                               std::move(hash),
                               std::move(reviewer),
                               "Auditor",
                               "",
                               std::string(ReviewerSignOff::statementText),
                               Date(1)};
    };
    // A record with no sign-off list at all gives an empty result, so callers need not check for
    // the list first.
    EXPECT_TRUE(evidence.currentSignOffs().empty());
    std::string upperHash = outputHash;
    for (char& c : upperHash)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Two near misses come first, a different hash and the same hash in capitals; then two exact
    // matches, which must both be returned in stored order.
    evidence.signOffs = {signOff(std::string(64, 'f'), "Earlier"), signOff(upperHash, "Upper"),
                         signOff(outputHash, "First"), signOff(outputHash, "Second")};
    const auto current = evidence.currentSignOffs();
    ASSERT_EQ(current.size(), 2u);
    EXPECT_EQ(current[0].reviewer, "First");
    EXPECT_EQ(current[1].reviewer, "Second");
    // Asking for the current sign-offs only selects; those for other outputs stay in the record.
    EXPECT_EQ(evidence.signOffs->size(), 4u);
}

} // namespace
} // namespace pelorin
