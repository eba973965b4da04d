#include "tests/engine/EngineProcess.h"
#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pelorin::test {

std::filesystem::path stagedEngine() {
    return stageFolder() / "lib/pelorin/resources/pdf-engine/pdf-engine";
}

ProcessResult runEngine(const std::string& input, const std::filesystem::path& folder) {
    const auto requestPath = folder / "request.json";
    const auto responsePath = folder / "response.json";
    std::ofstream(requestPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, requestPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, responsePath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "worker-error.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    const std::string program = stagedEngine().string();
    const std::string tmpdir = "TMPDIR=" + folder.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp{const_cast<char*>("PATH=/usr/bin:/bin"),
                            const_cast<char*>("LANG=en_US.UTF-8"),
                            const_cast<char*>(tmpdir.c_str()), nullptr};
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("could not start the engine");

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    ProcessResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream output;
    output << std::ifstream(responsePath, std::ios::binary).rdbuf();
    result.output = output.str();
    return result;
}

} // namespace pelorin::test
