#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/ChildProcess.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

class CancellationFlag;

// One run of an outside program (the PDF engine or a validator) in a job folder. The program
// reads "request.json" on its standard input, writes its standard output to `outputName` and its
// standard error to "worker-error.txt" (never read), runs in the job folder with only PATH, LANG
// and TMPDIR set, within `maximumMemory`, and is killed when it outlives `timeout` or when the flag
// is cancelled. A program ended by its memory limit fails like one that died.
struct WorkerRun {
    std::filesystem::path executable;
    std::vector<std::string> arguments;
    // The bytes of "request.json"; empty when the program gets no input.
    Bytes input;
    std::filesystem::path directory;
    std::string outputName;
    // Wall-clock seconds.
    double timeout = 0;
    std::set<int> acceptedExitCodes;
    std::uint64_t maximumOutput = 0;
    // The child's address-space limit in bytes (ChildProcess::Launch::maximumMemory); 0 for none.
    std::uint64_t maximumMemory = 0;

    static constexpr const char* requestName = "request.json";
    static constexpr const char* errorName = "worker-error.txt";
    static constexpr const char* stoppedMessage =
        "The local worker stopped or reached its time limit. Your saved work is intact.";
    static constexpr const char* tooLargeMessage = "The local result exceeded its safe size limit.";

    // Runs the program and returns its whole output. Throws CancellationError when the flag is
    // (or becomes) cancelled before the run ends, even if the program succeeded; LocalError
    // `stoppedMessage` when the program died by a signal (its time limit included) or ended with
    // an exit status that is not accepted; LocalError `tooLargeMessage` when the output is larger
    // than `maximumOutput` (checked before reading); std::system_error when a file cannot be
    // written, opened or read or the program cannot be started.
    Bytes run(CancellationFlag& cancellation) const;

    // Throws what a run that ended with `exit` throws before its output is read: CancellationError
    // when the flag is set, whatever the exit; LocalError `stoppedMessage` when the program died
    // by a signal or its exit status is not accepted.
    void checkExit(const ChildProcess::Exit& exit, const CancellationFlag& cancellation) const;
};

} // namespace pelorin
