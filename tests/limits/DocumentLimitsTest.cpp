/*
 * Checks the allowances computed from a document's size, and the sentences and equality of the
 * failures a saved project can have. The limit tests walk tables that mix ordinary sizes with
 * zero, negative and largest values, which pins each formula at its floor and its ceiling. The
 * failure tests compare complete texts, so a change of wording must be made here as well. The
 * tests share just two constants and can run in any order.
 */
#include "core/model/DocumentLimits.h"
#include "core/storage/ProjectFailure.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace pelorin {
namespace {

constexpr std::int64_t mebibyte = 1'048'576;
// A formula that multiplies or adds before it caps would overflow on this value, so the rows using
// it expect the plain ceiling.
constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();

TEST(DocumentLimits, TimeBudgets) {
    struct Case {
        std::int64_t bytes, pages, budget;
    };
    // The rows fit 90 plus 0.5 per MiB and 0.3 per page, cut off at 600. For 10 MiB and 20 pages
    // that is 90 + 5 + 6 = 101; for 2000 pages alone the sum of 690 becomes 600. Negative sizes
    // count as zero.
    const Case cases[] = {
        {0, 0, 90},   {10 * mebibyte, 20, 101}, {250 * mebibyte, 1000, 515}, {0, 2000, 600},
        {-5, -5, 90}, {huge, huge, 600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentLimits::cpuBudget(c.bytes, c.pages), c.budget)
            << c.bytes << " " << c.pages;
    }
    // An unknown page count is budgeted as 1000 pages: 90 + 5 + 300 = 395, plus 15 makes 410.
    EXPECT_EQ(DocumentLimits::workerTimeout(10 * mebibyte, std::nullopt),
              static_cast<double>(DocumentLimits::cpuBudget(10 * mebibyte, 1000)) + 15.0);
    EXPECT_EQ(DocumentLimits::workerTimeout(0, 0), 105.0);
    EXPECT_DOUBLE_EQ(DocumentLimits::validatorTimeout(10 * mebibyte, 100), 2.0 + 20.0 + 120.0);
}

TEST(DocumentLimits, ValidatorHeap) {
    struct Case {
        std::int64_t pages, nodes, megabytes;
    };
    // The result stays between 512 and 2048. Here 49 nodes alone add nothing, while 5000 pages or
    // 100,000 nodes reach the ceiling by themselves.
    const Case cases[] = {
        {1, 10, 513}, {5000, 0, 2048},    {0, 100'000, 2048},
        {0, 49, 512}, {huge, huge, 2048}, {-1, -1, 512},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentLimits::validatorHeapMegabytes(c.pages, c.nodes), c.megabytes)
            << c.pages << " " << c.nodes;
    }
}

TEST(ProjectFailure, EachKindHasItsSentence) {
    using Kind = ProjectFailure::Kind;
    const std::pair<ProjectFailure, const char*> cases[] = {
        {ProjectFailure::newerVersion(7),
         "This project was saved by a newer version of Pelorin (format 7). Update the app to open "
         "it."},
        {ProjectFailure(Kind::keyMissing),
         "The keyring key that encrypted this project is gone from this computer, so the file "
         "cannot be decrypted. Restore that keyring or a portable backup, or remove the file."},
        {ProjectFailure(Kind::keychainUnavailable),
         "Your keyring could not be read. Unlock it and try again. Nothing has been changed."},
        {ProjectFailure(Kind::wrongKeyOrDamaged),
         "This file does not open with this computer's project key. It was encrypted under a "
         "different key, for example by another build of the app, or the file is damaged. It "
         "cannot be recovered without that key."},
        {ProjectFailure(Kind::notAProject),
         "This file is not a Pelorin project this version can read."},
        {ProjectFailure(Kind::unreadableContent),
         "This project decrypted, but its original PDF is missing or unreadable, so it cannot be "
         "migrated."},
        {ProjectFailure(Kind::inconsistent),
         "This project's saved PDF does not match its recorded file identity, so it is not opened "
         "as trustworthy."},
        {ProjectFailure(Kind::identityMismatch),
         "This file's name does not match the project stored inside it."},
        {ProjectFailure(Kind::unsafeFile),
         "This saved project cannot be opened safely. It is too large or is not a regular file."},
    };
    for (const auto& [failure, sentence] : cases) {
        // Compares the characters; a plain equality check on two C strings would compare their
        // addresses.
        EXPECT_STREQ(failure.what(), sentence);
    }
}

TEST(ProjectFailure, EqualityComparesTheFormatOnlyOfNewerVersions) {
    using Kind = ProjectFailure::Kind;
    EXPECT_EQ(ProjectFailure::newerVersion(3), ProjectFailure::newerVersion(3));
    EXPECT_FALSE(ProjectFailure::newerVersion(3) == ProjectFailure::newerVersion(4));
    // The format 5 is ignored here because the kind is not the newer-version one.
    EXPECT_EQ(ProjectFailure(Kind::notAProject, 5), ProjectFailure(Kind::notAProject));
    EXPECT_FALSE(ProjectFailure(Kind::notAProject) == ProjectFailure(Kind::unsafeFile));
}

} // namespace
} // namespace pelorin
