/*
 * Checks sealing and opening of passphrase-protected backups against fixed byte positions and
 * exact failure sentences. The tests seal a small archive, then open it whole, altered, cut short
 * or too large, and compare the sentence caught with the constants near the top. The positions
 * rest on one layout: 12 header bytes, 32 of salt, 12 of nonce, the cipher text and a 16-byte tag.
 * A change to that layout therefore touches the offsets in several tests at once.
 */
#include "core/storage/BackupFormat.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

const std::string passphrase = "correct horse battery";
const std::string archive = R"({"schemaVersion":1,"project":{}})";
const std::string notABackup = "This is not a supported portable project backup.";
const std::string incorrect =
    "The passphrase is incorrect or the backup is damaged. Your saved work has not changed.";
const std::string weakPassphrase = "Use a strong backup passphrase of 12–1,024 UTF-8 bytes.";

// Compares the start alone, so a refusal may continue with further text and still count as this
// one.
bool refusesAsWeak(const std::string& sentence) {
    return sentence.starts_with(weakPassphrase);
}

TEST(BackupFormat, SealsUnderThePassphraseAndOpensWithItOnly) {
    const Bytes first = BackupFormat::seal(byteView(archive), passphrase);
    const Bytes second = BackupFormat::seal(byteView(archive), passphrase);
    // The 32-byte archive must seal to exactly 104 bytes, so the cipher text is as long as the
    // plain text. This is an ASSERT because the slices below index into the result.
    ASSERT_EQ(first.size(), archive.size() + 72);
    EXPECT_EQ(textView(ByteView(first).first(12)), "PLRPBACKUP1\n");
    // Salt, nonce and the first 10 cipher bytes must each differ between two seals of the same
    // input under the same passphrase.
    for (const auto& [from, to] : {std::pair{12, 44}, {44, 56}, {56, 56 + 10}}) {
        EXPECT_NE(Bytes(first.begin() + from, first.begin() + to),
                  Bytes(second.begin() + from, second.begin() + to))
            << "bytes " << from << " to " << to << " repeat";
    }
    EXPECT_EQ(textView(BackupFormat::open(first, passphrase)), archive);
    EXPECT_EQ(test::sentenceOf([&] { BackupFormat::open(first, "correct horse battery!"); }),
              incorrect);
}

TEST(BackupFormat, ChangedBytesFail) {
    const Bytes sealed = BackupFormat::seal(byteView(archive), passphrase);
    // A changed header means the file is not recognised at all, while damage behind it reads the
    // same as a wrong passphrase.
    const struct {
        const char* part;
        std::size_t offset;
        const std::string& failure;
    } cases[] = {
        {"magic", 3, notABackup},
        {"salt", 20, incorrect},
        {"nonce", 50, incorrect},
        {"cipher text", 60, incorrect},
        {"tag", sealed.size() - 1, incorrect},
    };
    for (const auto& c : cases) {
        Bytes changed = sealed;
        // Flipping one bit gives a different byte whatever random value stood there.
        changed[c.offset] ^= 0x01;
        EXPECT_EQ(test::sentenceOf([&] { BackupFormat::open(changed, passphrase); }), c.failure)
            << c.part;
    }
}

// The passphrase is counted in UTF-8 bytes, as typed.
TEST(BackupFormat, PassphraseLengths) {
    // The emoji row has 4 characters but 4 × 4 = 16 bytes, so it clears the minimum of 12;
    // counting characters would refuse it.
    const struct {
        const char* name;
        std::string passphrase;
        bool accepted;
    } cases[] = {
        {"11 ASCII characters", std::string(11, 'p'), false},
        {"12 ASCII characters", std::string(12, 'p'), true},
        {"four 4-byte emoji", "\U0001F600\U0001F601\U0001F602\U0001F603", true},
        {"1,024 bytes", std::string(1024, 'p'), true},
        {"1,025 bytes", std::string(1025, 'p'), false},
    };
    for (const auto& c : cases) {
        // Sealing and opening share one lambda, so a refusal by either ends up in the sentence.
        const std::string sealing = test::sentenceOf([&] {
            EXPECT_EQ(textView(BackupFormat::open(
                          BackupFormat::seal(byteView(archive), c.passphrase), c.passphrase)),
                      archive);
        });
        EXPECT_EQ(sealing == "no failure", c.accepted) << c.name << ": " << sealing;
        if (!c.accepted) {
            EXPECT_TRUE(refusesAsWeak(sealing)) << c.name;
        }
    }
}

TEST(BackupFormat, FileSizeBoundaries) {
    // The smallest size let through leaves room for an empty cipher text. With zeros behind the
    // header it passes the format check and then fails to open.
    Bytes smallest(72);
    std::copy(BackupFormat::header.begin(), BackupFormat::header.end(), smallest.begin());
    EXPECT_EQ(test::sentenceOf([&] { BackupFormat::open(smallest, passphrase); }), incorrect);
    EXPECT_TRUE(refusesAsWeak(test::sentenceOf([&] { BackupFormat::open(smallest, "short"); })));
    // At 71 bytes the fixed parts no longer fit, so the answer changes from a failed opening to an
    // unsupported file.
    smallest.pop_back();
    EXPECT_EQ(test::sentenceOf([&] { BackupFormat::open(smallest, passphrase); }), notABackup);
}

// The size limit is checked before the passphrase, and before any work on the archive.
TEST(BackupFormat, TooLargeAnArchiveIsRefusedFirst) {
    // Sealed, this archive would be exactly maximumFileSize, so the bound itself is already
    // refused. "short" is a weak passphrase, and getting the size sentence instead proves which
    // check runs first.
    const test::ZeroBytes largest(BackupFormat::maximumFileSize - 72);
    EXPECT_EQ(test::sentenceOf([&] { BackupFormat::seal(largest.view(), "short"); }),
              "This project exceeds the portable backup limit.");
    test::ZeroBytes tooLarge(BackupFormat::maximumFileSize);
    // With the right header in place, the size is what is left to make this file unsupported.
    tooLarge.start(BackupFormat::header);
    EXPECT_EQ(test::sentenceOf([&] { BackupFormat::open(tooLarge.view(), passphrase); }),
              notABackup);
}

} // namespace
} // namespace pelorin
