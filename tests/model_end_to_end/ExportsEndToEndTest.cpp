// One document's way through the model as the application runs it, with the staged engine and
// validator programs, the encrypted project store and a thread pool: a fixture PDF is opened, its
// language set, validated, reviewed, and exported as the checked PDF with both reports.

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "tests/model_document/StagedApplication.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

using Application = StagedApplication;

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Confirms the waiting save panel with `destination` and waits for the export's notice.
void exportTo(Application& app, const fs::path& destination, const std::string& notice) {
    ASSERT_TRUE(app.panels.chosen);
    app.model.setNotice(std::nullopt);
    std::exchange(app.panels.chosen,
                  {})(QUrl::fromLocalFile(QString::fromStdString(destination.string())));
    ASSERT_TRUE(waitFor([&] { return app.model.notice() || app.model.error(); }, twoMinutes));
    ASSERT_EQ(app.model.error(), std::nullopt) << *app.model.error();
    EXPECT_EQ(app.model.notice(), notice);
}

TEST(ExportsEndToEnd, OpensValidatesReviewsAndExportsAFixture) {
    const TemporaryFolder folder;
    const Bytes pdf = PdfFixture::tagged();
    folder.write("Garden report.pdf", std::string(pdf.begin(), pdf.end()));
    Application app(folder);
    DocumentModel& model = app.model;

    ASSERT_NO_FATAL_FAILURE(app.open(folder / "Garden report.pdf"));

    app.setLanguage("en-GB");

    ASSERT_NO_FATAL_FAILURE(app.validate());
    const LocalProject& validated = *model.project();
    const ValidationEvidence& evidence = *validated.evidence;
    EXPECT_EQ(evidence.outputSHA256, sha256(validated.candidate->view()));
    EXPECT_NE(evidence.outputSHA256, validated.inspection->sha256) << "the draft was written";

    model.recordReview("AT-PRIMARY", "pass", "Ada", "Screen reader", "Read every page aloud.");
    ASSERT_TRUE(waitFor([&] { return model.saved(); }, twoMinutes));
    ASSERT_EQ(model.project()->evidence->reviews.size(), 1u);
    const std::string output = sha256(model.project()->candidate->view());

    model.exportPDF(false);
    ASSERT_NO_FATAL_FAILURE(
        exportTo(app, folder / "Garden report-repaired.pdf",
                 "Repaired PDF exported. Save its report from File → Export report."));
    const std::string exported = contents(folder / "Garden report-repaired.pdf");
    EXPECT_EQ(sha256(byteView(exported)), output);
    CancellationFlag flag;
    EXPECT_EQ(app.engine.inspect(byteView(exported), flag).language, "en-GB");

    model.exportReport(true);
    ASSERT_NO_FATAL_FAILURE(
        exportTo(app, folder / "report.json", "Accessibility report saved locally."));
    const json::Value report = json::parse(contents(folder / "report.json"));
    EXPECT_EQ(report.at("outputSHA256"), output);
    EXPECT_EQ(report.at("reviews").size(), 1u);

    model.exportReport(false);
    ASSERT_NO_FATAL_FAILURE(
        exportTo(app, folder / "report.html", "Accessibility report saved locally."));
    EXPECT_NE(contents(folder / "report.html").find(output), std::string::npos);
    EXPECT_EQ(contents(folder / "Garden report.pdf"), std::string(pdf.begin(), pdf.end()))
        << "the original is untouched";
}

} // namespace
} // namespace pelorin::test
