/*
 * Pins down the project file format byte by byte, and the kind of failure reported for each way a
 * file can be wrong. Most tests write a sample through the fixture, find its parts with layoutOf,
 * change some bytes, put the file back and read it again. Failures fall into three kinds: a file
 * whose magic is unknown, one that is recognised but does not open, and one refused for its type
 * or size. The last tests turn to writing, where a refused or failed save must leave the previous
 * file and nothing beside it.
 */
#include "core/storage/ContainerFormat.h"

#include "core/base/LocalError.h"
#include "core/storage/AesGcm.h"
#include "core/storage/ProjectFailure.h"

#include "tests/storage/FaultyFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using Kind = ProjectFailure::Kind;

// The three sections stand in file order: index 0 is the description, 1 the original and 2 the
// candidate. Their sizes here are 20, 17 and 23 bytes, all different, so a mix-up of lengths
// shows.
ContainerFormat::Sections sample(std::string_view description = R"({"filename":"a.pdf"})") {
    return {SharedBytes(byteView(description)), SharedBytes(byteView("%PDF-1.7 original")),
            SharedBytes(byteView("%PDF-1.7 checked output"))};
}

// Leaves out the version, which belongs to Contents and is checked on its own where it matters.
bool sameSections(const ContainerFormat::Sections& a, const ContainerFormat::Sections& b) {
    return a.description == b.description && a.original == b.original && a.candidate == b.candidate;
}

// Where each part of a version-2 file begins, from its length fields.
struct Layout {
    std::size_t lengthAt[3];
    std::size_t boxAt[3];
    std::size_t boxSize[3];
};

// Walks the length fields from offset 31, just after the 15-byte magic and the 16-byte file nonce.
// For sample() the first length is at 31 and its box of 20 + 28 = 48 bytes at 39, the second at 87
// and 95, the third at 140 and 148, and the file ends at 199. Nothing is checked against the end
// of the file, so pass only a complete version-2 file, before any damage is done to it.
Layout layoutOf(const Bytes& file) {
    Layout layout{};
    std::size_t offset = 31;
    for (int i = 0; i < 3; ++i) {
        std::size_t size = 0;
        // Lengths are big-endian: each step moves the earlier bytes up by eight bits and adds the
        // next one below them.
        for (int b = 0; b < 8; ++b)
            size = size << 8 | file[offset + static_cast<std::size_t>(b)];
        layout.lengthAt[i] = offset;
        layout.boxAt[i] = offset + 8;
        layout.boxSize[i] = size;
        offset += 8 + size;
    }
    return layout;
}

// GoogleTest builds a new fixture for each test, so each starts with its own random key and an
// empty folder. Within one test the key stays the same, which lets boxes from two files be
// exchanged without the key being the cause of a failure.
class ContainerFormatTest : public ::testing::Test {
protected:
    ContainerFormat::Contents read(const fs::path& path) {
        return ContainerFormat::read(path, key, FileSystem::real());
    }
    ContainerFormat::Contents readDescription(const fs::path& path) {
        return ContainerFormat::readDescription(path, key, FileSystem::real());
    }
    // Saves to the one path the fixture uses, replacing what an earlier call left there, and
    // returns the bytes now on disk. Tests that need two files keep the returned bytes of the
    // first.
    Bytes written(const ContainerFormat::Sections& sections = sample()) {
        ContainerFormat::write(sections, key, file, FileSystem::real());
        return test::readBytes(file);
    }

    const SymmetricKey key = SymmetricKey::random();
    // Must be declared before file, whose initialiser uses it; members are initialised in order of
    // declaration.
    const test::TemporaryFolder folder;
    const fs::path file = folder / "A.pelorin";
};

TEST_F(ContainerFormatTest, WritesThreeSealedSectionsThatReadBack) {
    const Bytes bytes = written();
    EXPECT_EQ(textView(ByteView(bytes).first(15)), "PELORINVELLUM2\n");
    const Layout layout = layoutOf(bytes);
    const auto plain = sample();
    // A box is 28 bytes longer than its text: 12 bytes of nonce in front and a 16-byte tag behind.
    EXPECT_EQ(layout.boxSize[0], plain.description.size() + 28);
    EXPECT_EQ(layout.boxSize[1], plain.original.size() + 28);
    EXPECT_EQ(layout.boxSize[2], plain.candidate.size() + 28);
    // The file ends with the last box; the writer adds no padding or trailer.
    EXPECT_EQ(bytes.size(), layout.boxAt[2] + layout.boxSize[2]);
    // Project files are readable and writable by their owner and closed to everyone else.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const auto contents = read(file);
    EXPECT_EQ(contents.version, 2);
    EXPECT_TRUE(sameSections(contents.sections, plain));
}

// The bytes of a file are the magic, the file nonce and each section's length and box, sealed
// under the nonce the box carries with the magic, the file nonce and its index as associated data;
// the original here is longer than any piece the cipher is fed at once.
TEST_F(ContainerFormatTest, TheFileIsEachSectionSealedUnderItsOwnNonce) {
    // The extra 3 bytes keep the length from being a whole number of 16-byte cipher blocks, so the
    // last block is a partial one.
    Bytes large(9 * 1024 * 1024 + 3);
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7 % 256);
    const ContainerFormat::Sections sections{sample().description, SharedBytes(large),
                                             sample().candidate};
    const Bytes bytes = written(sections);
    const Layout layout = layoutOf(bytes);
    // The nonces are random, so they are taken from the written file. All else, from the lengths
    // to the cipher text and tags, is computed afresh and must match.
    const ByteView fileNonce = ByteView(bytes).subspan(15, 16);
    Bytes expected(bytes.begin(), bytes.begin() + 31);
    const std::array<ByteView, 3> plains = {sections.description.view(), sections.original.view(),
                                            sections.candidate.view()};
    for (std::size_t i = 0; i < 3; ++i) {
        Bytes associated(byteView("PELORINVELLUM2\n").begin(), byteView("PELORINVELLUM2\n").end());
        associated.insert(associated.end(), fileNonce.begin(), fileNonce.end());
        // The index is a single byte, which makes the associated data 15 + 16 + 1 = 32 bytes. A
        // change to its order or width would make existing files unreadable.
        associated.push_back(static_cast<std::uint8_t>(i));
        const Bytes box =
            AesGcm::seal(plains[i], key, associated, ByteView(bytes).subspan(layout.boxAt[i], 12));
        // Writes the length with the highest byte first, the reverse of what layoutOf does: a box
        // of 48 bytes gives seven zero bytes and then 0x30.
        for (int b = 7; b >= 0; --b)
            expected.push_back(static_cast<std::uint8_t>(box.size() >> (8 * b)));
        expected.insert(expected.end(), box.begin(), box.end());
    }
    EXPECT_TRUE(expected == bytes);
}

TEST_F(ContainerFormatTest, EachWriteHasItsOwnNonces) {
    const Bytes first = written();
    const Bytes second = written();
    EXPECT_NE(first, second);
    // Bytes 15 to 30 are the file nonce. Comparing them separately matters because the files as a
    // whole would differ through the box nonces alone.
    EXPECT_NE(Bytes(first.begin() + 15, first.begin() + 31),
              Bytes(second.begin() + 15, second.begin() + 31));
    EXPECT_TRUE(sameSections(read(file).sections, sample()));
}

TEST_F(ContainerFormatTest, AnEmptyCandidateReadsEmpty) {
    auto sections = sample();
    // An empty section is still sealed, as a box of 28 bytes with no cipher text, the smallest
    // length the reader accepts. Its absence cannot be confused with a missing box.
    sections.candidate = SharedBytes();
    written(sections);
    EXPECT_TRUE(read(file).sections.candidate.empty());
}

TEST_F(ContainerFormatTest, TrailingBytesAreIgnored) {
    Bytes bytes = written();
    // The reader follows the three lengths and stops after the last box, so 4 bytes beyond byte
    // 199 do not disturb it.
    bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
    test::writeBytes(file, bytes);
    EXPECT_TRUE(sameSections(read(file).sections, sample()));
}

// Each changed byte, in every part of the file, fails as the reader says it must.
TEST_F(ContainerFormatTest, TamperedPartsFail) {
    const Bytes original = written();
    const Layout layout = layoutOf(original);
    // The magic is checked first and decides between the two kinds of failure. Offset 13 holds the
    // digit '2', which the flipped bit turns into '3', an unknown version, and not into '1', the
    // legacy one. Adding 7 to a length's offset reaches its lowest byte, so the description's 48
    // becomes 49 and the original's 45 becomes 44: the box is then cut at the wrong place and its
    // tag cannot match. Adding 14 to a box's offset passes the 12-byte nonce and lands in the
    // cipher text.
    const struct {
        const char* part;
        std::size_t offset;
        Kind failure;
    } cases[] = {
        {"magic", 3, Kind::notAProject},
        {"version digit", 13, Kind::notAProject},
        {"file nonce", 20, Kind::wrongKeyOrDamaged},
        {"description length", layout.lengthAt[0] + 7, Kind::wrongKeyOrDamaged},
        {"description nonce", layout.boxAt[0], Kind::wrongKeyOrDamaged},
        {"description text", layout.boxAt[0] + 14, Kind::wrongKeyOrDamaged},
        {"description tag", layout.boxAt[0] + layout.boxSize[0] - 1, Kind::wrongKeyOrDamaged},
        {"original length", layout.lengthAt[1] + 7, Kind::wrongKeyOrDamaged},
        {"original text", layout.boxAt[1] + 14, Kind::wrongKeyOrDamaged},
        {"candidate length", layout.lengthAt[2] + 7, Kind::wrongKeyOrDamaged},
        {"candidate tag", layout.boxAt[2] + layout.boxSize[2] - 1, Kind::wrongKeyOrDamaged},
    };
    for (const auto& c : cases) {
        Bytes changed = original;
        // Each case starts from a fresh copy, so exactly one bit differs from a file that is known
        // to read back.
        changed[c.offset] ^= 0x01;
        test::writeBytes(file, changed);
        EXPECT_EQ(test::projectFailureOf([&] { read(file); }), c.failure) << c.part;
    }
    // The undamaged file is restored first, so the random key is the one thing wrong. A wrong key
    // and a damaged file are reported alike.
    test::writeBytes(file, original);
    EXPECT_EQ(test::projectFailureOf(
                  [&] { ContainerFormat::read(file, SymmetricKey::random(), FileSystem::real()); }),
              Kind::wrongKeyOrDamaged);
}

// Sections are bound to their file and their place: moved, swapped or repeated they fail.
TEST_F(ContainerFormatTest, RelocatedSectionsFail) {
    // Original and candidate are both 5 bytes, which gives two boxes of 33. With equal sizes a box
    // can be moved without touching a length field, so a failure must come from the associated
    // data.
    const auto equalSizes = [] {
        return ContainerFormat::Sections{SharedBytes(byteView("{}")),
                                         SharedBytes(byteView("12345")),
                                         SharedBytes(byteView("abcde"))};
    };
    // Both files share key, content and layout and differ in their nonces and what is sealed with
    // them, so offsets found in one hold for the other.
    const Bytes other = written(equalSizes());
    const Bytes mine = written(equalSizes());
    const Layout layout = layoutOf(mine);
    const std::size_t box1 = layout.boxAt[1];
    const std::size_t box2 = layout.boxAt[2];
    const std::size_t size = layout.boxSize[1];
    ASSERT_EQ(size, layout.boxSize[2]);
    const struct {
        const char* name;
        std::function<void(Bytes&)> change;
    } cases[] = {
        {"original from another file",
         [&](Bytes& b) {
             // The whole box moves, with its own nonce and tag, and would open under this key; the
             // file nonce of its new home is what does not match.
             std::copy_n(other.begin() + static_cast<long>(box1), size,
                         b.begin() + static_cast<long>(box1));
         }},
        {"original and candidate swapped",
         [&](Bytes& b) {
             // Here the file nonce is right, and the section index in the associated data makes
             // both boxes fail.
             std::swap_ranges(b.begin() + static_cast<long>(box1),
                              b.begin() + static_cast<long>(box1 + size),
                              b.begin() + static_cast<long>(box2));
         }},
        {"file nonce from another file",
         [&](Bytes& b) { std::copy_n(other.begin() + 15, 16, b.begin() + 15); }},
    };
    for (const auto& c : cases) {
        Bytes changed = mine;
        c.change(changed);
        test::writeBytes(file, changed);
        EXPECT_EQ(test::projectFailureOf([&] { read(file); }), Kind::wrongKeyOrDamaged) << c.name;
    }
}

// Only the description section is read for a summary: damaged PDF sections do not matter there.
TEST_F(ContainerFormatTest, ReadingTheDescriptionLeavesThePdfSectionsAlone) {
    Bytes bytes = written();
    const Layout layout = layoutOf(bytes);
    // Damages the original's cipher text, and the next line cuts the file 3 bytes into the
    // candidate's box, so neither PDF section could be opened.
    bytes[layout.boxAt[1] + 20] ^= 0x01;
    bytes.resize(layout.boxAt[2] + 3);
    test::writeBytes(file, bytes);
    const auto contents = readDescription(file);
    EXPECT_EQ(contents.sections.description, sample().description);
    // The PDF sections come back empty from a summary read, so its result must not be taken for a
    // whole project or saved as one.
    EXPECT_TRUE(contents.sections.original.empty());
    EXPECT_EQ(test::projectFailureOf([&] { read(file); }), Kind::wrongKeyOrDamaged);
}

// Builds a version-2 file with the given first length and 64 bytes behind it, 103 bytes in all. So
// 27 is too short for a box, 65 runs one byte past the end, and 64 fits exactly but holds no valid
// box.
std::string withLength(std::uint64_t length) {
    std::string bytes = "PELORINVELLUM2\n" + std::string(16, 'n');
    for (int i = 7; i >= 0; --i)
        bytes += static_cast<char>(length >> (8 * i) & 0xff);
    return bytes + std::string(64, 'b');
}

TEST_F(ContainerFormatTest, ShortOrMalformedFilesFail) {
    // Once the full 15-byte magic has been recognised, a file counts as a damaged project, even
    // with nothing after it. Without its newline the magic is not recognised, so 14 bytes are no
    // project at all.
    const struct {
        const char* name;
        std::string bytes;
        Kind failure;
    } cases[] = {
        {"empty", "", Kind::notAProject},
        {"14 bytes of magic", "PELORINVELLUM2", Kind::notAProject},
        {"another magic", "PELORINVELLUM3\n" + std::string(100, 'x'), Kind::notAProject},
        {"magic alone", "PELORINVELLUM2\n", Kind::wrongKeyOrDamaged},
        {"file nonce cut short", "PELORINVELLUM2\n" + std::string(15, 'n'),
         Kind::wrongKeyOrDamaged},
        {"length cut short", "PELORINVELLUM2\n" + std::string(16 + 7, 'n'),
         Kind::wrongKeyOrDamaged},
        {"box below 28 bytes", withLength(27), Kind::wrongKeyOrDamaged},
        {"description over its bound", withLength(536'870'941), Kind::wrongKeyOrDamaged},
        {"box cut short", withLength(65), Kind::wrongKeyOrDamaged},
        {"box that does not open", withLength(64), Kind::wrongKeyOrDamaged},
        {"legacy magic alone", "PELORINVELLUM1\n", Kind::wrongKeyOrDamaged},
    };
    for (const auto& c : cases) {
        test::writeBytes(file, byteView(c.bytes));
        EXPECT_EQ(test::projectFailureOf([&] { read(file); }), c.failure) << c.name;
        // Each of these faults lies at or before the description, so the summary read has to fail
        // in the same way as the full one.
        EXPECT_EQ(test::projectFailureOf([&] { readDescription(file); }), c.failure) << c.name;
    }
}

TEST_F(ContainerFormatTest, LegacyFilesOpenAsOneBox) {
    // A legacy file is the output of ProjectCryptography::seal and nothing more, with no lengths
    // or separate sections around it.
    const Bytes legacy = ProjectCryptography::seal(byteView(R"({"schemaVersion":1})"), key);
    test::writeBytes(file, legacy);
    // The whole legacy text arrives as the description and the PDF sections stay empty. Callers
    // have to look at the version to tell this from a version-2 file.
    for (const auto& contents : {read(file), readDescription(file)}) {
        EXPECT_EQ(contents.version, 1);
        EXPECT_EQ(textView(contents.sections.description.view()), R"({"schemaVersion":1})");
        EXPECT_TRUE(contents.sections.original.empty());
    }
    EXPECT_EQ(test::projectFailureOf(
                  [&] { ContainerFormat::read(file, SymmetricKey::random(), FileSystem::real()); }),
              Kind::wrongKeyOrDamaged);
}

// The whole-file bound is tested on the descriptor, here with sparse files that take no space.
TEST_F(ContainerFormatTest, UnsafeFilesAreRefusedBeforeAnythingIsRead) {
    // Growing the file fills it with zeros behind a valid magic, so the content is recognisable
    // but cannot be opened.
    const auto sparse = [&](std::uint64_t size) {
        test::writeBytes(file, byteView("PELORINVELLUM2\n"));
        fs::resize_file(file, size);
    };
    // A file of exactly the maximum size gets past the size check and fails on its content, where
    // the first length reads as 0, below the 28 a box needs. One byte more changes the failure to
    // unsafeFile.
    sparse(ContainerFormat::maximumFileSize);
    EXPECT_EQ(test::projectFailureOf([&] { read(file); }), Kind::wrongKeyOrDamaged);
    sparse(ContainerFormat::maximumFileSize + 1);
    EXPECT_EQ(test::projectFailureOf([&] { read(file); }), Kind::unsafeFile);

    // Puts a valid project back, so the link below leads to a file that would open and is refused
    // for being a link.
    written();
    fs::create_symlink(file, folder / "link.pelorin");
    EXPECT_EQ(test::projectFailureOf([&] { read(folder / "link.pelorin"); }), Kind::unsafeFile);
    ASSERT_EQ(::mkfifo((folder / "fifo.pelorin").c_str(), 0600), 0);
    EXPECT_EQ(test::projectFailureOf([&] { readDescription(folder / "fifo.pelorin"); }),
              Kind::unsafeFile);
    fs::create_directory(folder / "folder.pelorin");
    EXPECT_EQ(test::projectFailureOf([&] { read(folder / "folder.pelorin"); }), Kind::unsafeFile);
    // A missing file is reported as the platform's error and not as a ProjectFailure, so callers
    // must handle both.
    EXPECT_THROW(read(folder / "missing.pelorin"), std::system_error);
}

const std::string storageLimit = "This project has reached its local storage limit. Export your "
                                 "PDF and report before adding more history.";

// A section over the bound the reader applies is refused before the previous file is touched.
TEST_F(ContainerFormatTest, OversizedSectionsAreRefusedAndThePreviousFileStays) {
    const Bytes previous = written();
    // Takes a new sample each round, so one section at a time is too large.
    for (int index = 0; index < 3; ++index) {
        const std::size_t limit = ContainerFormat::sectionLimits[static_cast<std::size_t>(index)];
        auto sections = sample();
        // The description is refused at exactly its limit, the two PDF sections at one byte above
        // theirs.
        SharedBytes oversized(Bytes(index == 0 ? limit : limit + 1, '{'));
        (index == 0   ? sections.description
         : index == 1 ? sections.original
                      : sections.candidate) = oversized;
        EXPECT_EQ(test::sentenceOf([&] { written(sections); }), storageLimit)
            << "section " << index;
        EXPECT_EQ(test::readBytes(file), previous);
        // A count of one means that no temporary file was left beside the project.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  1);
    }
}

TEST_F(ContainerFormatTest, WriteFailuresKeepThePreviousFile) {
    const Bytes previous = written();
    // Without the folder no temporary file can be created, and the caller gets a sentence fit for
    // the user in place of the platform's error.
    EXPECT_EQ(test::sentenceOf([&] {
                  ContainerFormat::write(sample(), key, folder / "missing" / "A.pelorin",
                                         FileSystem::real());
              }),
              "The project could not be saved safely in its folder.");

    // A failed rename has its own sentence, since the new content was complete and only the
    // exchange did not happen.
    test::FaultyFileSystem failingRename;
    failingRename.fail(test::FaultyFileSystem::Operation::rename);
    EXPECT_EQ(
        test::sentenceOf([&] { ContainerFormat::write(sample("{}"), key, file, failingRename); }),
        "The saved project could not replace its previous version.");

    // An error while syncing passes through unchanged as std::system_error, unlike the two
    // failures above, which become sentences.
    test::FaultyFileSystem failingSync;
    failingSync.fail(test::FaultyFileSystem::Operation::sync);
    EXPECT_THROW(ContainerFormat::write(sample("{}"), key, file, failingSync), std::system_error);

    // Checked once after all three failures: none of them may have changed the file or left
    // another beside it.
    EXPECT_EQ(test::readBytes(file), previous);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // A real failure of the same step: a file cannot be renamed onto a folder, so this reaches the
    // sentence without an injected error.
    fs::create_directory(folder / "B.pelorin");
    EXPECT_EQ(test::sentenceOf([&] {
                  ContainerFormat::write(sample(), key, folder / "B.pelorin", FileSystem::real());
              }),
              "The saved project could not replace its previous version.");
}

} // namespace
} // namespace pelorin
