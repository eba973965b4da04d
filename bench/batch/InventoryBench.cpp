/*
 * Scans one folder with the inventory scanner over a timed engine and prints the walk time, the
 * inspection times and the total as JSON. The scanner reports through a callback, which notes when
 * the walk ended and keeps the latest entries and error. The engine's log is read only after the
 * scan returns. Wrong arguments give status 2, a scan error gives 1, and a printed report gives 0.
 */
#include "BenchVerbs.h"
#include "TimedEngine.h"

#include "Pelorin/model/batch/InventoryScanner.h"
#include "Pelorin/model/document/LocalEngineService.h"
#include "core/batch/PDFInventory.h"
#include "core/bridge/LocalEngine.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace pelorin::bench {

namespace {

using BenchClock = std::chrono::steady_clock;

double secondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

} // namespace

int runInventoryBench(const BenchContext& context) {
    const auto& arguments = context.arguments;
    if (arguments.empty() || arguments.size() > 2)
        return 2;
    int depth = PDFInventory::defaultDepth;
    if (arguments.size() == 2) {
        char* end = nullptr;
        const long parsed = std::strtol(arguments[1].c_str(), &end, 10);
        // Refuses text without digits, trailing characters ("3x" stops at the x) and values out of
        // range. A number too large for long comes back as its limit and fails the range check,
        // which also makes the cast to int below lossless.
        if (end == arguments[1].c_str() || *end != '\0' || parsed < 0 ||
            parsed > PDFInventory::maximumDepth)
            return 2;
        depth = static_cast<int>(parsed);
    }

    // The engine's job folders live in a private temporary folder, removed with it.
    const QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("The benchmark's work folder could not be created.");
    const LocalEngine engine(context.resources, work.filePath("jobs").toStdString(), {});
    const LocalEngineService service(engine);
    const TimedEngine timed(service);
    const InventoryScanner scanner(timed, FileSystem::real(), FolderLister::real());
    CancellationFlag cancellation;

    std::optional<double> walkSeconds;
    std::optional<std::string> error;
    std::vector<InventoryEntry> entries;
    const auto start = BenchClock::now();
    scanner.run(arguments[0], depth, cancellation, [&](InventoryScanWrite write) {
        // This write serves as the mark for the end of the walk; if none arrives, the report shows
        // 0.
        if (write.kind == InventoryScanWrite::Kind::truncated)
            walkSeconds = secondsSince(start);
        // Each write replaces the list, so the last one received is what gets counted.
        if (write.kind == InventoryScanWrite::Kind::entries)
            entries = std::move(write.entries);
        if (write.kind == InventoryScanWrite::Kind::error)
            error = write.text;
    });
    const double total = secondsSince(start);
    // An error ends the run without a report, which keeps standard output free of anything but
    // JSON.
    if (error) {
        std::cerr << *error << "\n";
        return 1;
    }

    nlohmann::ordered_json report;
    report["verb"] = "inventory";
    report["walk_seconds"] = walkSeconds.value_or(0);
    double inspectSum = 0;
    nlohmann::json inspections = nlohmann::json::array();
    // Operation names are not looked at: every engine call logged during the scan counts as an
    // inspection.
    for (const EngineStep& step : timed.steps()) {
        inspections.push_back(step.seconds);
        inspectSum += step.seconds;
    }
    std::size_t refused = 0;
    for (const InventoryEntry& entry : entries)
        refused += entry.isRefused() ? 1 : 0;
    // Cannot wrap below zero, since refused counts a subset of the entries: 12 entries with 2
    // refused give 10.
    report["inspected"] = entries.size() - refused;
    report["refused"] = refused;
    report["inspect_seconds"] = inspections;
    report["inspect_sum_seconds"] = inspectSum;
    report["total_seconds"] = total;
    report["ratio_to_inspect_sum"] = inspectSum > 0 ? total / inspectSum : 0.0;
    std::cout << report.dump(2) << "\n";
    return 0;
}

} // namespace pelorin::bench
