#include "validator/FontProgram.h"
#include "validator/Flavour.h"
#include "validator/Validator.h"

#include "support/PdfFixture.h"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <functional>

#include <unistd.h>

namespace pelorin::validator {
namespace {

using test::PdfFixture;

// The embedded TrueType fixture with its font dictionary changed by `edit`.
Bytes withFont(const Bytes& fixture, const std::function<void(QPDFObjectHandle)>& edit) {
    QPDF pdf;
    pdf.processMemoryFile("font.pdf", reinterpret_cast<const char*>(fixture.data()),
                          fixture.size());
    QPDFObjectHandle page = pdf.getAllPages()[0];
    QPDFObjectHandle font = page.getKey("/Resources").getKey("/Font").getKey("/F2");
    edit(font);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

void makeSymbolic(QPDFObjectHandle font) {
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4));
    font.removeKey("/Encoding");
}

void damageProgram(QPDFObjectHandle font) {
    font.getKey("/FontDescriptor")
        .getKey("/FontFile2")
        .replaceStreamData("not a font program", QPDFObjectHandle::newNull(),
                           QPDFObjectHandle::newNull());
}

void keep(QPDFObjectHandle) {}

struct FontCase {
    const char* name;
    void (*edit)(QPDFObjectHandle);
    const char* flavour;
    const char* clause;
    int test;
    bool fails;
};

bool fails(const Bytes& bytes, const FontCase& c) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                       ("font-test-" + std::to_string(getpid()) + ".pdf");
    PdfFixture::write(bytes, path);
    ValidationReport report = Validator::validateFile(path.string(), *Flavour::parse(c.flavour));
    for (const RuleResult& result : report.results) {
        if (result.rule->clause == std::string_view(c.clause) &&
            result.rule->testNumber == c.test) {
            return result.outcome.failed() > 0;
        }
    }
    throw std::logic_error("no such rule");
}

// The TrueType cmap rules read the embedded program: DejaVu Sans has Unicode (3,1) and
// Macintosh Roman (1,0) subtables but no Microsoft Symbol (3,0) one; a damaged program has no
// cmap and fails, without a crash.
TEST(FontProgram, TrueTypeCmapRulesReadTheEmbeddedProgram) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const FontCase cases[] = {
        {"non-symbolic", &keep, "ua1", "7.21.6", 1, false},
        {"non-symbolic", &keep, "ua2", "8.4.5.7", 1, false},
        {"symbolic without (3,0)", &makeSymbolic, "ua1", "7.21.6", 4, true},
        {"symbolic with (1,0)", &makeSymbolic, "ua2", "8.4.5.7", 4, false},
        {"damaged program", &damageProgram, "ua1", "7.21.6", 1, true},
        {"damaged program", &damageProgram, "ua2", "8.4.5.7", 1, true},
    };
    for (const FontCase& c : cases) {
        EXPECT_EQ(fails(withFont(*fixture, c.edit), c), c.fails) << c.name << " " << c.flavour;
    }
}

TEST(FontProgram, RefusesWhatIsNotAFontOrTooLarge) {
    EXPECT_FALSE(FontProgram::read(""));
    EXPECT_FALSE(FontProgram::read("not a font program"));
    EXPECT_FALSE(FontProgram::read(std::string(FontProgram::maximumBytes + 1, '\0')));
}

} // namespace
} // namespace pelorin::validator
