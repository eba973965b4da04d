#pragma once

// Small helpers shared by the storage tests: whole-file reads and writes, and the outcome of an
// action that should fail.

#include "core/base/Bytes.h"
#include "core/storage/ProjectFailure.h"

#include <sys/mman.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelorin::test {

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline Bytes readBytes(const std::filesystem::path& path) {
    const std::string text = readText(path);
    return Bytes(text.begin(), text.end());
}

// A large run of zero bytes that takes no memory until written: anonymous mapped pages, for
// tests of size limits that must be refused before the bytes are looked at.
class ZeroBytes {
public:
    explicit ZeroBytes(std::size_t size)
        : size_(size), data_(::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {
        if (data_ == MAP_FAILED)
            throw std::runtime_error("The test bytes could not be mapped.");
    }
    ~ZeroBytes() { ::munmap(data_, size_); }
    ZeroBytes(const ZeroBytes&) = delete;
    ZeroBytes& operator=(const ZeroBytes&) = delete;

    // Writes `prefix` at the start (touching only the first page).
    void start(std::string_view prefix) { std::copy(prefix.begin(), prefix.end(), bytes()); }
    ByteView view() const { return {bytes(), size_}; }

private:
    std::uint8_t* bytes() const { return static_cast<std::uint8_t*>(data_); }

    std::size_t size_;
    void* data_;
};

// Replaces the file's contents (creating it) with the bytes.
inline void writeBytes(const std::filesystem::path& path, ByteView bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << textView(bytes);
}

// The case of the ProjectFailure the action throws, or nothing.
inline std::optional<ProjectFailure::Kind> projectFailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProjectFailure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

} // namespace pelorin::test
