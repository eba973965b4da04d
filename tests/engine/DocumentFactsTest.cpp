#include "engine/inspect/DocumentFacts.h"
#include "core/pdf/PDFDocument.h"
#include "engine/inspect/XmpPacket.h"
#include "tests/engine/CaseName.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

using test::PdfFixture;

DocumentFacts factsOf(const Bytes& bytes) {
    PDFDocument document{SharedBytes(Bytes(bytes))};
    return DocumentFacts::read(document.objects());
}

TEST(DocumentFacts, ReadsTheCatalogAndMetadataOfTheFixtures) {
    const auto tagged = factsOf(PdfFixture::tagged());
    EXPECT_EQ(tagged.title, PdfFixture::taggedTitle);
    EXPECT_EQ(tagged.language, "en-GB");
    EXPECT_EQ(tagged.pdfVersion, "1.7");
    EXPECT_TRUE(tagged.marked);
    EXPECT_TRUE(tagged.displaysTitle);
    EXPECT_FALSE(tagged.pdfaClaim);
    EXPECT_FALSE(tagged.xfa);

    const auto untagged = factsOf(PdfFixture::untaggedText());
    EXPECT_EQ(untagged.title, "");
    EXPECT_EQ(untagged.language, "");
    EXPECT_FALSE(untagged.marked);
    EXPECT_FALSE(untagged.displaysTitle);

    EXPECT_EQ(factsOf(PdfFixture::pdf20()).pdfVersion, "2.0");

    const auto archived = factsOf(PdfFixture::pdfaClaim());
    EXPECT_EQ(archived.title, PdfFixture::pdfaTitle);
    ASSERT_TRUE(archived.pdfaClaim);
    EXPECT_EQ(*archived.pdfaClaim, (PDFAClaim{2, "b", "2b", "PDF/A-2b", true}));
}

TEST(DocumentFacts, TurnsTheMetadataIntoAPdfAClaim) {
    struct Case {
        const char* part;
        const char* conformance; // nullptr: none given
        std::optional<PDFAClaim> claim;
    };
    const Case cases[] = {
        {"1", "A", PDFAClaim{1, "a", "1a", "PDF/A-1a", true}},
        {"3", "U", PDFAClaim{3, "u", "3u", "PDF/A-3u", true}},
        {"4", nullptr, PDFAClaim{4, std::nullopt, "4", "PDF/A-4", true}},
        {"4", "F", PDFAClaim{4, "f", "4f", "PDF/A-4f", true}},
        {"1", "U", PDFAClaim{1, "u", "1u", "PDF/A-1u", false}},
        {"2", nullptr, PDFAClaim{2, std::nullopt, std::nullopt, "PDF/A-2", false}},
        {" 2 ", " b ", PDFAClaim{2, "b", "2b", "PDF/A-2b", true}},
        {"two", "B", PDFAClaim{std::nullopt, "b", std::nullopt, "PDF/A-twob", false}},
        {"", "B", std::nullopt},
    };
    for (const auto& [part, conformance, claim] : cases) {
        const auto level = conformance ? std::optional<std::string>(conformance) : std::nullopt;
        EXPECT_EQ(DocumentFacts::claim(std::string(part), level), claim) << part;
    }
    EXPECT_EQ(DocumentFacts::claim(std::nullopt, "B"), std::nullopt);
}

struct PacketCase {
    const char* name;
    std::string packet;
    XmpPacket expected;
};

std::string description(const std::string& inner) {
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">)"
           R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)" +
           inner + R"(</rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";
}

const PacketCase packets[] = {
    {"properties as attributes",
     description(R"(<rdf:Description rdf:about="" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/")"
                 R"( pdfaid:part="3" pdfaid:conformance="A"/>)"),
     {std::nullopt, "3", "A"}},
    {"properties as elements, title in several languages",
     description(R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/")"
                 R"( xmlns:p="http://www.aiim.org/pdfa/ns/id/"><p:part>1</p:part>)"
                 R"(<dc:title><rdf:Alt><rdf:li xml:lang="de">Gartenbericht</rdf:li>)"
                 R"(<rdf:li xml:lang="x-default">Garden report</rdf:li></rdf:Alt></dc:title>)"
                 R"(</rdf:Description>)"),
     {"Garden report", "1", std::nullopt}},
    {"a title without the default language takes the first",
     description(R"(<rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>)"
                 R"(<rdf:Alt><rdf:li xml:lang="fr">Rapport</rdf:li><rdf:li xml:lang="en">)"
                 R"(Report</rdf:li></rdf:Alt></dc:title></rdf:Description>)"),
     {"Rapport", std::nullopt, std::nullopt}},
    {"a look-alike namespace is not PDF/A",
     description(R"(<rdf:Description xmlns:pdfaid="http://example.org/pdfa/" pdfaid:part="2"/>)"),
     {}},
    {"a document type declaration is refused",
     R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
     R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-)"
     R"(syntax-ns#"><rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>&b;)"
     R"(</dc:title></rdf:Description></rdf:RDF></x:xmpmeta>)",
     {}},
    {"broken XML reads as empty", "<x:xmpmeta><rdf:RDF", {}},
};

class XmpPackets : public ::testing::TestWithParam<PacketCase> {};

TEST_P(XmpPackets, Read) {
    const auto read = XmpPacket::parse(GetParam().packet);
    EXPECT_EQ(read.title, GetParam().expected.title);
    EXPECT_EQ(read.pdfaPart, GetParam().expected.pdfaPart);
    EXPECT_EQ(read.pdfaConformance, GetParam().expected.pdfaConformance);
}

INSTANTIATE_TEST_SUITE_P(DocumentFacts, XmpPackets, ::testing::ValuesIn(packets),
                         [](const auto& packet) { return test::caseName(packet.param.name); });

} // namespace
} // namespace pelorin::engine
