/*
 * Tests opening a PDF from bytes, from sound files to encrypted, damaged and cut ones. Small
 * two-page fixtures are built in memory, opened as a PDFDocument and, where opening succeeds, read
 * through ContentCollector to show that the content is usable too. Input that cannot be opened
 * must end in a PDFError with a reason and a plain sentence.
 */
#include "core/pdf/PDFDocument.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFError.h"

#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelorin {
namespace {

// Adds the pages to the caller's fixture, which stays usable, so that the same pages can be
// written out again with other options.
SharedBytes twoPages(test::FixtureDocument& pdf) {
    pdf.addPage({"BT /F1 12 Tf 72 700 Td (First) Tj ET"}, pdf.resources());
    pdf.addPage({"BT /F1 12 Tf 72 700 Td (Second) Tj ET"}, pdf.resources());
    return SharedBytes(pdf.bytes());
}

// The two pages encrypted with AES-256, with the owner password "owner".
SharedBytes encryptedTwoPages(const std::string& userPassword) {
    test::FixtureDocument pdf;
    // Called only to add the pages; the unencrypted bytes it returns are dropped.
    twoPages(pdf);
    return SharedBytes(
        pdf.bytes({.encryption = test::FixtureDocument::Encryption{userPassword, "owner"}}));
}

SharedBytes twoPages() {
    test::FixtureDocument pdf;
    return twoPages(pdf);
}

// Joins the text of all glyphs on the first page, which shows that the page's content was really
// read and not just its structure.
std::string firstText(PDFDocument& document) {
    auto page = ContentCollector::collect(document, 0);
    std::string text;
    for (const auto& glyph : page.glyphs) {
        text += glyph.text;
    }
    return text;
}

// The same bytes with the cross-reference offset broken, which both readers repair with
// complaints.
SharedBytes withBrokenStartXref() {
    auto bytes = twoPages();
    std::string text(textView(bytes.view()));
    // "startxref" and its line break take 10 characters, so this hits the first digit of the
    // offset: 612, say, would become 912. Replacing one character by one keeps everything else in
    // the file where it was. The last match is taken because the final startxref is the one that
    // readers use.
    text.replace(text.rfind("startxref") + 10, 1, "9");
    return SharedBytes(byteView(text));
}

TEST(PDFDocument, opensBytesAndCountsPages) {
    auto bytes = twoPages();
    PDFDocument document(bytes);
    EXPECT_EQ(document.pageCount(), 2u);
    EXPECT_EQ(document.bytes(), bytes);
    // Checks the second view of the file, the object tree, against the page count above.
    EXPECT_EQ(document.objects().getAllPages().size(), 2u);
    EXPECT_EQ(firstText(document), "First");
}

struct RefusedCase {
    const char* name;
    SharedBytes bytes;
    PDFError::Reason reason;
    const char* sentence;
};

class PDFDocumentRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(PDFDocumentRefusal, explainsInAPlainSentence) {
    try {
        PDFDocument document(GetParam().bytes);
        FAIL() << "opened";
    } catch (const PDFError& error) {
        EXPECT_EQ(error.reason(), GetParam().reason);
        EXPECT_STREQ(error.what(), GetParam().sentence);
    }
}

constexpr const char* damaged = "This PDF is damaged and cannot be read.";

// Text without a PDF header and a header with nothing behind it both count as damaged. Only a file
// that needs a user password gets a reason of its own.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PDFDocumentRefusal,
    testing::Values(RefusedCase{"empty", SharedBytes(), PDFError::Reason::damaged, damaged},
                    RefusedCase{"text", SharedBytes(byteView("Dear reader, this is no PDF.")),
                                PDFError::Reason::damaged, damaged},
                    RefusedCase{"headerOnly", SharedBytes(byteView("%PDF-1.7\n%%EOF\n")),
                                PDFError::Reason::damaged, damaged},
                    RefusedCase{"password", encryptedTwoPages("secret"),
                                PDFError::Reason::passwordProtected,
                                "This PDF is protected by a password and cannot be opened."}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST(PDFDocument, readsAPdfEncryptedWithoutUserPassword) {
    // The file is encrypted and has an owner password, but with an empty user password it must
    // open without asking for one.
    PDFDocument document(encryptedTwoPages(""));
    EXPECT_EQ(firstText(document), "First");
}

TEST(PDFDocument, survivesFilesCutShort) {
    auto bytes = twoPages();
    for (std::size_t percent = 5; percent < 100; percent += 5) {
        // Keeps the first 5, 10 and so on up to 95 percent of the bytes. Multiplying before
        // dividing keeps the whole-number division from rounding the share down to 0.
        SharedBytes cut(bytes.view().first(bytes.size() * percent / 100));
        try {
            PDFDocument document(cut);
            // A cut file that still opens must also survive having its pages read, since damage
            // may show only there. Any exception other than PDFError fails the test.
            for (std::size_t page = 0; page < document.pageCount(); ++page) {
                ContentCollector::collect(document, page);
            }
        } catch (const PDFError&) {
            // refusing is fine; crashing is not
        }
    }
}

TEST(PDFDocument, repairsADamagedFileWithoutPrintingAnything) {
    // Capturing starts before the document is opened, because the repair may already complain
    // then.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    PDFDocument document(withBrokenStartXref());
    const auto text = firstText(document);
    // Both captures end before the first check, so that the report of a failed check is printed
    // and not swallowed.
    const auto out = testing::internal::GetCapturedStdout();
    const auto err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "First");
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// The engine runs with only PATH, LANG and TMPDIR set.
TEST(PDFDocument, worksWithoutAHomeFolder) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_DATA_DIRS", "FONTCONFIG_FILE", "FONTCONFIG_PATH"}) {
        // Lasts for the rest of the process, so tests that run later in it also go without these
        // variables.
        unsetenv(name);
    }
    PDFDocument document(twoPages());
    EXPECT_EQ(firstText(document), "First");
}

} // namespace
} // namespace pelorin
