#include "core/storage/PrivateExport.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Hashing.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace pelorin::PrivateExport {

namespace {

// Whether `text` equals the lower-case ASCII `lower`, ignoring ASCII case.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

[[noreturn]] void notLocal() {
    throw AgentFailure("local_file_required", "Exports require a local file URL.");
}

// The absolute path of a URL path part with its percent escapes decoded; nothing when an escape
// is malformed or the path holds a NUL byte, which no file-system path can.
std::optional<std::string> decodedPath(std::string_view encoded) {
    if (encoded.empty() || encoded.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path += encoded[i];
            continue;
        }
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = hexDigitValue(encoded[i + 1]);
        const int low = hexDigitValue(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

// The local path a "file:" URL names ("file:///path", "file://localhost/path" or "file:/path").
std::string localPath(std::string_view url) {
    if (!equalsIgnoringCase(url.substr(0, 5), "file:"))
        notLocal();
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !equalsIgnoringCase(host, "localhost"))
            notLocal();
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    const std::size_t end = rest.find_first_of("?#");
    auto path = decodedPath(rest.substr(0, end));
    if (!path)
        failNotCreated();
    return *path;
}

} // namespace

void failNotCreated() {
    throw AgentFailure("export_not_created", "An export could not be created safely. Existing "
                                             "files are never overwritten.");
}

void failIncomplete() {
    throw AgentFailure("export_incomplete", "An export could not finish. A partial file may "
                                            "remain in the chosen folder.");
}

void write(ByteView bytes, std::string_view destinationUrl, FileSystem& fileSystem) {
    writeFrom(
        destinationUrl, [&](const std::function<void(ByteView)>& sink) { sink(bytes); },
        fileSystem);
}

void writeFrom(std::string_view destinationUrl, const Producer& produce, FileSystem& fileSystem) {
    const std::string path = localPath(destinationUrl);
    std::unique_ptr<WritableFile> file;
    const auto create = [&] {
        if (file)
            return;
        try {
            file = fileSystem.createNew(path);
        } catch (const std::exception&) {
            failNotCreated();
        }
    };
    // Runs a step of writing the created file; its failure ends the export as incomplete.
    const auto finishing = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
            file.reset(); // a second close, whose failure is ignored
            failIncomplete();
        }
    };
    produce([&](ByteView piece) {
        create();
        finishing([&] { file->write(piece); });
    });
    create();
    finishing([&] {
        file->sync();
        file->close();
    });
}

} // namespace pelorin::PrivateExport
