// Opens a PDF the way the application does, for the large-inspection benchmark: the engine's
// "inspect" run through the bridge (job folder, time budget, reply cap, decoding), a new project
// from the original and its inspection, saved into a projects folder and opened again.
//   bench_engine_open <pdf> <engine resources folder> <work folder>
// prints "seconds <open + save + reopen>" and "budget <seconds>", the job runner's wall-clock
// limit for the engine on this file; exits 1 with the error sentence when a step fails.

#include "core/base/LocalError.h"
#include "core/bridge/LocalEngine.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectRepository.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

using namespace pelorin;

Bytes readWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: bench_engine_open <pdf> <engine resources folder> <work folder>\n";
        return 2;
    }
    const std::filesystem::path work = argv[3];
    try {
        const SharedBytes pdf(readWhole(argv[1]));
        const auto start = std::chrono::steady_clock::now();
        const LocalEngine engine(argv[2], work / "jobs", {});
        CancellationFlag cancellation;
        PDFInspection inspection = engine.inspect(pdf.view(), cancellation);
        const auto pages = inspection.pageCount;
        const LocalProject project = LocalProject::make("dense.pdf", pdf, std::move(inspection));
        const SymmetricKey key = SymmetricKey::random();
        const ProjectRepository repository(work / "projects", [&] { return key; });
        repository.save(project);
        const LocalProject reopened = repository.open(project.id);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (reopened.inspection->pageCount != pages) {
            std::cerr << "The reopened project holds another inspection.\n";
            return 1;
        }
        std::cout << "seconds " << elapsed.count() << "\n"
                  << "budget "
                  << DocumentLimits::workerTimeout(static_cast<std::int64_t>(pdf.size()),
                                                   std::nullopt)
                  << "\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
