#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"

#include "tests/pdf/QpdfOperators.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"pdfua1", "pdfa"}) {
        const auto directory = test::corpusFolder() / folder;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            if (entry.path().extension() == ".pdf") {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

SharedBytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return SharedBytes(Bytes(std::istreambuf_iterator<char>(in), {}));
}

// Every page of every real file: collection never crashes (a file may be refused with the
// document error), and every operator id names an operator of the right kind in qpdf's own
// reading of the stream.
TEST(CorpusSweep, collectsEveryPageOfEveryFile) {
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty()) << "no corpus files found";
    std::size_t opened = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        try {
            PDFDocument document(readFile(file));
            test::QpdfOperators operators(document.objects());
            for (std::size_t page = 0; page < document.pageCount(); ++page) {
                auto content = ContentCollector::collect(document, page);
                EXPECT_EQ(operators.mismatches(content), std::vector<std::string>{});
            }
            ++opened;
        } catch (const PDFError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
    }
    EXPECT_GT(opened, files.size() / 2);
}

} // namespace
} // namespace pelorin
