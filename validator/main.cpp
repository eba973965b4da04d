// pdf-validator: checks one PDF against PDF/UA or PDF/A rules and writes an XML report on
// standard output. Exit status: 0 compliant, 1 not compliant, 2 could not check (the reason
// goes to standard error). With --version alone, it names itself and its version.

#include "core/base/ProcessHeap.h"
#include "core/evidence/ValidatorIdentity.h"
#include "core/xml/XmlMessages.h"
#include "validator/CommandLine.h"
#include "validator/ReportWriter.h"
#include "validator/Validator.h"
#include "validator/ValidatorFailure.h"
#include "validator/WorkerCount.h"

#include <cstdio>
#include <iostream>
#include <new>

namespace {

constexpr int exitCompliant = 0;
constexpr int exitNotCompliant = 1;
constexpr int exitCouldNotCheck = 2;

int couldNotCheck(const std::string& sentence) {
    std::cerr << "pdf-validator: " << sentence << '\n';
    return exitCouldNotCheck;
}

} // namespace

int main(int argc, char** argv) {
    using namespace pelorin::validator;
    pelorin::ProcessHeap::reuseLargeBlocks();
    pelorin::XmlMessages::route(nullptr);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{"--version"}) {
        std::cout << pelorin::ValidatorIdentity::nameAndVersion << '\n';
        return 0;
    }
    auto parsed = CommandLine::parse(arguments);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        return couldNotCheck(*problem + "\n" + std::string(CommandLine::usage));
    }
    const CommandLine& command = std::get<CommandLine>(parsed);
    try {
        // The threads are the most the pages may use: a document with little page content is
        // read by fewer, since each thread first opens its own copy of the document.
        ValidationReport report =
            Validator::validateFile(command.file, command.flavour,
                                    command.workers.value_or(WorkerCount::processors()), true);
        std::string xml = ReportWriter::write(report);
        if (std::fwrite(xml.data(), 1, xml.size(), stdout) != xml.size() ||
            std::fflush(stdout) != 0) {
            return couldNotCheck("The report could not be written.");
        }
        return report.compliant() ? exitCompliant : exitNotCompliant;
    } catch (const ValidatorFailure& failure) {
        return couldNotCheck(failure.what());
    } catch (const std::bad_alloc&) {
        return couldNotCheck("The document needs more memory than is available.");
    } catch (const std::exception&) {
        return couldNotCheck("The document could not be checked.");
    }
}
