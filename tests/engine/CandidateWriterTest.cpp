#include "engine/repair/CandidateWriter.h"

#include "core/base/LocalError.h"
#include "core/bridge/JobFiles.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelorin::engine {
namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class CandidateWriterTest : public ::testing::Test {
protected:
    CandidateWriterTest() {
        source_ = test::PdfFixture::untaggedText(3);
        document_.processMemoryFile("source", reinterpret_cast<const char*>(source_.data()),
                                    source_.size());
    }

    std::string fileText() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TemporaryFolder folder_;
    std::filesystem::path path_ = folder_ / "candidate.pdf";
    Bytes source_;
    QPDF document_;
};

TEST_F(CandidateWriterTest, AnswersExactlyTheBytesItLeavesInTheFile) {
    const auto written = CandidateWriter::write(document_, path_);
    EXPECT_EQ(std::string(textView(written.view())), fileText());
    EXPECT_TRUE(textView(written.view()).starts_with("%PDF-"));
    EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"candidate.pdf"});
}

// A write that fails part way, whether the document outgrows the limit or the file cannot be
// made, leaves the earlier candidate as it was and no partial file beside it.
TEST_F(CandidateWriterTest, AFailedWriteLeavesTheEarlierCandidateAndNoPartialFile) {
    JobFiles::writeAtomically(path_, byteView("the earlier candidate"));
    const auto whole = CandidateWriter::write(document_, folder_ / "whole.pdf").size();
    std::filesystem::remove(folder_ / "whole.pdf");

    EXPECT_THROW(CandidateWriter::write(document_, path_, whole - 1), LocalError);
    EXPECT_EQ(fileText(), "the earlier candidate");
    EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"candidate.pdf"});

    EXPECT_ANY_THROW(CandidateWriter::write(document_, folder_ / "missing" / "candidate.pdf"));
    EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"candidate.pdf"});

    EXPECT_EQ(CandidateWriter::write(document_, path_, whole).size(), whole);
}

} // namespace
} // namespace pelorin::engine
