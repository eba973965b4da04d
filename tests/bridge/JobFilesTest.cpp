/*
 * Checks that an atomic write either replaces the whole file or leaves the earlier one as it was,
 * and that a shared read keeps to its size cap. The steps build on one path: a first version, a
 * writer that throws midway, then a write in two pieces.
 */
#include "core/bridge/JobFiles.h"

#include "core/base/LocalError.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace pelorin {
namespace {

TEST(JobFiles, AWriteThatFailsHalfwayLeavesNoFileAndKeepsTheOldOne) {
    const test::TemporaryFolder temporary;
    const auto path = temporary.path() / "candidate.pdf";
    JobFiles::writeAtomically(path, byteView("the earlier candidate"));
    EXPECT_THROW(JobFiles::writeAtomically(path,
                                           [](WritableFile& file) {
                                               file.write(byteView("%PDF-1.7 half"));
                                               throw std::runtime_error("the writer failed");
                                           }),
                 std::runtime_error);
    // Counting the folder's entries catches a leftover partial file under whatever name it was
    // written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temporary.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(textView(JobFiles::readShared(path, 100, "too large").view()),
              "the earlier candidate");

    JobFiles::writeAtomically(path, [](WritableFile& file) {
        file.write(byteView("%PDF-1.7 "));
        file.write(byteView("whole"));
    });
    EXPECT_EQ(textView(JobFiles::readShared(path, 100, "too large").view()), "%PDF-1.7 whole");
    // The file now holds 14 bytes, so a cap of 5 is an error, not a shortened read.
    EXPECT_THROW(JobFiles::readShared(path, 5, "too large"), LocalError);
}

} // namespace
} // namespace pelorin
