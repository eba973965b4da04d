/*
 * Runs the accessibility advisory scan for the open document and turns its report into the
 * findings shown. A refresh cancels the run before it, gathers engine facts on a background
 * executor, scans with them on an executor, and publishes from a continuation only if the run is
 * still current. Findings are then computed on demand from the stored report, the status, the
 * edits and the plain-language preference, and kept in a one-entry cache. Run number, cancellation
 * flag, report, status and cache are shared model state, so code that changes an input to the
 * findings has to keep the cache in step.
 */
#include "Pelorin/model/document/DocumentModel.h"

#include "core/base/CancellationError.h"
#include "core/checks/Advisories.h"
#include "core/checks/AdvisoryScanner.h"
#include "core/checks/Cld2LanguageRecognizer.h"
#include "core/checks/PlainLanguage.h"
#include "core/pdf/ContrastPageSource.h"

#include <QPromise>

#include <set>

namespace pelorin {

namespace {

// The engine's facts for one run, or the sentence saying why the run goes on without them.
struct FactsOutcome {
    std::optional<AdvisoryFacts> facts;
    std::optional<std::string> reason;
};

// Builds the key from pointer and length, so the setting's text need not end in a null character.
QString advisoryPreferenceKey() {
    return QString::fromUtf8(PlainLanguage::settingKey.data(),
                             static_cast<qsizetype>(PlainLanguage::settingKey.size()));
}

} // namespace

AdvisoryReport DocumentModel::scanOnThisComputer(const SharedBytes& pdf,
                                                 const PDFInspection& inspection,
                                                 const PDFEdits& edits,
                                                 const std::optional<AdvisoryFacts>& facts,
                                                 const std::optional<std::string>& factsReason,
                                                 const std::function<bool()>& isCancelled) {
    const Cld2LanguageRecognizer recognizer;
    // The scanner gets a factory rather than a page source; the lambda holds its own copy of the
    // bytes, so each call can build a fresh source.
    return AdvisoryScanner::scan([pdf] { return std::make_unique<ContrastPageSource>(pdf); },
                                 inspection, edits, facts, factsReason, recognizer, isCancelled);
}

QFuture<void> DocumentModel::refreshAdvisories() {
    // Numbering comes first so that older runs go stale at once: if run 4 is working when this
    // makes 5, its check compares 4 with 5 and its report is dropped.
    const std::uint64_t run = ++advisoryRun_;
    if (advisoryCancellation)
        advisoryCancellation->cancel();
    // Cleared before the project check, so closing a document also removes its old report.
    setAdvisoryReport(std::nullopt);
    advisoryCache.reset();
    if (!project_) {
        setAdvisoryStatus(std::nullopt);
        return QtFuture::makeReadyFuture();
    }
    // The workers use these copies and never read project_, which may change or close while they
    // run.
    const SharedBytes pdf = project_->original;
    const Shared<PDFInspection> inspection = project_->inspection;
    const PDFEdits edits = project_->edits;
    const std::string source = inspection->sha256;
    auto flag = std::make_shared<CancellationFlag>();
    advisoryCancellation = flag;
    setAdvisoryStatus(advisoryRunningStatus);

    auto outcome = std::make_shared<QPromise<void>>();
    outcome->start();
    // Whether this run may still publish: no newer run started, its waiter did not give up, and
    // the inspection it read is still the open one.
    const auto current = [this, run, outcome, source] {
        return run == advisoryRun_ && !outcome->isCanceled() && project_ &&
               project_->inspection->sha256 == source;
    };
    // Each path through the continuations must end here, or whoever waits on the returned future
    // would wait forever. Failures reach the status, not the future.
    const auto finished = [outcome] { outcome->finish(); };

    const EngineService& engine = services_.engine;
    // The engine is captured by reference, so it has to outlive this task.
    QFuture<FactsOutcome> facts =
        detached(services_.executor, [&engine, pdf, inspection, flag]() -> FactsOutcome {
            try {
                return {engine.advisoryFacts(pdf.view(), inspection->pageCount, *flag),
                        std::nullopt};
            } catch (const CancellationError&) {
                // Cancellation must stay an exception; turned into a reason, it would let the scan
                // go ahead without facts.
                throw;
            } catch (...) {
                return {std::nullopt, std::string(advisoryFactsUnavailable)};
            }
        });
    await(
        std::move(facts), this,
        [this, current, finished, flag, pdf, inspection, edits](const FactsOutcome& gathered) {
            // Stops a superseded run before it queues the costlier second stage.
            if (flag->isCancelled()) {
                finished();
                return;
            }
            Executor& scanner = advisoryExecutor ? *advisoryExecutor : services_.executor;
            QFuture<AdvisoryReport> scanned =
                detached(scanner, [scan = advisoryScan, gathered, flag, pdf, inspection, edits] {
                    return scan(pdf, *inspection, edits, gathered.facts, gathered.reason,
                                [flag] { return flag->isCancelled(); });
                });
            await(
                std::move(scanned), this,
                [this, current, finished](const AdvisoryReport& report) {
                    if (current()) {
                        setAdvisoryReport(report);
                        setAdvisoryStatus(std::nullopt);
                        advisoryCache.reset();
                    }
                    finished();
                },
                [this, current, finished](std::exception_ptr failure) {
                    bool cancelled = false;
                    try {
                        std::rethrow_exception(failure);
                    } catch (const CancellationError&) {
                        cancelled = true;
                    } catch (...) {
                    }
                    // A stale run's failure says nothing about the document open now.
                    if (!cancelled && current())
                        setAdvisoryStatus(advisoryFailedStatus);
                    advisoryCache.reset();
                    finished();
                });
        },
        [finished](std::exception_ptr) { finished(); });
    return outcome->future();
}

void DocumentModel::followAdvisorySetting() {
    connect(&services_.preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key != advisoryPreferenceKey())
            return;
        advisoryCache.reset();
        emit advisorySettingChanged();
    });
}

// A preference that was never stored counts as off.
bool DocumentModel::plainLanguageHints() const {
    const std::optional<QVariant> setting = services_.preferences.value(advisoryPreferenceKey());
    return setting && setting->toBool();
}

// Only stores the value; dropping the cache and telling listeners is left to the handler set up in
// followAdvisorySetting.
void DocumentModel::setPlainLanguageHints(bool on) {
    services_.preferences.setValue(advisoryPreferenceKey(), on);
}

std::vector<AdvisoryFinding> DocumentModel::advisoryFindings() const {
    if (!project_)
        return {};
    const bool plainLanguage = plainLanguageHints();
    const std::set<std::string> aside =
        project_->setAsideAdvisories ? std::set<std::string>(project_->setAsideAdvisories->begin(),
                                                             project_->setAsideAdvisories->end())
                                     : std::set<std::string>{};
    // Joins the inputs into one string, so switching hints on turns "false" into "true" and misses
    // the cached entry.
    const std::string key =
        revisionKey(*project_) + " " + (plainLanguage ? "true" : "false") + " " +
        (advisoryReport_ ? advisoryReport_->sourceSHA256 : std::string()) + " " +
        advisoryStatus_.value_or(std::string()) + " " + std::to_string(aside.size());
    if (advisoryCache && advisoryCache->first == key)
        return advisoryCache->second;
    // Stays empty when there is no report or its hash belongs to another source; findings are
    // still built from the inspection, edits and status.
    std::optional<AdvisoryReport> judged;
    if (advisoryReport_ && advisoryReport_->sourceSHA256 == project_->inspection->sha256)
        judged = advisoryReport_->leavingOut(aside);
    std::vector<AdvisoryFinding> findings =
        Advisories::findings(judged, *project_->inspection, project_->edits, readingOrder().tags,
                             plainLanguage, advisoryStatus_);
    advisoryCache = std::make_pair(key, findings);
    return findings;
}

} // namespace pelorin
