// The open document's advisory run: engine facts, then the scan, published only while it is the
// newest run of the inspection still open; and the findings cached under their inputs.

#include "core/base/LocalError.h"
#include "core/checks/Advisories.h"
#include "core/checks/PlainLanguage.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// What the fake scan was given.
struct ScanCall {
    std::optional<AdvisoryFacts> facts;
    std::optional<std::string> reason;
};

class AdvisoryRefresh : public ModelFixture {
protected:
    std::vector<ScanCall> scans;
    std::optional<std::string> scanFailure;

    void SetUp() override {
        // Each scan reports one vague link named after the number of the scan.
        model.advisoryScan = [this](const SharedBytes&, const PDFInspection& inspection,
                                    const PDFEdits&, const std::optional<AdvisoryFacts>& facts,
                                    const std::optional<std::string>& reason,
                                    const std::function<bool()>&) {
            scans.push_back({facts, reason});
            if (scanFailure)
                throw LocalError(*scanFailure);
            AdvisoryReport report(inspection.sha256, facts);
            report.links.push_back({"l1", 1, "scan " + std::to_string(scans.size()), "", {}});
            return report;
        };
        project = currentProject();
        openStored(project);
    }

    std::string publishedLink() const {
        return model.advisoryReport() ? model.advisoryReport()->links.at(0).text : "none";
    }
    AdvisoryFinding finding(std::string_view id) const {
        for (const AdvisoryFinding& each : model.advisoryFindings())
            if (each.id == id)
                return each;
        ADD_FAILURE() << "no finding " << id;
        return {};
    }

    LocalProject project;
};

TEST_F(AdvisoryRefresh, ARunShowsItsStatusThenPublishesTheReportWithTheEngineFacts) {
    engine.facts.reason = "";
    engine.facts.colorPhrases.push_back({2, "in red", "Totals in red are overdue."});
    QFuture<void> run = model.refreshAdvisories();
    EXPECT_EQ(model.advisoryStatus(), std::string("Running on this computer."));
    EXPECT_FALSE(model.advisoryReport());
    EXPECT_EQ(finding(Advisories::links).detail, "Running on this computer.");

    settle();
    EXPECT_TRUE(run.isFinished());
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].facts, engine.facts);
    EXPECT_EQ(scans[0].reason, std::nullopt);
    EXPECT_EQ(publishedLink(), "scan 1");
    EXPECT_EQ(model.advisoryStatus(), std::nullopt);
    EXPECT_EQ(finding(Advisories::links).state, AdvisoryFinding::State::toCheck(1));
}

TEST_F(AdvisoryRefresh, OnlyTheNewestOfTwoQuickRunsPublishes) {
    // The first run is stopped before its engine job (the job sees its flag cancelled) ...
    model.refreshAdvisories();
    const std::shared_ptr<CancellationFlag> first = model.advisoryCancellation;
    model.refreshAdvisories();
    EXPECT_TRUE(first->isCancelled());
    EXPECT_FALSE(model.advisoryCancellation->isCancelled());
    settle();
    EXPECT_EQ(scans.size(), 1u);
    EXPECT_EQ(publishedLink(), "scan 1");

    // ... or after its scan has started, by a scan that finishes anyway: still dropped.
    model.refreshAdvisories();
    step(); // the facts; the scan now waits
    model.refreshAdvisories();
    settle();
    ASSERT_EQ(scans.size(), 3u);
    EXPECT_EQ(publishedLink(), "scan 3");
    EXPECT_EQ(model.advisoryStatus(), std::nullopt);
}

TEST_F(AdvisoryRefresh, ARunIsDroppedWhenItsWaiterGivesUpOrAnotherDocumentOpens) {
    QFuture<void> abandoned = model.refreshAdvisories();
    abandoned.cancel();
    settle();
    EXPECT_FALSE(model.advisoryReport());

    LocalProject other = currentProject({}, "other.pdf");
    PDFInspection inspection = *other.inspection;
    inspection.sha256 = std::string(64, 'b');
    other.inspection = inspection;
    store.stored[other.id] = other;
    // The other document is shown before the run's scan ends.
    model.openProject(other.id);
    model.refreshAdvisories();
    settle();
    ASSERT_EQ(model.project()->inspection->sha256, inspection.sha256);
    EXPECT_EQ(scans.size(), 2u);
    EXPECT_FALSE(model.advisoryReport());
    // A dropped report leaves the status as the run set it.
    EXPECT_EQ(model.advisoryStatus(), std::string("Running on this computer."));
}

TEST_F(AdvisoryRefresh, AnEngineFailureStillScansAndAScanFailureShowsTheStatusSentence) {
    engine.failure = "The engine stopped.";
    model.refreshAdvisories();
    settle();
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].facts, std::nullopt);
    EXPECT_EQ(scans[0].reason,
              std::string("The page layout facts could not be read on this computer."));
    EXPECT_TRUE(model.advisoryReport());

    scanFailure = "This PDF could not be read for advisory checks.";
    model.refreshAdvisories();
    settle();
    EXPECT_FALSE(model.advisoryReport());
    const std::string failed =
        "These checks could not finish on this computer. Review this area by hand.";
    EXPECT_EQ(model.advisoryStatus(), failed);
    EXPECT_EQ(finding(Advisories::hidden).detail, failed);
    EXPECT_FALSE(model.error());
}

TEST_F(AdvisoryRefresh, AStaleRunsFailureDoesNotOverwriteTheNewerRunsStatus) {
    scanFailure = "The scan broke.";
    model.refreshAdvisories();
    step(); // the facts; the failing scan waits
    model.refreshAdvisories();
    step(); // the stale scan fails
    EXPECT_EQ(model.advisoryStatus(), std::string("Running on this computer."));
}

TEST_F(AdvisoryRefresh, WithoutAProjectEverythingIsEmpty) {
    DocumentModel closed{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                          executor, diagnostics, FileSystem::real(), recognition}};
    closed.setAdvisoryStatus("left over");
    QFuture<void> run = closed.refreshAdvisories();
    EXPECT_TRUE(run.isFinished());
    EXPECT_EQ(closed.advisoryStatus(), std::nullopt);
    EXPECT_FALSE(closed.advisoryReport());
    EXPECT_TRUE(closed.advisoryFindings().empty());
    EXPECT_EQ(executor.pending(), 0u);
}

class AdvisoryFindingsCache : public AdvisoryRefresh {
protected:
    // Marks the cached findings, so that a read that does not compute returns the mark.
    void mark() {
        model.advisoryFindings();
        ASSERT_TRUE(model.advisoryCache);
        model.advisoryCache->second = {AdvisoryFinding{"mark", "", "", {}}};
    }
    bool computedAgain() const { return model.advisoryFindings().size() == 6; }
};

TEST_F(AdvisoryFindingsCache, ComputesOnceAndAgainAfterEachInputChanges) {
    mark();
    EXPECT_FALSE(computedAgain());

    // The setting changed elsewhere (the Settings window) clears the cache and says so.
    mark();
    QSignalSpy settingChanged(&model, &DocumentModel::advisorySettingChanged);
    preferences.setValue(
        QString::fromUtf8(PlainLanguage::settingKey.data(),
                          static_cast<qsizetype>(PlainLanguage::settingKey.size())),
        true);
    EXPECT_FALSE(model.advisoryCache);
    EXPECT_EQ(settingChanged.count(), 1);
    EXPECT_TRUE(computedAgain());
    EXPECT_EQ(finding(Advisories::plain).state.outcome != AdvisoryFinding::Outcome::off, true);

    mark();
    LocalProject edited = *model.project();
    edited.revision += 1;
    model.update(edited);
    EXPECT_TRUE(computedAgain());

    // Setting a key aside that is already aside keeps the key; its writer clears the cache.
    model.setAdvisoryAside("advisory-links|1|a");
    mark();
    model.setAdvisoryAside("advisory-links|1|a");
    EXPECT_TRUE(computedAgain());
}

TEST_F(AdvisoryFindingsCache, AReportOfAnotherInspectionIsNeverUsed) {
    AdvisoryReport foreign(std::string(64, 'f'), std::nullopt);
    foreign.links.push_back({"l1", 1, "click here", "", {}});
    model.setAdvisoryReport(foreign);
    const AdvisoryFinding links = finding(Advisories::links);
    EXPECT_EQ(links.state.outcome, AdvisoryFinding::Outcome::unavailable);

    AdvisoryReport own(model.project()->inspection->sha256, std::nullopt);
    own.links.push_back({"l1", 1, "click   here", "", {}});
    model.setAdvisoryReport(own);
    EXPECT_EQ(finding(Advisories::links).state, AdvisoryFinding::State::toCheck(1));
    // Set aside by its key, white space collapsed.
    model.setAdvisoryAside(Advisories::setAsideKey(Advisories::links, 1, "click here"));
    EXPECT_EQ(finding(Advisories::links).state.outcome, AdvisoryFinding::Outcome::nothingFlagged);
}

} // namespace
} // namespace pelorin::test
