#pragma once

// Small helpers shared by the storage tests: whole-file reads and writes, and the outcome of an
// action that should fail.

#include "core/base/Bytes.h"
#include "core/base/LocalError.h"
#include "core/storage/ProjectFailure.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace pelorin::testing {

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline Bytes readBytes(const std::filesystem::path& path) {
    const std::string text = readText(path);
    return Bytes(text.begin(), text.end());
}

// Replaces the file's contents (creating it) with the bytes.
inline void writeBytes(const std::filesystem::path& path, ByteView bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << textView(bytes);
}

// The sentence of the LocalError the action throws, or "no failure".
inline std::string sentenceOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const LocalError& error) {
        return error.what();
    }
    return "no failure";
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

} // namespace pelorin::testing
