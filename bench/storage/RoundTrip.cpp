// Saves a project whose original is the given PDF into a projects folder and opens it again, the
// way the project store does, and prints what the storage benchmark (run.sh) compares:
//   bench_storage_round_trip <pdf> <projects folder>
// prints "seconds <save + reopen>" and "held <KiB>", the resident memory of the process holding
// the open project just before the round trip, in kilobytes. The process's peak resident memory
// (GNU time's maximum) less `held` is what the round trip needed on top of the project.

#include "core/base/Hashing.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectRepository.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

using namespace pelorin;

Bytes readWhole(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The resident memory of this process now, in kilobytes (VmRSS of /proc/self/status).
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: bench_storage_round_trip <pdf> <projects folder>\n";
        return 2;
    }
    const SharedBytes pdf(readWhole(argv[1]));
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.sha256 = sha256(pdf.view());
    inspection.pageCount = 1;
    const LocalProject project = LocalProject::make("large.pdf", pdf, inspection);
    const SymmetricKey key = SymmetricKey::random();
    const ProjectRepository repository(argv[2], [&] { return key; });
    std::cout << "held " << residentKiB() << "\n";

    const auto start = std::chrono::steady_clock::now();
    repository.save(project);
    const LocalProject reopened = repository.open(project.id);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!(reopened.original == project.original)) {
        std::cerr << "The reopened project holds another PDF.\n";
        return 1;
    }
    std::cout << "seconds " << elapsed.count() << "\n";
    return 0;
}
