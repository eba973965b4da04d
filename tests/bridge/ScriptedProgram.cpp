// scripted-program: stands in for the PDF engine, the bundled validator and the Java runtime in
// the bridge tests. It reads "script.json" from the folder it was started from (its first
// argument's folder), appends a record of how it was started to "calls.jsonl" there, and then
// does what the script says for this call. The record holds the arguments, the environment, the
// working folder, the input, the open descriptors and their files, the names in the working
// folder and the contents of its small files, the process id and the file-size limit.
//
// The script is an object of actions by key. The key of a call is the request's "operation"
// (tried first as "<operation>:<flavour>" when the request has a "flavour"), or, without a JSON
// request, the value after "--flavour" on the command line; "*" applies to every other call.
// Actions, applied in this order, all optional:
//   "folders": ["name"]          folders made in the working folder
//   "files":   {"name": "text"}  files written in the working folder
//   "copy":    {"to": "from"}    files copied in the working folder
//   "sparse":  {"name": size}    files made of `size` zero bytes (sparse, so any size is cheap)
//   "stderr":  "text"            written to standard error
//   "stdout":  "text"            written to standard output
//   "stdout_size": size          standard output then extended with zero bytes to `size`
//   "allocate": megabytes        memory taken and written to, kept until the program ends
//   "sleep":   seconds
//   "signal":  number            raised
//   "exit":    status            (default 0)

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string readAll(std::istream& stream) {
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string flavourArgument(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--flavour")
            return arguments[i + 1];
    }
    return "";
}

std::vector<std::string> keysOf(const std::string& input,
                                const std::vector<std::string>& arguments) {
    const Json request = Json::parse(input, nullptr, false);
    if (request.is_object() && request.contains("operation")) {
        const std::string operation = request["operation"].get<std::string>();
        if (request.contains("flavour")) {
            return {operation + ":" + request["flavour"].get<std::string>(), operation, "*"};
        }
        return {operation, "*"};
    }
    return {flavourArgument(arguments), "*"};
}

std::vector<int> openDescriptors() {
    std::vector<int> open;
    for (int fd = 0; fd < 1024; ++fd) {
        if (fcntl(fd, F_GETFD) != -1)
            open.push_back(fd);
    }
    return open;
}

std::string linkTarget(const std::string& path) {
    std::error_code error;
    return fs::read_symlink(path, error).string();
}

Json record(const std::string& key, const std::vector<std::string>& arguments,
            const std::string& input, char** environment) {
    std::vector<std::string> variables;
    for (char** entry = environment; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    std::vector<std::string> files;
    Json contents = Json::object();
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        const std::string name = entry.path().filename().string();
        files.push_back(name);
        if (entry.is_regular_file() && entry.file_size() <= 4096) {
            std::ifstream file(entry.path(), std::ios::binary);
            contents[name] = readAll(file);
        }
    }
    std::sort(files.begin(), files.end());
    rlimit fileSize{};
    getrlimit(RLIMIT_FSIZE, &fileSize);
    return {{"key", key},
            {"arguments", arguments},
            {"environment", variables},
            {"directory", fs::current_path().string()},
            {"input", input},
            {"descriptors", openDescriptors()},
            {"stdin", linkTarget("/proc/self/fd/0")},
            {"stdout", linkTarget("/proc/self/fd/1")},
            {"stderr", linkTarget("/proc/self/fd/2")},
            {"files", files},
            {"contents", contents},
            {"pid", getpid()},
            {"file_size_limit", fileSize.rlim_cur}};
}

void appendLine(const fs::path& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const std::string text = line + "\n";
    if (fd >= 0 && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::cerr << "could not record the call\n";
    }
    if (fd >= 0)
        close(fd);
}

// The members of an optional object or list of the action (an empty object when absent).
Json part(const Json& action, const char* name) {
    return action.contains(name) ? action[name] : Json::object();
}

// The blocks of "allocate", held until the program ends.
std::vector<std::unique_ptr<char[]>> kept;

void perform(const Json& action) {
    for (const auto& name : part(action, "folders"))
        fs::create_directories(name.get<std::string>());
    const Json files = part(action, "files");
    for (const auto& [name, text] : files.items()) {
        std::ofstream(name, std::ios::binary) << text.get<std::string>();
    }
    const Json copies = part(action, "copy");
    for (const auto& [to, from] : copies.items()) {
        fs::copy_file(from.get<std::string>(), to, fs::copy_options::overwrite_existing);
    }
    const Json sparse = part(action, "sparse");
    for (const auto& [name, size] : sparse.items()) {
        std::ofstream(name, std::ios::binary).close();
        fs::resize_file(name, size.get<std::uintmax_t>());
    }
    std::cerr << action.value("stderr", "");
    std::cout << action.value("stdout", "") << std::flush;
    if (action.contains("stdout_size")) {
        if (ftruncate(1, action["stdout_size"].get<off_t>()) != 0)
            std::exit(3);
    }
    for (int megabyte = 0; megabyte < action.value("allocate", 0); ++megabyte) {
        kept.push_back(std::make_unique<char[]>(1 << 20));
        std::fill(kept.back().get(), kept.back().get() + (1 << 20), '\1');
    }
    if (action.contains("sleep")) {
        std::this_thread::sleep_for(std::chrono::duration<double>(action["sleep"].get<double>()));
    }
    if (action.contains("signal"))
        raise(action["signal"].get<int>());
}

} // namespace

int main(int argc, char** argv, char** environment) {
    const fs::path folder = fs::path(argv[0]).parent_path();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string input = readAll(std::cin);
    const Json script = [&] {
        std::ifstream file(folder / "script.json");
        return Json::parse(readAll(file));
    }();

    std::string key = "*";
    Json action = Json::object();
    for (const std::string& candidate : keysOf(input, arguments)) {
        if (script.contains(candidate)) {
            key = candidate;
            action = script[candidate];
            break;
        }
    }
    appendLine(folder / "calls.jsonl", record(key, arguments, input, environment)
                                           .dump(-1, ' ', false, Json::error_handler_t::replace));
    perform(action);
    return action.value("exit", 0);
}
