// The syntax of indirect objects and cross-reference tables read from the bytes of a file.

#include "validator/FileSyntax.h"
#include "tests/support/PdfFixture.h"
#include "tests/validator/PdfaFixtures.h"
#include "validator/ObjectSyntax.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::validator {
namespace {

// One object written as the text, preceded by an EOL marker as in a file.
ObjectSyntax object(const std::string& text, std::optional<long long> length = std::nullopt) {
    const std::string bytes = "\n" + text;
    return ObjectSyntax::read(bytes, 1, bytes.size(), length);
}

TEST(FileSyntax, ReadsTheSpacingOfObjectsAndStreamKeywords) {
    const struct {
        const char* name;
        std::string text;
        bool spacing;
    } spacing[] = {
        {"as PDF/A wants", "1 0 obj\n<< /A 1 >>\nendobj\n", true},
        {"two spaces before obj", "1 0  obj\n<< >>\nendobj\n", false},
        {"dictionary on the obj line", "1 0 obj << >>\nendobj\n", false},
        {"endobj after the dictionary", "1 0 obj\n<< >> endobj\n", false},
        {"endobj inside a string", "1 0 obj\n(endobj)\nendobj\n", true},
        {"no endobj", "1 0 obj\n<< >>\n", false},
    };
    for (const auto& c : spacing) {
        EXPECT_EQ(object(c.text).spacingValid, c.spacing) << c.name;
    }
    // A cross-reference offset that points at the EOL marker before the object number, or at
    // white space that is no EOL marker.
    const std::string pointedEarly = "endobj\r\n1 0 obj\n<< >>\nendobj\r\n";
    EXPECT_TRUE(ObjectSyntax::read(pointedEarly, 7, pointedEarly.size()).spacingValid);
    const std::string spaceBefore = "endobj 1 0 obj\n<< >>\nendobj\n";
    EXPECT_FALSE(ObjectSyntax::read(spaceBefore, 6, spaceBefore.size()).spacingValid);
    const ObjectSyntax stream =
        object("2 0 obj\n<< /Length 4 >>\nstream\r\ndata\nendstream\nendobj\n", 4);
    EXPECT_TRUE(stream.isStream);
    EXPECT_TRUE(stream.streamKeywordsValid);
    EXPECT_TRUE(stream.spacingValid);
    EXPECT_EQ(stream.streamDataLength, 4);
    // A wrong /Length: the data ends before the EOL marker that precedes endstream.
    EXPECT_EQ(
        object("2 0 obj\n<< /Length 9 >>\nstream\ndata\r\nendstream\nendobj\n", 9).streamDataLength,
        4);
    EXPECT_FALSE(
        object("2 0 obj\n<< >>\nstream\rdata\nendstream\nendobj\n", 4).streamKeywordsValid);
    EXPECT_FALSE(object("2 0 obj\n<< >>\nstream\ndataendstream\nendobj\n", 4).streamKeywordsValid);
    EXPECT_EQ(object("2 0 obj\n<< >>\nstream\ndata", 4).streamDataLength, -1);
}

TEST(FileSyntax, ReadsHexadecimalStringsAndNames) {
    const ObjectSyntax read = object("3 0 obj\n[<48 45> <484> <4G> (<not hex>) /A#E9 /Caf#C3#A9]\n"
                                     "endobj\n");
    ASSERT_EQ(read.hexStrings.size(), 3u);
    EXPECT_EQ(read.hexStrings[0].digits, 4u);
    EXPECT_TRUE(read.hexStrings[0].onlyHexDigits);
    EXPECT_EQ(read.hexStrings[1].digits, 3u);
    EXPECT_FALSE(read.hexStrings[2].onlyHexDigits);
    ASSERT_EQ(read.nonUtf8Names.size(), 1u);
    EXPECT_EQ(read.nonUtf8Names[0], "/A#E9");
    // Content streams: the data of inline images is not read as strings.
    const ObjectSyntax content =
        ObjectSyntax::readContent("BT <48455> Tj ET BI /W 1 /H 1 ID <<<( EI Q <4142> Tj");
    ASSERT_EQ(content.hexStrings.size(), 2u);
    EXPECT_EQ(content.hexStrings[0].digits, 5u);
    EXPECT_EQ(content.hexStrings[1].digits, 4u);
}

// Damaged bytes are read to their end: a ")" outside a string is stepped over like any other
// stray delimiter, in an object and in a content stream. One flipped bit turns the "(" that opens
// a string (0x28) into such a ")" (0x29); the bit-flip sweep of the corpus met it in 7% of its
// damaged copies, and the check of each ran until it was killed.
TEST(FileSyntax, ReadsDamagedObjectsToTheirEnd) {
    const ObjectSyntax read = object("4 0 obj\n<< /A ) /B <41> >>\nendobj\n");
    EXPECT_TRUE(read.spacingValid);
    EXPECT_EQ(read.hexStrings.size(), 1u);
    EXPECT_EQ(ObjectSyntax::readContent("BT ) <41> Tj ET").hexStrings.size(), 1u);
}

TEST(FileSyntax, FollowsTheCrossReferenceTables) {
    const std::string file = "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n"
                             "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n"
                             "trailer\n<< /Size 2 >>\nstartxref\n30\n%%EOF\n"
                             "xref \n1  1\n0000000009 00000 n \n"
                             "trailer\n<< /Size 2 /Prev 30 >>\nstartxref\n120\n%%EOF\n";
    const FileSyntax syntax = FileSyntax::parse(file);
    ASSERT_EQ(syntax.crossReferenceTables.size(), 2u);
    EXPECT_FALSE(syntax.crossReferenceTables[0].keywordFollowedByEol);
    EXPECT_FALSE(syntax.crossReferenceTables[0].headersSpaced);
    EXPECT_TRUE(syntax.crossReferenceTables[1].keywordFollowedByEol);
    EXPECT_TRUE(syntax.crossReferenceTables[1].headersSpaced);
    EXPECT_FALSE(syntax.crossReferenceStreams);
    // A startxref that points at an object is a cross-reference stream; a /Prev loop ends.
    const FileSyntax stream = FileSyntax::parse("%PDF-1.5\n5 0 obj\n<< /Type /XRef /Prev 9 >>\n"
                                                "stream\nendstream\nendobj\nstartxref\n9\n%%EOF\n");
    EXPECT_TRUE(stream.crossReferenceStreams);
    EXPECT_TRUE(stream.crossReferenceTables.empty());
}

std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The file with `from` (its first occurrence) replaced by `to` of the same length.
std::string replaced(std::string file, const std::string& from, const std::string& to) {
    return file.replace(file.find(from), from.size(), to);
}

TEST(FileSyntax, ReadsTheTrailerIdentifiersOfALinearizedFile) {
    const std::string file = textOf(PdfaFixtures::linearized(test::PdfFixture::pdfaClaim()));
    const FileSyntax syntax = FileSyntax::parse(file);
    EXPECT_TRUE(syntax.linearized);
    ASSERT_TRUE(syntax.firstPageId && syntax.lastId);
    EXPECT_EQ(*syntax.firstPageId, *syntax.lastId);
    EXPECT_EQ(syntax.lastId->front(), '[');
    const FileSyntax changed = FileSyntax::parse(
        textOf(PdfaFixtures::withFirstIdentifierChanged(Bytes(file.begin(), file.end()))));
    ASSERT_TRUE(changed.firstPageId && changed.lastId);
    EXPECT_NE(*changed.firstPageId, *changed.lastId);
    const FileSyntax streams = FileSyntax::parse(
        textOf(PdfaFixtures::linearized(test::PdfFixture::pdfaClaim(), qpdf_o_generate)));
    EXPECT_TRUE(streams.crossReferenceStreams);
    ASSERT_TRUE(streams.firstPageId && streams.lastId);
    EXPECT_EQ(*streams.firstPageId, *streams.lastId);

    const struct {
        const char* name;
        std::string bytes;
        bool linearized;
    } others[] = {
        {"an update after it", file + "% updated\n", false},
        {"cut short", file.substr(0, file.size() / 2), false},
        {"not linearized", textOf(test::PdfFixture::pdfaClaim()), false},
        {"a first-page trailer without an ID", replaced(file, "/ID [<", "/XX [<"), true},
    };
    for (const auto& c : others) {
        const FileSyntax read = FileSyntax::parse(c.bytes);
        EXPECT_EQ(read.linearized, c.linearized) << c.name;
        EXPECT_FALSE(read.firstPageId) << c.name;
    }
}

// Damage at any byte of the linearization dictionary, the first-page section and the main
// trailer is read without a crash, and the identifiers are found or left out.
TEST(FileSyntax, DamagedLinearizedFilesAreReadSafely) {
    const std::string file = textOf(PdfaFixtures::linearized(test::PdfFixture::pdfaClaim()));
    const std::size_t firstPageEnd = file.find("startxref");
    const std::size_t mainSection = file.rfind("xref", file.rfind("startxref") - 1);
    for (std::size_t at = 0; at < file.size(); ++at) {
        if (at > firstPageEnd && at < mainSection) {
            at = mainSection;
        }
        std::string damaged = file;
        damaged[at] = "9<(/"[at % 4];
        const FileSyntax read = FileSyntax::parse(damaged);
        EXPECT_TRUE(read.linearized || !read.firstPageId) << at;
    }
}

} // namespace
} // namespace pelorin::validator
