#pragma once

// The real PDFs of the shared corpus that the engine sweeps run over, and the test name of each.

#include "tests/engine/CaseName.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pelorin::test {

// Every .pdf under the corpus folder, sorted (none when the folder is missing).
inline std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    const auto corpus = corpusFolder();
    if (std::filesystem::is_directory(corpus)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
            if (entry.is_regular_file() && entry.path().extension() == ".pdf") {
                files.push_back(entry.path());
            }
        }
    }
    std::ranges::sort(files);
    return files;
}

// "<folder>_<file stem>" as a test name.
inline std::string corpusCaseName(const ::testing::TestParamInfo<std::filesystem::path>& file) {
    return caseName(file.param.parent_path().filename().string() + "_" +
                    file.param.stem().string());
}

} // namespace pelorin::test
