#pragma once

// Doubles of every service the document model uses, all deterministic: work waits in a queue
// until the test runs it, and each fake records what it was asked.

#include "Pelorin/model/document/EngineService.h"
#include "Pelorin/model/document/RecognitionService.h"
#include "Pelorin/model/document/StoreService.h"
#include "Pelorin/model/settings/PreferencesBackend.h"
#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/shell/FilePanels.h"
#include "Pelorin/model/shell/PeriodicTimer.h"
#include "Pelorin/model/shell/SystemLog.h"
#include "Pelorin/model/shell/UserActivity.h"
#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pelorin::test {

// Detached work waits here until the test runs it, on the test's own thread.
class ManualExecutor final : public Executor {
public:
    void post(std::function<void()> work) override { queue_.push_back(std::move(work)); }

    std::size_t pending() const { return queue_.size(); }
    // Runs the oldest waiting work; false when nothing waits.
    bool runNext() { return run(false); }
    // Runs the newest waiting work, as a thread pool may; false when nothing waits.
    bool runLast() { return run(true); }

private:
    bool run(bool newest) {
        if (queue_.empty())
            return false;
        auto work = std::move(newest ? queue_.back() : queue_.front());
        if (newest)
            queue_.pop_back();
        else
            queue_.pop_front();
        work();
        return true;
    }

    std::deque<std::function<void()>> queue_;
};

// Runs detached work at once, on the caller's thread.
class InlineExecutor final : public Executor {
public:
    void post(std::function<void()> work) override { work(); }
};

// Inspects by handing back the inspection it was given, after `during` (where a test cancels).
class FakeEngine final : public EngineService {
public:
    PDFInspection inspection;
    std::function<void()> during;
    std::optional<std::string> failure;
    mutable int calls = 0;

    // What a validation pass returns; set by the tests that validate.
    std::optional<std::pair<SharedBytes, ValidationEvidence>> prepared;
    // What either copy returns, and the plan the last page copy was given.
    std::optional<std::pair<SharedBytes, PDFInspection>> copied;
    mutable std::optional<PagePlan> copiedPlan;

    PDFInspection inspect(ByteView, CancellationFlag& cancellation) const override {
        run(cancellation);
        return inspection;
    }
    std::pair<SharedBytes, ValidationEvidence>
    prepare(const LocalProject&, CancellationFlag& cancellation) const override {
        run(cancellation);
        return prepared.value();
    }
    std::pair<SharedBytes, PDFInspection>
    searchableCopy(const LocalProject&, CancellationFlag& cancellation) const override {
        run(cancellation);
        return copied.value();
    }
    std::pair<SharedBytes, PDFInspection> pageCopy(const LocalProject&, const PagePlan& plan,
                                                   CancellationFlag& cancellation) const override {
        copiedPlan = plan;
        run(cancellation);
        return copied.value();
    }
    // The facts the advisory checks receive, or `failure`.
    AdvisoryFacts facts;
    AdvisoryFacts advisoryFacts(ByteView, std::int64_t,
                                CancellationFlag& cancellation) const override {
        run(cancellation);
        return facts;
    }
    // The layout tagger's proposal, or `failure`.
    TaggingProposal tagging;
    TaggingProposal proposeTags(ByteView, CancellationFlag& cancellation) const override {
        run(cancellation);
        return tagging;
    }
    // The image regions the image review receives, or `failure`.
    ReviewRegions regions;
    ReviewRegions reviewRegions(ByteView, CancellationFlag& cancellation) const override {
        run(cancellation);
        return regions;
    }

private:
    void run(CancellationFlag& cancellation) const {
        ++calls;
        if (during)
            during();
        cancellation.check();
        if (failure)
            throw LocalError(*failure);
    }
};

// Reads the pages it was given, reporting each and checking the flag before each, as the real
// recognition does; `during` runs while a page is read (where a test cancels). It does not check
// the flag after the last page, so the model's own check is seen.
class FakeRecognition final : public RecognitionService {
public:
    std::vector<TranscriptPage> pages;
    std::function<void(int page)> during;
    std::optional<std::string> failure;
    mutable int calls = 0;
    mutable bool forcedOCR = false;

    LocalTranscript recognize(ByteView pdf, bool forceOCR, CancellationFlag& cancellation,
                              const std::function<void(int, int)>& progress) const override {
        ++calls;
        forcedOCR = forceOCR;
        const int count = static_cast<int>(pages.size());
        for (int page = 1; page <= count; ++page) {
            cancellation.check();
            progress(page, count);
            if (during)
                during(page);
        }
        if (failure)
            throw LocalError(*failure);
        return LocalTranscript::make(sha256(pdf), pages);
    }
};

// Projects kept in memory. `failures` fail the next saves in turn, with their sentences.
class FakeStore final : public StoreService {
public:
    std::vector<LocalProject> saves;
    std::deque<std::string> failures;
    std::map<Uuid, LocalProject> stored;
    std::optional<std::string> openFailure;
    std::optional<LocalProject> latest;

    void save(const LocalProject& project) override {
        if (!failures.empty()) {
            const std::string sentence = failures.front();
            failures.pop_front();
            throw LocalError(sentence);
        }
        saves.push_back(project);
    }
    LocalProject open(const Uuid& id) override {
        if (openFailure)
            throw LocalError(*openFailure);
        const auto found = stored.find(id);
        if (found == stored.end())
            throw LocalError("That project is not in the library.");
        return found->second;
    }
    std::optional<LocalProject> recoverLatest() override {
        if (openFailure)
            throw LocalError(*openFailure);
        return latest;
    }
};

// Keeps the panel's answer until the test gives it.
class FakePanels final : public FilePanels {
public:
    QString message;
    Chosen chosen;

    void chooseOpenPdf(const QString& shown, Chosen answer) override {
        message = shown;
        chosen = std::move(answer);
    }

    int backupPanels = 0;
    void chooseOpenBackup(Chosen answer) override {
        ++backupPanels;
        chosen = std::move(answer);
    }

    ChosenFiles chosenFiles;
    void chooseOpenPdfs(ChosenFiles answer) override { chosenFiles = std::move(answer); }

    // The confirming button of the last folder panel; `message` holds its message, or the last
    // JSON panel's title.
    QString prompt;
    void chooseOpenJson(const QString& title, Chosen answer) override {
        message = title;
        chosen = std::move(answer);
    }
    void chooseFolder(const QString& shown, const QString& button, Chosen answer) override {
        message = shown;
        prompt = button;
        chosen = std::move(answer);
    }

    // The save panel last shown.
    std::optional<SavePanel> savePanel;
    void chooseSaveFile(const SavePanel& shown, Chosen answer) override {
        savePanel = shown;
        chosen = std::move(answer);
    }
};

class MemoryPreferencesBackend final : public PreferencesBackend {
public:
    std::map<QString, QVariant> values;

    std::optional<QVariant> value(const QString& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    void setValue(const QString& key, const QVariant& value) override { values[key] = value; }
    void remove(const QString& key) override { values.erase(key); }
};

// Fired by the test, cycle by cycle.
class ManualTimer final : public PeriodicTimer {
public:
    std::optional<std::chrono::milliseconds> interval;
    std::function<void()> cycle;

    void start(std::chrono::milliseconds every, std::function<void()> run) override {
        interval = every;
        cycle = std::move(run);
    }
    void stop() override { cycle = nullptr; }
    void fire() const {
        if (cycle)
            cycle();
    }
};

struct FakeActivity final : UserActivity {
    double idle = 0;
    bool active = true;
    double idleSeconds() const override { return idle; }
    bool applicationActive() const override { return active; }
};

class RecordingSystemLog final : public SystemLog {
public:
    std::vector<std::string> lines;
    void write(const std::string& line) override { lines.push_back(line); }
};

} // namespace pelorin::test
