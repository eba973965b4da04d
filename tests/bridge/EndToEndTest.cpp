// The bridge with the real staged engine and validator programs on a real PDF.

#include "core/bridge/LocalEngine.h"

#include "core/base/Hashing.h"
#include "core/evidence/ValidatorIdentity.h"
#include "core/pdf/PageLayerServices.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectRepository.h"

#include "tests/bridge/ScriptedResources.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

Bytes corpusFile(const std::string& name) {
    std::ifstream file(test::corpusFolder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The bridge over the staged programs, with the page layer's appearance comparison and
// contrast measurement.
LocalEngine stagedEngine(const test::ScriptedResources& temporary) {
    return LocalEngine(test::stageFolder() / "lib/pelorin/resources", temporary.jobs(),
                       PageLayerServices::engineServices());
}

TEST(EndToEndTest, InspectsAndValidatesARealDocumentWithoutEdits) {
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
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
    ASSERT_TRUE(evidence.appearanceComparison);
    EXPECT_EQ(evidence.appearanceComparison->status, "identical");
    EXPECT_EQ(evidence.appearanceComparison->pages.size(),
              static_cast<std::size_t>(inspection.pageCount));
    ASSERT_TRUE(evidence.contrast);
    EXPECT_EQ(evidence.contrast->status, "measured") << evidence.contrast->detail;
    EXPECT_TRUE(temporary.jobFolders().empty());
}

// The application's path for a densely tagged document: the engine's reply through the bridge,
// decoded, kept in a project that is saved and opened again, with nothing lost on the way.
TEST(EndToEndTest, OpensADenselyTaggedDocumentIntoAProjectThatKeepsItsInspection) {
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
    const int pages = 2;
    const SharedBytes pdf(test::PdfFixture::densePages(pages));

    CancellationFlag flag;
    PDFInspection inspection = engine.inspect(pdf.view(), flag);
    ASSERT_TRUE(inspection.nodeMarks && inspection.colors);
    std::size_t marks = 0;
    for (const auto& [node, list] : *inspection.nodeMarks) {
        marks += list.size();
    }
    EXPECT_EQ(marks, std::size_t{pages * test::PdfFixture::denseMarksPerPage});
    EXPECT_EQ(inspection.colors->size(),
              std::size_t{pages * test::PdfFixture::denseColoursPerPage});

    const LocalProject project = LocalProject::make("dense.pdf", pdf, std::move(inspection));
    const SymmetricKey key = SymmetricKey::random();
    const ProjectRepository repository(temporary.root() / "projects", [&] { return key; });
    repository.save(project);
    const LocalProject reopened = repository.open(project.id);
    EXPECT_EQ(json::encode(reopened.inspection->toJson()),
              json::encode(project.inspection->toJson()));
}

bool fails(const MachineValidation& machine, const std::string& clause, const std::string& test) {
    return std::ranges::any_of(machine.failedRules, [&](const ValidationRule& rule) {
        return rule.clause == clause && rule.test == test;
    });
}

TEST(EndToEndTest, RepairsADraftAndValidatesTheCandidate) {
    const test::ScriptedResources temporary;
    const LocalEngine engine = stagedEngine(temporary);
    const Bytes pdf = corpusFile("pdfua1/7.1-t10-fail-a.pdf");
    ASSERT_FALSE(pdf.empty());
    CancellationFlag flag;
    LocalProject project =
        LocalProject::make("document.pdf", SharedBytes(pdf), engine.inspect(pdf, flag));
    project.edits = PDFEdits::make("Conformance test", "en", {});

    const auto [candidate, evidence] = engine.prepare(project, flag);
    EXPECT_NE(candidate.view().size(), 0U);
    EXPECT_EQ(evidence.outputSHA256, sha256(candidate.view()));
    EXPECT_EQ(evidence.sourceSHA256, sha256(pdf));
    EXPECT_EQ(evidence.inspection->title, "Conformance test");
    EXPECT_EQ(evidence.executionStatus, "complete") << evidence.executionMessage.value_or("");
    ASSERT_TRUE(evidence.machine);
    EXPECT_FALSE(fails(*evidence.machine, "7.1", "10"));
    EXPECT_TRUE(temporary.jobFolders().empty());
}

} // namespace
} // namespace pelorin
