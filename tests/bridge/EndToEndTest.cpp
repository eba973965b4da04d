// The bridge with the real staged engine and validator programs on a real PDF.

#include "core/bridge/LocalEngine.h"

#include "core/base/Hashing.h"
#include "core/evidence/ValidatorIdentity.h"
#include "core/model/LocalProject.h"

#include "ScriptedResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

Bytes corpusFile(const std::string& name) {
    std::ifstream file(std::filesystem::path(PELORIN_CORPUS_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(EndToEndTest, InspectsAndValidatesARealDocumentWithoutEdits) {
    const test::ScriptedResources temporary;
    LocalEngine::Services services;
    services.compareAppearance = [](ByteView source, ByteView output,
                                    const std::function<void()>&) {
        return AppearanceComparison{sha256(source), sha256(output), "identical", "", {}};
    };
    services.measureContrast = [](ByteView, const std::function<bool()>&) {
        return ContrastReport{};
    };
    const LocalEngine engine(std::filesystem::path(PELORIN_STAGE_DIR) / "lib/pelorin/resources",
                             temporary.jobs(), services);
    const Bytes pdf = corpusFile("pdfua1/7.1-t03-pass-a.pdf");
    ASSERT_FALSE(pdf.empty());

    CancellationFlag flag;
    PDFInspection inspection = engine.inspect(pdf, flag);
    EXPECT_EQ(inspection.sha256, sha256(pdf));
    EXPECT_GT(inspection.pageCount, 0);

    const LocalProject project = LocalProject::make("document.pdf", SharedBytes(pdf), inspection);
    const auto [candidate, evidence] = engine.prepare(project, flag);
    EXPECT_EQ(candidate.view().size(), pdf.size());
    EXPECT_EQ(evidence.outputSHA256, sha256(pdf));
    EXPECT_EQ(evidence.executionStatus, "complete") << evidence.executionMessage.value_or("");
    ASSERT_TRUE(evidence.machine);
    EXPECT_TRUE(evidence.rawXML);
    EXPECT_EQ(evidence.validatorName(), ValidatorIdentity::nameAndVersion);
    EXPECT_TRUE(temporary.jobFolders().empty());
}

} // namespace
} // namespace pelorin
