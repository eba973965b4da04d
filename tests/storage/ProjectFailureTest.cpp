/*
 * Pins the user-facing sentence of the failure kinds and the rule for when two failures are equal.
 * A failure is built from a kind, or through newerVersion with the format number that its sentence
 * quotes. The number takes part in equality just for that kind, which lets callers and tests
 * compare other failures by kind alone.
 */
#include "core/storage/ProjectFailure.h"

#include <gtest/gtest.h>

#include <utility>

namespace pelorin {
namespace {

TEST(ProjectFailure, EachKindHasItsSentence) {
    using Kind = ProjectFailure::Kind;
    // Whole sentences are compared, so a change of wording in the product must be made here too.
    // The 7 given to newerVersion has to appear in its text as "(format 7)".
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
        // Both sides are C strings; EXPECT_EQ would compare their addresses instead of their
        // characters.
        EXPECT_STREQ(failure.what(), sentence);
    }
}

TEST(ProjectFailure, EqualityComparesTheFormatOnlyOfNewerVersions) {
    using Kind = ProjectFailure::Kind;
    EXPECT_EQ(ProjectFailure::newerVersion(3), ProjectFailure::newerVersion(3));
    EXPECT_FALSE(ProjectFailure::newerVersion(3) == ProjectFailure::newerVersion(4));
    // The 5 is ignored because this kind has no format to report, so the failure equals one built
    // without a number.
    EXPECT_EQ(ProjectFailure(Kind::notAProject, 5), ProjectFailure(Kind::notAProject));
    EXPECT_FALSE(ProjectFailure(Kind::notAProject) == ProjectFailure(Kind::unsafeFile));
}

} // namespace
} // namespace pelorin
