/*
 * Times one batch over a folder of PDFs and prints a JSON report that sets the whole run against
 * the sum of its steps. The rule and the file list are read before the clock starts, so only the
 * runner's own work is in the total. Step times come from two lists: the timed engine logs the
 * calls made through it, while wrappers put around the contrast measurement and the recognition
 * service log theirs here. Finished items come back through the runner's callback into the file
 * list, which supplies the outcomes once the run has ended.
 */
#include "BenchVerbs.h"
#include "TimedEngine.h"

#include "Pelorin/model/batch/BatchRunner.h"
#include "Pelorin/model/batch/LocalBatchServices.h"
#include "Pelorin/model/document/LocalEngineService.h"
#include "Pelorin/model/document/LocalRecognitionService.h"
#include "Pelorin/model/document/LocalStoreService.h"
#include "Pelorin/model/shell/BoundedFile.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "core/pdf/PageLayerServices.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>

namespace pelorin::bench {

namespace {

using BatchBenchClock = std::chrono::steady_clock;

// A rule file is small; anything larger is refused before it is parsed.
constexpr std::uint64_t ruleFileLimit = 262'144;

double batchSecondsSince(BatchBenchClock::time_point start) {
    return std::chrono::duration<double>(BatchBenchClock::now() - start).count();
}

LocalRepairRule readRule(const std::filesystem::path& path) {
    // The limit of 262,144 bytes is 256 × 1024, the 256 KB named in the message, so the two change
    // together.
    const Bytes text = readBoundedFile(FileSystem::real(), path, ruleFileLimit,
                                       "Choose a rule file of at most 256 KB.");
    return json::decode<LocalRepairRule>(json::parse(textView(text)));
}

// The regular PDFs directly inside the folder, by name.
std::vector<BatchItem> queuedPDFs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char can hold for non-ASCII bytes. A file ending in ".PDF" is matched as ".pdf".
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The type check drops a folder that happens to be named like "scans.pdf"; it follows
        // symbolic links, so a link to a regular file counts.
        if (entry.is_regular_file() && extension == ".pdf")
            paths.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting gives every run over the same folder the
    // same queue.
    std::sort(paths.begin(), paths.end());
    std::vector<BatchItem> items(paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index)
        items[index].url = paths[index];
    return items;
}

} // namespace

// Returns 2 when the argument count is wrong and 0 once the report is printed, even if some files
// were not saved: the report's outcomes tell that. Failures thrown during setup are left to the
// caller.
int runBatchBench(const BenchContext& context) {
    const auto& arguments = context.arguments;
    if (arguments.size() != 2)
        return 2;
    const LocalRepairRule rule = readRule(arguments[1]);
    std::vector<BatchItem> files = queuedPDFs(arguments[0]);

    // Jobs and projects live in a private temporary folder, removed with it; the projects are
    // sealed under a key that is thrown away with the run.
    const QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("The benchmark's work folder could not be created.");
    // The timed engine keeps only a reference to the service, so the service is declared first and
    // outlives it. The work folder is declared before all of them and is therefore removed last.
    const LocalEngine engine(context.resources, work.filePath("jobs").toStdString(),
                             PageLayerServices::engineServices());
    const LocalEngineService service(engine);
    const TimedEngine timed(service);
    const LocalRecognitionService recognition;
    // The key is drawn once, when the lambda is created, and each call returns that same key.
    // Drawing it inside the body would give every call a different key, and projects sealed under
    // one could not be opened with the next.
    ProjectStore projects(work.filePath("projects").toStdString(),
                          [key = SymmetricKey::random()] { return key; });
    LocalStoreService store(projects);

    // The steps the runner makes outside the engine bridge are timed here.
    std::vector<EngineStep> steps;
    const auto timedStep = [&steps](const char* operation, auto call) {
        const auto start = BatchBenchClock::now();
        // Recording in a destructor covers both ways out of the call: the time is logged after the
        // result is made, and also when an exception unwinds through here.
        struct Record {
            std::vector<EngineStep>& steps;
            const char* operation;
            BatchBenchClock::time_point start;
            ~Record() { steps.push_back({operation, batchSecondsSince(start)}); }
        } record{steps, operation, start};
        return call();
    };
    // The timed engine times the tag proposals too.
    BatchServices services =
        localBatchServices(timed, recognition, store, FileSystem::real(), SystemClock::shared());
    // The untimed function is copied out before the member is replaced; a wrapper that called
    // services.measureContrast itself would recurse without end.
    auto measure = services.measureContrast;
    services.measureContrast = [&, measure](const SharedBytes& pdf,
                                            const std::function<bool()>& isCancelled) {
        return timedStep("contrast", [&] { return measure(pdf, isCancelled); });
    };
    // Recognition is an interface rather than a function, so it needs a subclass to be timed. A
    // local class cannot have member templates, which is why the timer is passed in as a
    // std::function with a fixed transcript type.
    struct TimedRecognition final : RecognitionService {
        const RecognitionService& real;
        const std::function<LocalTranscript(std::function<LocalTranscript()>)> time;
        TimedRecognition(const RecognitionService& service,
                         std::function<LocalTranscript(std::function<LocalTranscript()>)> timer)
            : real(service), time(std::move(timer)) {}
        LocalTranscript recognize(ByteView pdf, bool forceOCR, CancellationFlag& cancellation,
                                  const std::function<void(int, int)>& progress) const override {
            return time([&] { return real.recognize(pdf, forceOCR, cancellation, progress); });
        }
    } timedRecognition{recognition, [&](std::function<LocalTranscript()> call) {
                           return timedStep("recognize", call);
                       }};
    // Copies each listed service and swaps in the timed recognition. A field added to
    // BatchServices has to be listed here too, or it would not carry over the value from services.
    const BatchServices measured{.engine = services.engine,
                                 .proposeTags = services.proposeTags,
                                 .measureContrast = services.measureContrast,
                                 .recognition = timedRecognition,
                                 .isScan = services.isScan,
                                 .store = services.store,
                                 .files = services.files,
                                 .clock = services.clock};

    const BatchRunner runner(measured);
    CancellationFlag cancellation;
    const auto start = BatchBenchClock::now();
    // Item writes replace the whole entry at their index, so the last write for a file is the one
    // reported; other kinds of write are ignored. The index is checked by at(), which throws if it
    // lies outside the list.
    runner.run(files, rule, cancellation, [&](BatchRunWrite write) {
        if (write.kind == BatchRunWrite::Kind::item)
            files.at(write.index) = std::move(write.item);
    });
    const double total = batchSecondsSince(start);

    // The ordered type keeps the keys in the order they are added, so the report reads from the
    // verb down to the ratio.
    nlohmann::ordered_json report;
    report["verb"] = "batch";
    nlohmann::json outcomes = nlohmann::json::array();
    for (const BatchItem& item : files)
        outcomes.push_back({{"file", item.url.filename().string()},
                            {"saved", item.projectID.has_value()},
                            {"status", item.status}});
    report["files"] = outcomes;
    nlohmann::json timings = nlohmann::json::array();
    double stepSum = 0;
    // Engine steps come first, then contrast and recognition, so the list is grouped by source and
    // not in the order the steps ran.
    for (const auto& all : {timed.steps(), steps}) {
        for (const EngineStep& step : all) {
            timings.push_back({{"operation", step.operation}, {"seconds", step.seconds}});
            stepSum += step.seconds;
        }
    }
    report["steps"] = timings;
    report["step_sum_seconds"] = stepSum;
    report["total_seconds"] = total;
    // A total of 12 s over steps of 10 s gives 1.2, meaning a fifth on top of the timed work. With
    // no step recorded, as for a folder without PDFs, the ratio is 0 instead of a division by
    // zero.
    report["ratio_to_step_sum"] = stepSum > 0 ? total / stepSum : 0.0;
    std::cout << report.dump(2) << "\n";
    return 0;
}

} // namespace pelorin::bench
