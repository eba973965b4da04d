// The JPEG 2000 header reader on JP2 files, bare codestreams and damaged data.

#include "validator/Jpeg2000Header.h"
#include "tests/validator/Jpeg2000Data.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

using namespace test::Jpeg2000Data;

TEST(Jpeg2000Header, ReadsTheImageHeaderAndColourSpecifications) {
    const std::string data = file(imageHeader(4, 15) + box("bpcc", "\x07\x07\x07\x07") +
                                  colour(1, 0, 12) + colour(2, 1) + colour(1, 2, 19));
    const std::optional<Jpeg2000Header> header = Jpeg2000Header::read(data);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->channels, 4);
    EXPECT_EQ(header->bitDepth, 16);
    EXPECT_TRUE(header->bitsPerComponentBox);
    ASSERT_EQ(header->colourSpecifications.size(), 3u);
    EXPECT_EQ(header->colourSpecifications[0].enumeratedSpace, 12u);
    EXPECT_FALSE(header->colourSpecifications[1].enumeratedSpace);
    // Of several specifications, the reader uses the one with the best colour fidelity.
    EXPECT_EQ(header->usedSpecification(), &header->colourSpecifications[1]);
}

TEST(Jpeg2000Header, ChannelsOfDifferentDepthsHaveNoBitDepth) {
    EXPECT_FALSE(Jpeg2000Header::read(file(imageHeader(3, 255)))->bitDepth);
    // A bare codestream: SOC, SIZ with Csiz 2 and components of 8 and 12 bits.
    const std::string siz = std::string("\xFF\x4F\xFF\x51", 4) + std::string(36, '\0') +
                            bigEndian(2, 2) + "\x07\x01\x01" + "\x0B\x01\x01";
    const std::optional<Jpeg2000Header> bare = Jpeg2000Header::read(siz);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->channels, 2);
    EXPECT_FALSE(bare->bitDepth);
    EXPECT_TRUE(bare->colourSpecifications.empty());
    EXPECT_EQ(bare->usedSpecification(), nullptr);
}

TEST(Jpeg2000Header, DamagedDataHasNoHeader) {
    const std::string valid = srgb();
    const struct {
        const char* damage;
        std::string data;
    } cases[] = {
        {"no data", ""},
        {"not JPEG 2000", "%PDF-1.7 and more text than a box header"},
        {"cut inside the header box", valid.substr(0, 40)},
        {"a box longer than the data",
         box("jp2h", imageHeader(3, 7)).replace(0, 4, "\x7F\xFF\xFF\xFF")},
        {"an 8-byte length past the end",
         std::string("\x00\x00\x00\x01jp2h", 8) + bigEndian(~0ULL, 8) + imageHeader(3, 7)},
        {"a box length below its header", std::string("\x00\x00\x00\x04jp2h", 8) + valid},
        {"a header box without an image header", file(colour(1, 0))},
        {"a codestream cut inside SIZ", std::string("\xFF\x4F\xFF\x51", 4) + std::string(20, '\0')},
        {"a codestream cut inside its components",
         std::string("\xFF\x4F\xFF\x51", 4) + std::string(36, '\0') + bigEndian(3, 2) + "\x07"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Jpeg2000Header::read(c.data)) << c.damage;
    }
}

} // namespace
} // namespace pelorin::validator
