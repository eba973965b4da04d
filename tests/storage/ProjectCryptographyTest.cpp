/*
 * Seals plain text into a file image and opens it again under a symmetric key, then checks the
 * sentence given when either step must refuse. A sealed file is a 15-byte magic line followed by
 * one encrypted box, and the two fail differently: a wrong magic or an oversized file is reported
 * as unsupported, a box that does not open as not decryptable. Keys are random, so no expectation
 * rests on particular cipher bytes.
 */
#include "core/storage/ProjectCryptography.h"

#include "core/base/LocalError.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

const std::string notSupported = "This is not a supported encrypted project.";
const std::string notDecrypted = "This project could not be decrypted. It needs the original "
                                 "computer's keyring and an intact project file.";
const std::string storageLimitSentence =
    "This project has reached its local storage limit. Export your "
    "PDF and report before adding more history.";

TEST(ProjectCryptography, SealsTheMagicAndOneBox) {
    const SymmetricKey key = SymmetricKey::random();
    const Bytes sealed = ProjectCryptography::seal({}, key);
    // With no plain text the file is all overhead: 15 bytes of magic and 28 of box.
    ASSERT_EQ(sealed.size(), 43u);
    EXPECT_EQ(textView(ByteView(sealed).first(15)), "PELORINVELLUM1\n");
    EXPECT_TRUE(ProjectCryptography::open(sealed, key).empty());

    const Bytes again = ProjectCryptography::seal(byteView("rules"), key);
    // Sealing the same text twice under one key must give different bytes, so nothing may compare
    // sealed files to learn whether their contents are equal.
    EXPECT_NE(ProjectCryptography::seal(byteView("rules"), key), again);
    EXPECT_EQ(textView(ProjectCryptography::open(again, key)), "rules");
}

TEST(ProjectCryptography, EveryChangedByteOrKeyFailsWithItsSentence) {
    const SymmetricKey key = SymmetricKey::random();
    const Bytes sealed = ProjectCryptography::seal(byteView("plain"), key);
    // Flipping one bit in every position shows that no byte of the box goes unchecked. Bytes 0 to
    // 14 are the magic, so byte 14 gives the first sentence and byte 15 the second.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        Bytes changed = sealed;
        changed[i] ^= 0x80;
        EXPECT_EQ(test::sentenceOf([&] { ProjectCryptography::open(changed, key); }),
                  i < 15 ? notSupported : notDecrypted)
            << "byte " << i;
    }
    EXPECT_EQ(test::sentenceOf([&] { ProjectCryptography::open(sealed, SymmetricKey::random()); }),
              notDecrypted);
}

TEST(ProjectCryptography, RefusesWhatIsNotABoxOfItsOwn) {
    const SymmetricKey key = SymmetricKey::random();
    // The last case is 15 + 27 = 42 bytes, one short of the smallest possible box.
    const struct {
        const char* name;
        std::string bytes;
        std::string failure;
    } cases[] = {
        {"empty", "", notSupported},
        {"version-2 magic", std::string("PELORINVELLUM2\n") + std::string(40, 'x'), notSupported},
        {"magic alone", "PELORINVELLUM1\n", notDecrypted},
        {"42 bytes", "PELORINVELLUM1\n" + std::string(27, 'x'), notDecrypted},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::sentenceOf([&] { ProjectCryptography::open(byteView(c.bytes), key); }),
                  c.failure)
            << c.name;
    }
}

// The largest plain text fills the file to one byte under 300 MiB; one byte more is refused.
TEST(ProjectCryptography, SizeBoundaries) {
    const SymmetricKey key = SymmetricKey::random();
    Bytes plain(ProjectCryptography::maximumFileSize - 43, 0x5a);
    {
        const Bytes sealed = ProjectCryptography::seal(plain, key);
        EXPECT_EQ(sealed.size(), 314'572'799u);
        EXPECT_EQ(ProjectCryptography::open(sealed, key), plain);
    }
    plain.push_back(0);
    EXPECT_EQ(test::sentenceOf([&] { ProjectCryptography::seal(plain, key); }),
              storageLimitSentence);

    // The right magic is in place here, so the refusal comes from the length and not from a failed
    // decryption.
    test::ZeroBytes tooLong(ProjectCryptography::maximumFileSize + 1);
    tooLong.start(ProjectCryptography::header);
    EXPECT_EQ(test::sentenceOf([&] { ProjectCryptography::open(tooLong.view(), key); }),
              notSupported);
}

} // namespace
} // namespace pelorin
