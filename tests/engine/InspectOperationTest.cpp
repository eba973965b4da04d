#include "tests/engine/EngineProcess.h"

#include "core/base/Hashing.h"
#include "core/bridge/EngineResponse.h"
#include "core/model/EngineVersion.h"
#include "core/model/PDFInspection.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/StructureTree.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;
using test::StructureTree;

struct Reply {
    int exitStatus = -1;
    std::string output;
    EngineResponse<PDFInspection> envelope;
};

class InspectOperation : public ::testing::Test {
protected:
    // Runs "inspect" on `bytes` as "source.pdf" and decodes the reply as the application does.
    Reply inspect(const Bytes& bytes) {
        PdfFixture::write(bytes, folder / "source.pdf");
        return run();
    }

    Reply run() {
        const auto result = test::runEngine(R"({"operation":"inspect"})", folder);
        return {result.exitStatus, result.output,
                EngineResponse<PDFInspection>::decode(byteView(result.output))};
    }

    PDFInspection inspected(const Bytes& bytes) {
        auto reply = inspect(bytes);
        EXPECT_EQ(reply.exitStatus, 0);
        EXPECT_TRUE(reply.envelope.ok) << reply.envelope.error.value_or("");
        return std::move(reply.envelope).take();
    }

    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

const PDFNode& firstWithRole(const PDFInspection& inspection, const std::string& role) {
    const auto found = std::ranges::find(inspection.nodes, role, &PDFNode::role);
    if (found == inspection.nodes.end()) {
        throw std::runtime_error("no node with role " + role);
    }
    return *found;
}

// The bytes with the first `from` replaced by `to`.
Bytes replaced(const Bytes& bytes, std::string_view from, std::string_view to) {
    std::string text(textView(bytes));
    const auto at = text.find(from);
    if (at == std::string::npos) {
        throw std::runtime_error("nothing to replace");
    }
    text.replace(at, from.size(), to);
    return {text.begin(), text.end()};
}

// One untagged page whose content stream is `content`, with the stream dictionary `dictionary`.
Bytes pageWithContent(const std::string& content, const std::string& dictionary = "<< >>") {
    FixtureDocument document;
    auto page = document.addPage();
    page.replaceKey("/Contents", document.addStream(content, dictionary));
    return document.bytes();
}

bool damagedBarrier(const PDFInspection& inspection) {
    return std::ranges::any_of(inspection.repairBarriers, [](const std::string& sentence) {
        return sentence.find("damaged") != std::string::npos;
    });
}

std::string statusOf(const PDFInspection& inspection, const std::string& check) {
    const auto found = std::ranges::find(inspection.checks, check, &Finding::id);
    return found == inspection.checks.end() ? "(missing)" : found->status;
}

TEST_F(InspectOperation, ReportsIdentityAndEveryReasonOfAnUntaggedDocument) {
    const auto bytes = PdfFixture::untaggedText(2);
    const auto reply = inspect(bytes);
    ASSERT_EQ(reply.exitStatus, 0);
    const auto raw = json::parse(reply.output).at("result");
    for (const char* key :
         {"marks_reason", "font_reason", "color_reason", "graphics_reason", "authoring_reason",
          "navigation_reason", "role_map", "outline", "page_labels"}) {
        EXPECT_TRUE(raw.contains(key)) << key;
    }
    const auto inspection = inspected(bytes);
    EXPECT_EQ(inspection.engineVersion, currentEngineVersion);
    EXPECT_EQ(inspection.sha256, sha256(bytes));
    EXPECT_EQ(inspection.sizeBytes, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(inspection.pageCount, 2);
    EXPECT_EQ(inspection.pdfVersion, "1.7");
    EXPECT_EQ(inspection.title, "");
    EXPECT_EQ(inspection.language, "");
    EXPECT_TRUE(inspection.nodes.empty());
    EXPECT_TRUE(inspection.repairBarriers.empty());
    EXPECT_FALSE(inspection.hasBookmarks);
    EXPECT_FALSE(inspection.pdfaClaim);
    EXPECT_EQ(inspection.authoringReason, ""); // a new tag tree may be authored
    EXPECT_EQ(inspection.navigationReason, "");
    EXPECT_EQ(inspection.roleMap, std::vector<PDFRoleMapping>{});
    EXPECT_EQ(inspection.checks.size(), 20u);
    EXPECT_EQ(statusOf(inspection, "tags"), "fail");
    EXPECT_EQ(statusOf(inspection, "title"), "fail");
    EXPECT_EQ(statusOf(inspection, "language"), "fail");
    EXPECT_EQ(statusOf(inspection, "fonts"), "fail"); // Helvetica is not embedded
    EXPECT_EQ(statusOf(inspection, "text"), "pass");
}

TEST_F(InspectOperation, ReportsTheTagTreeOfATaggedDocument) {
    const auto inspection = inspected(PdfFixture::tagged());
    EXPECT_EQ(inspection.title, PdfFixture::taggedTitle);
    EXPECT_EQ(inspection.language, "en-GB");
    ASSERT_EQ(inspection.nodes.size(), 21u);
    const auto& heading = firstWithRole(inspection, "H1");
    EXPECT_EQ(heading.label, PdfFixture::taggedTitle);
    EXPECT_EQ(heading.page, 1);
    EXPECT_EQ(firstWithRole(inspection, "Table").label, "Fruit Crates Apples 12");
    EXPECT_EQ(firstWithRole(inspection, "Figure").label, PdfFixture::figureAlt);
    EXPECT_EQ(firstWithRole(inspection, "Callout").effectiveRole, "P");
    ASSERT_TRUE(inspection.nodeMarks);
    ASSERT_TRUE(inspection.nodeMarks->contains(heading.id));
    EXPECT_EQ(inspection.nodeMarks->at(heading.id).front().kind, "text");
    EXPECT_EQ(inspection.roleMap, (std::vector<PDFRoleMapping>{{"Callout", "P", 1, false}}));
    EXPECT_NE(inspection.authoringReason.value_or(""), "");
    EXPECT_TRUE(inspection.repairBarriers.empty());
    for (const char* check :
         {"tags", "title", "language", "headings", "alternatives", "tables", "lists"}) {
        EXPECT_EQ(statusOf(inspection, check), "pass") << check;
    }
}

// An empty language entry reads like none, yet names no language where one is required: the
// reply tells the two apart, and the language check fails for either kind of faulty entry, of
// the document or of a tag.
TEST_F(InspectOperation, TellsAFaultyLanguageEntryFromAMissingOne) {
    const struct {
        const char* name;
        std::optional<std::string_view> catalog;
        std::optional<std::string_view> paragraph;
        bool issue;
        const char* check;
        const char* detail;
    } cases[] = {
        {"no tag language", "en-GB", std::nullopt, false, "pass", "The document language is set."},
        {"a tag language", "en-GB", "fr-CA", false, "pass", "The document language is set."},
        {"an empty tag language", "en-GB", "", true, "fail",
         "1 tag has a language that is not a valid language code."},
        {"a tag language that is no code", "en-GB", "fr_CA", true, "fail",
         "1 tag has a language that is not a valid language code."},
        {"an empty document language", "", "fr-CA", false, "fail",
         "No document language is set, so screen readers may pronounce the text wrongly."},
        {"a document language that is no code", "en_GB", std::nullopt, false, "fail",
         "The document language is not a valid language code such as en or en-GB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspected(PdfFixture::languages(c.catalog, c.paragraph));
        EXPECT_EQ(inspection.language, *c.catalog);
        ASSERT_EQ(inspection.nodes.size(), 3u);
        const PDFNode& paragraph = inspection.nodes[2];
        EXPECT_EQ(paragraph.language, c.paragraph.value_or(""));
        EXPECT_EQ(paragraph.languageIssue.has_value(), c.issue);
        EXPECT_FALSE(inspection.nodes[1].languageIssue);
        const auto check = std::ranges::find(inspection.checks, "language", &Finding::id);
        ASSERT_NE(check, inspection.checks.end());
        EXPECT_EQ(check->status, c.check);
        EXPECT_EQ(check->detail, c.detail);
    }
}

TEST_F(InspectOperation, ReportsFormsAndTheTagsThatHoldThem) {
    const auto inspection = inspected(PdfFixture::forms());
    ASSERT_EQ(inspection.forms.size(), 4u);
    EXPECT_EQ(inspection.forms[1].buttonStates, (std::vector<std::string>{"Yes", "Off"}));
    std::vector<std::string> formMarks;
    for (const auto& [node, marks] : inspection.nodeMarks.value()) {
        for (const auto& mark : marks) {
            if (mark.kind == "form") {
                formMarks.push_back(mark.ref.value_or(""));
            }
        }
    }
    ASSERT_EQ(formMarks.size(), 5u); // one per widget; both radios name their group
    for (const auto& ref : formMarks) {
        EXPECT_TRUE(std::ranges::find(inspection.forms, ref, &PDFField::id) !=
                    inspection.forms.end())
            << ref;
    }
    EXPECT_EQ(firstWithRole(inspection, "Form").label, "Your full name");
    EXPECT_EQ(statusOf(inspection, "forms"), "pass");
    EXPECT_EQ(statusOf(inspection, "button-states"), "pass");
    EXPECT_EQ(statusOf(inspection, "reading-order"), "needs-review");
    EXPECT_EQ(statusOf(inspection, "tab-order"), "pass");
}

TEST_F(InspectOperation, ReportsLinksAndNavigation) {
    const auto linked = inspected(PdfFixture::links());
    ASSERT_EQ(linked.links.size(), 2u);
    EXPECT_EQ(linked.links[0].label, "Visit the garden club online");
    EXPECT_EQ(statusOf(linked, "links"), "pass");

    const auto navigable = inspected(PdfFixture::outlineAndLabels());
    EXPECT_TRUE(navigable.hasBookmarks);
    ASSERT_TRUE(navigable.outline);
    EXPECT_EQ(navigable.outline->size(), 4u);
    EXPECT_EQ(navigable.pageLabels,
              (std::vector<PageLabelRange>{{1, "r", "", 1}, {3, "D", "A-", 1}}));
    EXPECT_EQ(statusOf(navigable, "navigation"), "pass");
}

TEST_F(InspectOperation, ReportsVersionClaimAndBarriers) {
    EXPECT_EQ(inspected(PdfFixture::pdf20()).pdfVersion, "2.0");
    EXPECT_EQ(inspected(PdfFixture::pdfaClaim()).pdfaClaim,
              (PDFAClaim{2, "b", "2b", "PDF/A-2b", true}));
    EXPECT_EQ(inspected(PdfFixture::pageGeometry()).pageCount, 2);

    const auto encrypted = inspected(PdfFixture::encryptedOwnerOnly());
    ASSERT_EQ(encrypted.repairBarriers.size(), 1u);
    EXPECT_NE(encrypted.repairBarriers[0].find("encrypted"), std::string::npos);

    const auto rebuilt = inspected(PdfFixture::wrongXrefOffset());
    ASSERT_EQ(rebuilt.repairBarriers.size(), 1u);
    EXPECT_NE(rebuilt.repairBarriers[0].find("damaged"), std::string::npos);
    EXPECT_EQ(rebuilt.pageCount, 1);
}

// Content qpdf cannot decode at all bars only itself (BarredContent), not the whole document.
TEST_F(InspectOperation, SetsTheDamageBarrierForRecoveredObjectsAndUnparsableContent) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::string shown = "BT /F1 12 Tf 72 700 Td (Damaged page) Tj ET";
    const Case cases[] = {
        {"stream length wrong", replaced(pageWithContent(shown), "/Length 43", "/Length 40")},
        {"unterminated string", pageWithContent("BT /F1 12 Tf 72 700 Td (Damaged page Tj ET")},
        {"dictionary left open", pageWithContent("q << /Key 1 Q " + shown)},
        {"stray delimiters after an operator", pageWithContent(shown + " ] ) }")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto inspection = inspected(bytes);
        EXPECT_EQ(inspection.pageCount, 1);
        EXPECT_TRUE(damagedBarrier(inspection));
    }
    EXPECT_FALSE(damagedBarrier(inspected(pageWithContent(shown))));
    EXPECT_FALSE(
        damagedBarrier(inspected(pageWithContent("not deflated", "<< /Filter /FlateDecode >>"))));
}

// `bytes` with the number of the trailer's /Size replaced by `size`.
Bytes withTrailerSize(const Bytes& bytes, int size) {
    std::string text(textView(bytes));
    const auto key = text.rfind("/Size ") + 6;
    const auto end = text.find_first_not_of("0123456789", key);
    text.replace(key, end - key, std::to_string(size));
    return {text.begin(), text.end()};
}

// The warnings qpdf gives while it opens the bytes and reads every object.
std::vector<std::string> qpdfWarnings(const Bytes& bytes) {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("fixture", reinterpret_cast<const char*>(bytes.data()),
                               bytes.size());
    document.getAllPages();
    std::vector<std::string> warnings;
    for (const auto& warning : document.getWarnings()) {
        warnings.push_back(warning.getMessageDetail());
    }
    return warnings;
}

// What qpdf notes about the file's bookkeeping and reads past without reading any object
// differently loses no content, on one page or on pages that several threads collect: no barrier.
TEST_F(InspectOperation, SetsNoDamageBarrierForBookkeepingQpdfReadsPast) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"trailer /Size above the highest object number",
         withTrailerSize(PdfFixture::untaggedText(3), 99)},
        {"trailer /Size below it", withTrailerSize(PdfFixture::untaggedText(1), 3)},
        {"white space before the cross-reference table",
         replaced(PdfFixture::untaggedText(3), "\nxref\n", "\n xref\n")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(qpdfWarnings(bytes).size(), 1u) << "qpdf notes it";
        const auto inspection = inspected(bytes);
        EXPECT_FALSE(damagedBarrier(inspection));
        EXPECT_TRUE(inspection.content) << inspection.authoringReason.value_or("");
    }
}

// Five pages of text whose middle page's content stream is `middle` (with `dictionary`); with
// `repeated`, the page tree lists the second page again in place of the fourth, which qpdf then
// reads as a copy of its own that the interpreter's page tree does not have.
Bytes fivePages(const std::string& middle, const std::string& dictionary, bool repeated) {
    FixtureDocument document;
    for (int page = 0; page < 5; ++page) {
        const auto text = "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(page + 1) + ") Tj ET";
        document.addPage().replaceKey("/Contents", page == 2
                                                       ? document.addStream(middle, dictionary)
                                                       : document.addStream(text));
    }
    auto bytes = document.bytes();
    if (repeated) {
        QPDF written;
        written.processMemoryFile("fixture", reinterpret_cast<const char*>(bytes.data()),
                                  bytes.size());
        std::string kids = "/Kids [";
        std::string repeating = kids;
        const auto pages = written.getAllPages();
        for (std::size_t page = 0; page < pages.size(); ++page) {
            kids += " " + std::to_string(pages[page].getObjectID()) + " 0 R";
            repeating += " " + std::to_string(pages[page == 3 ? 1 : page].getObjectID()) + " 0 R";
        }
        bytes = replaced(bytes, kids, repeating);
    }
    return bytes;
}

// A damaged page between readable ones gives the damage barrier and the reason the content is
// not listed; a middle page whose content cannot be decoded bars only that content. Either way
// the reply is the same whether one, two or eight threads collect the pages.
TEST_F(InspectOperation, ReportsADamagedMiddlePageTheSameWayOnAnyNumberOfThreads) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string reason; // empty: the content of the other pages is listed
    };
    const Case cases[] = {
        {"page the interpreter cannot find", fivePages("BT ET", "<< >>", true),
         "A page of this PDF could not be read, so its page content is not reported."},
        {"content not decodable", fivePages("not deflated", "<< /Filter /FlateDecode >>", false),
         ""},
    };
    for (const auto& [name, bytes, reason] : cases) {
        SCOPED_TRACE(name);
        PdfFixture::write(bytes, folder / "source.pdf");
        const auto withWorkers = [&](int workers) {
            return test::runEngine(R"({"operation":"inspect"})", folder, std::nullopt,
                                   {"PELORIN_ENGINE_WORKERS=" + std::to_string(workers)});
        };
        const auto one = withWorkers(1);
        auto reply = EngineResponse<PDFInspection>::decode(byteView(one.output));
        ASSERT_TRUE(reply.ok) << reply.error.value_or("");
        const auto inspection = std::move(reply).take();
        EXPECT_EQ(inspection.pageCount, 5);
        EXPECT_EQ(damagedBarrier(inspection), !reason.empty());
        EXPECT_EQ(inspection.marksReason, reason);
        EXPECT_EQ(inspection.colorReason, reason);
        EXPECT_EQ(inspection.colors.has_value(), reason.empty());
        for (const int workers : {2, 8}) {
            EXPECT_EQ(withWorkers(workers).output, one.output) << workers << " threads";
        }
    }
}

TEST_F(InspectOperation, ReadsIllFormedTextsAndNamesAsWellFormedText) {
    FixtureDocument document;
    StructureTree tree(document);
    tree.mapRole("Rectangle\xC2", "Figure");
    const auto root = tree.add(tree.root(), "Document");
    auto page = document.addPage();
    ContentStream content;
    tree.mark(root, "Rectangle\xC2", page, content);
    content.beginMarked("Span", "<</ActualText <EFBBBF6162FFFE>>>")
        .text(72, 700, 12, "xy")
        .endMarked()
        .endMarked();
    document.setContents(page, content);

    const auto inspection = inspected(document.bytes());
    const auto& shape = firstWithRole(inspection, "Rectangle#C2");
    EXPECT_EQ(shape.effectiveRole, "Figure");
    EXPECT_NE(shape.label.find("ab\uFFFD\uFFFD"), std::string::npos) << shape.label;
    ASSERT_TRUE(inspection.roleMap);
    ASSERT_EQ(inspection.roleMap->size(), 1u);
    EXPECT_EQ(inspection.roleMap->front().custom, "Rectangle#C2");
}

TEST_F(InspectOperation, KeepsTheXmlParsersMessagesOffTheTerminal) {
    for (const auto& bytes : {PdfFixture::utf32Metadata(), PdfFixture::misdeclaredMetadata()}) {
        inspected(bytes);
        std::ifstream diagnostics(folder / "worker-error.txt");
        for (std::string line; std::getline(diagnostics, line);) {
            EXPECT_TRUE(line.starts_with("pdf-engine: ")) << line;
            EXPECT_EQ(line.find(PdfFixture::pdfaTitle), std::string::npos) << line;
        }
    }
}

TEST_F(InspectOperation, LabelsATagByItsContentInKOrder) {
    FixtureDocument document;
    StructureTree tree(document);
    const auto root = tree.add(tree.root(), "Document");
    auto page = document.addPage();
    ContentStream content;
    // H1: its own "7.1.1.1", then a child Span "SHA256".
    auto heading = tree.mark(root, "H1", page, content);
    content.text(72, 700, 18, "7.1.1.1").endMarked();
    heading.replaceKey("/K", document.parse("[0]"));
    tree.mark(heading, "Span", page, content);
    content.text(160, 700, 18, "SHA256").endMarked();
    // H2: a child Span "Chapter" before its own "7" in /K, though drawn after it.
    auto second = tree.mark(root, "H2", page, content);
    content.text(140, 650, 14, "7").endMarked();
    second.replaceKey("/K", QPDFObjectHandle::newArray());
    tree.mark(second, "Span", page, content);
    content.text(72, 650, 14, "Chapter").endMarked();
    second.getKey("/K").appendItem(QPDFObjectHandle::newInteger(2));
    document.setContents(page, content);

    const auto inspection = inspected(document.bytes());
    EXPECT_EQ(firstWithRole(inspection, "H1").label, "7.1.1.1 SHA256");
    EXPECT_EQ(firstWithRole(inspection, "H2").label, "Chapter 7");
}

TEST_F(InspectOperation, ListsTheFontsOfAnnotationAppearances) {
    FixtureDocument document;
    document.addPage(ContentStream().text(72, 700, 12, "First page"));
    auto page = document.addPage();
    const auto courier = document.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    const auto appearance = document.addStream(
        "BT /Cour 10 Tf 2 6 Td (A note) Tj ET",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << /Font << /Cour " +
            test::ref(courier) + " >> >> >>");
    const auto note =
        document.add("<< /Type /Annot /Subtype /FreeText /Rect [72 600 172 620] /Contents (A note) "
                     "/DA (/Cour 10 Tf 0 g) /F 4 /AP << /N " +
                     test::ref(appearance) + " >> /P " + test::ref(page) + " >>");
    page.replaceKey("/Annots", document.parse("[" + test::ref(note) + "]"));

    const auto inspection = inspected(document.bytes());
    ASSERT_TRUE(inspection.fonts);
    const auto found = std::ranges::find(*inspection.fonts, "Courier", &PDFFont::name);
    ASSERT_NE(found, inspection.fonts->end());
    EXPECT_EQ(found->pages, std::vector<std::int64_t>{2});
    EXPECT_FALSE(found->embedded);
}

TEST_F(InspectOperation, ReportsEmbeddedFontsAndManyPages) {
    if (const auto embedded = PdfFixture::embeddedFont()) {
        const auto inspection = inspected(*embedded);
        ASSERT_TRUE(inspection.fonts);
        ASSERT_EQ(inspection.fonts->size(), 1u);
        EXPECT_TRUE(inspection.fonts->front().embedded);
        EXPECT_EQ(statusOf(inspection, "fonts"), "pass");
    }
    const auto manyPages = inspected(PdfFixture::manyPages(12));
    EXPECT_EQ(manyPages.pageCount, 12);
    EXPECT_EQ(manyPages.nodes.size(), 1u + 12 * 5);
    EXPECT_EQ(manyPages.nodes.back().page, 12);
    EXPECT_EQ(manyPages.title, PdfFixture::manyPagesTitle);
    EXPECT_EQ(statusOf(manyPages, "headings"), "pass");
    EXPECT_EQ(statusOf(manyPages, "navigation"), "fail"); // twelve pages and no bookmarks
}

TEST_F(InspectOperation, RefusesWhatCannotBeOpenedWithASentence) {
    struct Case {
        const char* name;
        std::optional<Bytes> bytes; // nothing: no source file at all
        const char* sentence;
    };
    const Case cases[] = {
        {"not a PDF", PdfFixture::notPdf(), "This PDF is damaged and cannot be read."},
        {"empty", PdfFixture::empty(), "This PDF is damaged and cannot be read."},
        {"truncated", PdfFixture::truncated(), "This PDF is damaged and cannot be read."},
        {"garbage cross-reference table", PdfFixture::garbageXref(),
         "This PDF is damaged and cannot be read."},
        {"no page", FixtureDocument().bytes(), "This PDF is damaged and cannot be read."},
        {"password", PdfFixture::encryptedWithUserPassword(),
         "This PDF is protected by a password and cannot be opened."},
        {"no source", std::nullopt, "The PDF to inspect is missing."},
    };
    for (const auto& [name, bytes, sentence] : cases) {
        std::filesystem::remove(folder / "source.pdf");
        const auto reply = bytes ? inspect(*bytes) : run();
        EXPECT_EQ(reply.exitStatus, 0) << name;
        EXPECT_FALSE(reply.envelope.ok) << name;
        EXPECT_FALSE(reply.envelope.result) << name;
        EXPECT_EQ(reply.envelope.error, sentence) << name;
    }
}

// `bytes` rewritten under a standard security handler with an empty user password.
Bytes encryptedWith(const Bytes& bytes, const std::function<void(QPDFWriter&)>& encrypt) {
    QPDF document;
    document.processMemoryFile("fixture", reinterpret_cast<const char*>(bytes.data()),
                               bytes.size());
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setStaticID(true);
    encrypt(writer);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// The program does its own digests and ciphers for qpdf: every security handler's document
// reads as its unencrypted original does.
TEST_F(InspectOperation, ReadsEveryStandardSecurityHandler) {
    const Bytes original = PdfFixture::tagged();
    const auto plain = inspected(original);
    const std::pair<const char*, std::function<void(QPDFWriter&)>> handlers[] = {
        {"RC4 40-bit",
         [](QPDFWriter& w) {
             w.setR2EncryptionParametersInsecure("", "owner", true, false, true, false);
         }},
        {"RC4 128-bit",
         [](QPDFWriter& w) {
             w.setR3EncryptionParametersInsecure("", "owner", true, true, true, true, true, false,
                                                 qpdf_r3p_full);
         }},
        {"AES 128-bit",
         [](QPDFWriter& w) {
             w.setR4EncryptionParametersInsecure("", "owner", true, true, true, true, true, false,
                                                 qpdf_r3p_full, true, true);
         }},
        {"AES 256-bit",
         [](QPDFWriter& w) {
             w.setR6EncryptionParameters("", "owner", true, true, true, true, true, false,
                                         qpdf_r3p_full, true);
         }},
    };
    for (const auto& [name, encrypt] : handlers) {
        const auto encrypted = inspected(encryptedWith(original, encrypt));
        EXPECT_EQ(encrypted.nodes, plain.nodes) << name;
        EXPECT_EQ(encrypted.pageCount, plain.pageCount) << name;
        ASSERT_EQ(encrypted.repairBarriers.size(), 1u) << name;
    }
}

TEST_F(InspectOperation, GivesTheSameBytesForTheSameDocument) {
    for (const auto& bytes : {PdfFixture::tagged(), PdfFixture::forms(), PdfFixture::colourMix()}) {
        const auto first = inspect(bytes);
        const auto second = inspect(bytes);
        EXPECT_TRUE(first.envelope.ok);
        EXPECT_EQ(first.output, second.output);
    }
}

} // namespace
} // namespace pelorin
