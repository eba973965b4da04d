// The PDF/A rule families on small fixtures: the PDF/A-2B claim fixture, changed in one way per
// row, fails exactly the rule of that change on top of what the unchanged fixture fails.

#include "tests/support/PdfFixture.h"
#include "tests/validator/PdfaFixtures.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {
namespace {

using test::PdfFixture;
using namespace PdfaFixtures;

Bytes claimEdited(const std::function<void(QPDF&)>& change) {
    return PdfFixture::edited(PdfFixture::pdfaClaim(), change);
}

// The claim fixture with a stream of dictionary `dictionary` and data `data` under the catalog's
// /PieceInfo.
Bytes withStreamData(const std::string& dictionary, const std::string& data) {
    return claimEdited([&](QPDF& pdf) {
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
        for (auto& [key, value] : QPDFObjectHandle::parse(dictionary).getDictAsMap()) {
            stream.getDict().replaceKey(key, value);
        }
        pdf.getRoot().replaceKey("/PieceInfo", QPDFObjectHandle::newDictionary(
                                                   {{"/Data", pdf.makeIndirectObject(stream)}}));
    });
}

// The claim fixture with a stream of dictionary `dictionary` under the catalog's /PieceInfo.
Bytes withStream(const std::string& dictionary) {
    return withStreamData(dictionary, "data");
}

// The claim fixture with its XMP packet's text changed by `edit`.
Bytes withMetadata(const std::function<std::string(std::string)>& edit) {
    return claimEdited([&](QPDF& pdf) {
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        std::shared_ptr<Buffer> data = metadata.getStreamData();
        std::string packet(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        metadata.replaceStreamData(edit(packet), QPDFObjectHandle::newNull(),
                                   QPDFObjectHandle::newNull());
    });
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw std::logic_error("the fixture no longer holds " + from);
    }
    return text.replace(at, from.size(), to);
}

// A PDF/A extension schema description of one property of a structure type, complete and of the
// right value types.
constexpr const char* extensionSchema = R"(<rdf:Description rdf:about=""
    xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/"
    xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#"
    xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#"
    xmlns:pdfaType="http://www.aiim.org/pdfa/ns/type#"
    xmlns:pdfaField="http://www.aiim.org/pdfa/ns/field#">
  <pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType="Resource">
    <pdfaSchema:schema>Archive schema</pdfaSchema:schema>
    <pdfaSchema:namespaceURI>http://example.org/archive/</pdfaSchema:namespaceURI>
    <pdfaSchema:prefix>arc</pdfaSchema:prefix>
    <pdfaSchema:property><rdf:Seq><rdf:li rdf:parseType="Resource">
      <pdfaProperty:name>box</pdfaProperty:name>
      <pdfaProperty:valueType>Box</pdfaProperty:valueType>
      <pdfaProperty:category>external</pdfaProperty:category>
      <pdfaProperty:description>Where the paper original is kept</pdfaProperty:description>
    </rdf:li></rdf:Seq></pdfaSchema:property>
    <pdfaSchema:valueType><rdf:Seq><rdf:li rdf:parseType="Resource">
      <pdfaType:type>Box</pdfaType:type>
      <pdfaType:namespaceURI>http://example.org/archive/box/</pdfaType:namespaceURI>
      <pdfaType:prefix>box</pdfaType:prefix>
      <pdfaType:description>An archive box</pdfaType:description>
      <pdfaType:field><rdf:Seq><rdf:li rdf:parseType="Resource">
        <pdfaField:name>shelf</pdfaField:name>
        <pdfaField:valueType>Integer</pdfaField:valueType>
        <pdfaField:description>The shelf number</pdfaField:description>
      </rdf:li></rdf:Seq></pdfaType:field>
    </rdf:li></rdf:Seq></pdfaSchema:valueType>
  </rdf:li></rdf:Bag></pdfaExtension:schemas>
</rdf:Description>
)";

// The claim fixture with the extension schema description, its text changed from `from` to `to`.
Bytes withExtensionSchema(const std::string& from, const std::string& to) {
    return withMetadata([&](std::string packet) {
        return replaced(packet, "</rdf:RDF>", replaced(extensionSchema, from, to) + "</rdf:RDF>");
    });
}

// The claim fixture with one more rdf:Description holding `properties`; the prefixes "ex" (a
// namespace no schema describes), "arc" and "box" (the extension schema's) and "xmp" are declared;
// `more` goes before it.
Bytes withDescription(const std::string& properties, const std::string& more = "") {
    return withMetadata([&](std::string packet) {
        return replaced(packet, "</rdf:RDF>",
                        more +
                            "<rdf:Description rdf:about=\"\" xmlns:ex=\"http://example.org/ns/\" "
                            "xmlns:arc=\"http://example.org/archive/\" "
                            "xmlns:box=\"http://example.org/archive/box/\" "
                            "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">" +
                            properties + "</rdf:Description></rdf:RDF>");
    });
}

// The claim fixture with a PDF/A output intent whose profile stream holds `profile`.
Bytes withOutputProfile(const std::string& profile) {
    return claimEdited([&](QPDF& pdf) {
        QPDFObjectHandle stream =
            pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, profile));
        stream.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
        QPDFObjectHandle intent = QPDFObjectHandle::parse(
            "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) >>");
        intent.replaceKey("/DestOutputProfile", stream);
        pdf.getRoot().replaceKey("/OutputIntents", QPDFObjectHandle::newArray({intent}));
    });
}

Bytes withBytesAfterEnd() {
    Bytes bytes = PdfFixture::pdfaClaim();
    for (char c : std::string("trailing garbage\n")) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}

// The claim fixture with the first `from` in its bytes replaced by `to` of the same length, so
// that every offset stays right.
Bytes withBytesReplaced(const std::string& from, const std::string& to) {
    const Bytes bytes = PdfFixture::pdfaClaim();
    const std::string edited = replaced(std::string(bytes.begin(), bytes.end()), from, to);
    if (from.size() != to.size()) {
        throw std::logic_error("a replacement must keep the offsets");
    }
    return Bytes(edited.begin(), edited.end());
}

Bytes withHeader18() {
    Bytes bytes = PdfFixture::pdfaClaim();
    bytes[7] = '8'; // "%PDF-1.7" becomes "%PDF-1.8"
    return bytes;
}

struct FamilyCase {
    const char* family;
    std::function<Bytes()> bytes;
    std::string rule; // the one rule that fails besides the unchanged fixture's
};

// The claim fixture with a 3D annotation on its first page whose 3D stream is rendered in
// `space`.
Bytes withThreeDAnnotation(const std::string& space) {
    return claimEdited([&](QPDF& pdf) {
        QPDFObjectHandle data = newStream(pdf, "<< /Type /3D /Subtype /U3D >>", "U3D");
        data.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::parse(space));
        QPDFObjectHandle annotation =
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /3D /Rect [0 0 9 9] /F 4 >>");
        annotation.replaceKey("/3DD", data);
        QPDFObjectHandle page = pdf.getAllPages()[0];
        page.replaceKey("/Annots",
                        QPDFObjectHandle::newArray({pdf.makeIndirectObject(annotation)}));
    });
}

// A device space the 3D stream is rendered in is a use of that space, which needs an output
// intent of its kind; a calibrated space needs none.
TEST(PdfaRules, ThreeDStreamColourSpaceIsUsed) {
    EXPECT_EQ(resultOf(validated(withThreeDAnnotation("/DeviceRGB"), "4e"), "6.2.4.3", 2)
                  .outcome.failed(),
              1u);
    EXPECT_EQ(
        resultOf(
            validated(withThreeDAnnotation("[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]"), "4e"),
            "6.2.4.3", 2)
            .outcome.failed(),
        0u);
}

// PDF/A-4e allows 3D data in the formats of its Annex B only.
TEST(PdfaRules, ThreeDStreamHoldsU3dOrPrc) {
    EXPECT_EQ(addedFailures(withStream("<< /Type /3D /Subtype /XYZ >>"), "4e"),
              std::set<std::string>{"6.1.6.1-3"});
    EXPECT_TRUE(addedFailures(withStream("<< /Type /3D /Subtype /PRC >>"), "4e").empty());
}

TEST(PdfaRules, EachChangeFailsExactlyItsRule) {
    const std::set<std::string> baseline = failedRules(validated(PdfFixture::pdfaClaim(), "2b"));
    const FamilyCase cases[] = {
        {"header of a later version", withHeader18, "6.1.2-1"},
        {"data after the end-of-file marker", withBytesAfterEnd, "6.1.3-3"},
        {"stream data in an outside file", [] { return withStream("<< /F (data.bin) >>"); },
         "6.1.7.1-3"},
        {"misspelt filter name", [] { return withStream("<< /Filter /Flatedecode >>"); },
         "6.1.7.2-1"},
        {"name longer than 127 bytes",
         [] { return withCatalogEntry("/Extra", "/" + std::string(128, 'n')); }, "6.1.13-4"},
        {"integer beyond 32 bits", [] { return withCatalogEntry("/Extra", "4294967296"); },
         "6.1.13-1"},
        {"integer beyond 32 bits in an array of page content",
         [] { return withContent("[(a) 4294967296] TJ"); }, "6.1.13-1"},
        {"string longer than 32767 bytes in page content",
         [] { return withContent("[(" + std::string(32768, 'a') + ")] TJ"); }, "6.1.13-3"},
        {"name longer than 127 bytes in page content",
         [] { return withContent("/" + std::string(128, 'n') + " BMC EMC"); }, "6.1.13-4"},
        {"CMap mapping a code to a CID beyond 65535",
         [] {
             return withStreamData("<< /Type /CMap /CMapName /Custom >>",
                                   "1 begincidrange <0000><00FF> 65300 endcidrange");
         },
         "6.1.13-10"},
        {"CMap without /Type mapping a code to a CID beyond 65535",
         [] {
             return withStreamData("<< /CMapName /Custom >>",
                                   "1 begincidchar <0001> 65536 endcidchar");
         },
         "6.1.13-10"},
        {"pdfaid:part written a second time with another prefix",
         [] {
             return withMetadata([](std::string packet) {
                 return replaced(packet, "</rdf:RDF>",
                                 "<rdf:Description rdf:about=\"\" "
                                 "xmlns:id=\"http://www.aiim.org/pdfa/ns/id/\" id:part=\"2\"/>"
                                 "</rdf:RDF>");
             });
         },
         "6.6.4-4"},
        {"permissions beyond UR3 and DocMDP",
         [] { return withCatalogEntry("/Perms", "<< /Other << >> >>"); }, "6.1.12-1"},
        {"optional content configuration without a name",
         [] { return withCatalogEntry("/OCProperties", "<< /OCGs [] /D << >> >>"); }, "6.9-1"},
        {"catalog Requirements", [] { return withCatalogEntry("/Requirements", "[]"); }, "6.11-1"},
        {"XMP packet header with an encoding attribute",
         [] {
             return withMetadata([](std::string packet) {
                 return replaced(packet, "<?xpacket begin=", "<?xpacket encoding=\"UTF-8\" begin=");
             });
         },
         "6.6.2.1-3"},
        {"pdfaid:part of another part",
         [] {
             return withMetadata([](std::string packet) {
                 return replaced(packet, ">2</pdfaid:part>", ">3</pdfaid:part>");
             });
         },
         "6.6.4-2"},
        {"extension property of an undefined value type",
         [] {
             return withExtensionSchema("<pdfaField:valueType>Integer",
                                        "<pdfaField:valueType>Number");
         },
         "6.6.2.3.3-17"},
        {"extension schema without its namespace URI",
         [] {
             return withExtensionSchema("<pdfaSchema:namespaceURI>http://example.org/archive/"
                                        "</pdfaSchema:namespaceURI>",
                                        "");
         },
         "6.6.2.3.3-3"},
        {"extension schema with a field the description schema does not define",
         [] {
             return withExtensionSchema("</pdfaSchema:prefix>",
                                        "</pdfaSchema:prefix><pdfaSchema:owner>Records office"
                                        "</pdfaSchema:owner>");
         },
         "6.6.2.3.2-1"},
        {"extension property without a description",
         [] {
             return withExtensionSchema("<pdfaProperty:description>Where the paper original is "
                                        "kept</pdfaProperty:description>",
                                        "");
         },
         "6.6.2.3.3-10"},
        {"extension property of a category outside the two",
         [] { return withExtensionSchema(">external<", ">public<"); }, "6.6.2.3.3-9"},
        {"extension schema container holding a text",
         [] {
             return withExtensionSchema("<rdf:Bag>", "<rdf:Bag><rdf:li>Archive schema</rdf:li>");
         },
         "6.6.2.3.3-1"},
        {"XMP property of a schema neither predefined nor described",
         [] { return withDescription("<ex:shelf>12</ex:shelf>"); }, "6.6.2.3.1-1"},
        {"predefined XMP property of another value type",
         [] {
             return withDescription(
                 "<xmp:CreatorTool><rdf:Seq><rdf:li>Tool</rdf:li></rdf:Seq></xmp:CreatorTool>");
         },
         "6.6.2.3.1-2"},
        {"obj keyword without an EOL after it",
         [] { return withBytesReplaced("1 0 obj\n", "1 0 obj "); }, "6.1.9-1"},
        {"stream keyword followed by CR alone",
         [] { return withBytesReplaced(">>\nstream\n", ">>\nstream\r"); }, "6.1.7.1-2"},
        {"hexadecimal string of an odd number of digits",
         [] {
             Bytes bytes = PdfFixture::pdfaClaim();
             bytes.at(std::string(bytes.begin(), bytes.end()).find("/ID [<") + 6) = ' ';
             return bytes;
         },
         "6.1.6-1"},
        {"output profile that is not an ICC profile",
         [] { return withOutputProfile("not a profile"); }, "6.2.3-1"},
        {"output profile of ICC version 5", [] { return withOutputProfile(iccHeader(5)); },
         "6.2.3-1"},
        {"hidden annotation",
         [] { return withAnnotation("<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /F 6 >>"); },
         "6.3.2-2"},
        {"annotation without an appearance",
         [] {
             return withAnnotation("<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /F 4 >>", false);
         },
         "6.3.3-1"},
        {"annotation type of another part",
         [] { return withAnnotation("<< /Type /Annot /Subtype /Sound /Rect [0 0 9 9] /F 4 >>"); },
         "6.3.1-1"},
        {"JavaScript action",
         [] { return withCatalogEntry("/OpenAction", "<< /S /JavaScript /JS (1) >>"); }, "6.5.1-1"},
        {"interactive form that needs appearances",
         [] { return withCatalogEntry("/AcroForm", "<< /Fields [] /NeedAppearances true >>"); },
         "6.4.1-3"},
    };
    for (const FamilyCase& c : cases) {
        std::set<std::string> added;
        for (const std::string& rule : failedRules(validated(c.bytes(), "2b"))) {
            if (baseline.count(rule) == 0) {
                added.insert(rule);
            }
        }
        EXPECT_EQ(added, std::set<std::string>{c.rule}) << c.family;
    }
}

// PDF/A-1 rules of the file structure and the output intent, each row on top of what its
// unchanged file fails.
TEST(PdfaRules, EachPdfaOneChangeFailsExactlyItsRule) {
    const Bytes linearizedClaim = linearized(PdfFixture::pdfaClaim());
    const struct {
        const char* change;
        Bytes bytes;
        Bytes unchanged;
        std::string rule;
    } cases[] = {
        {"linearized file whose first-page trailer has another ID",
         withFirstIdentifierChanged(linearizedClaim), linearizedClaim, "6.1.3-4"},
        {"PDF/A output intent without a profile", claimEdited([](QPDF& pdf) {
             pdf.getRoot().replaceKey(
                 "/OutputIntents",
                 QPDFObjectHandle::parse("[<< /Type /OutputIntent /S /GTS_PDFA1 "
                                         "/OutputConditionIdentifier (Custom) >>]"));
         }),
         PdfFixture::pdfaClaim(), "6.2.2-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addedFailures(c.bytes, "1b", c.unchanged), std::set<std::string>{c.rule})
            << c.change;
    }
}

// A property an extension schema of the packet describes needs no predefined schema; PDF/A-1
// admits only the schemas of the XMP Specification of 2004.
TEST(PdfaRules, XmpPropertiesFollowTheirSchemas) {
    const Bytes described = withDescription(
        R"(<arc:box rdf:parseType="Resource"><box:shelf>3</box:shelf></arc:box>)", extensionSchema);
    EXPECT_EQ(resultOf(validated(described, "2b"), "6.6.2.3.1", 1).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(described, "2b"), "6.6.2.3.1", 2).outcome.failed(), 0u);
    const Bytes label = withDescription("<xmp:Label>Draft</xmp:Label>");
    EXPECT_EQ(resultOf(validated(label, "2b"), "6.6.2.3.1", 1).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(label, "1b"), "6.7.9", 2).outcome.failed(), 1u);
    const ValidationReport typed =
        validated(withDescription("<xmp:CreateDate>yesterday</xmp:CreateDate>"), "1b");
    ASSERT_EQ(resultOf(typed, "6.7.9", 3).outcome.failed(), 1u);
    EXPECT_EQ(resultOf(typed, "6.7.9", 3).outcome.failures()[0].detail,
              "XMP property does not correspond to type Date");
    const Bytes unserialized =
        withDescription("<xmp:Nickname><ex:a>1</ex:a><ex:b>2</ex:b></xmp:Nickname>");
    EXPECT_EQ(resultOf(validated(unserialized, "1b"), "6.7.9", 1).outcome.failed(), 1u);
    // A qualified text item is its rdf:value, written as an element or as an attribute; a Seq
    // where the schema wants a Bag is not.
    const std::string qualifier = "xmlns:xmpidq=\"http://ns.adobe.com/xmp/Identifier/qual/1.0/\"";
    const struct {
        const char* form;
        std::string identifier;
        std::size_t failed;
    } qualified[] = {
        {"rdf:value element",
         "<rdf:Bag><rdf:li><rdf:Description " + qualifier +
             "><rdf:value>978-3</rdf:value><xmpidq:Scheme>ISBN</xmpidq:Scheme>"
             "</rdf:Description></rdf:li></rdf:Bag>",
         0},
        {"rdf:value attribute",
         "<rdf:Bag><rdf:li><rdf:Description " + qualifier +
             " rdf:value=\"978-3\" xmpidq:Scheme=\"ISBN\"/></rdf:li></rdf:Bag>",
         0},
        {"in a Seq",
         "<rdf:Seq><rdf:li><rdf:Description " + qualifier +
             "><rdf:value>978-3</rdf:value><xmpidq:Scheme>ISBN</xmpidq:Scheme>"
             "</rdf:Description></rdf:li></rdf:Seq>",
         1},
    };
    for (const auto& c : qualified) {
        const Bytes bytes =
            withDescription("<xmp:Identifier>" + c.identifier + "</xmp:Identifier>");
        EXPECT_EQ(resultOf(validated(bytes, "2b"), "6.6.2.3.1", 2).outcome.failed(), c.failed)
            << c.form;
    }
}

using Changes = std::vector<std::pair<std::string, std::string>>;

// The extension schema description with each change (the first of a text to another) made, and
// the arc:box property it describes in use.
Bytes withDescribedBox(const Changes& changes) {
    std::string schema = extensionSchema;
    for (const auto& [from, to] : changes) {
        schema = replaced(schema, from, to);
    }
    return withDescription(
        R"(<arc:box rdf:parseType="Resource"><box:shelf>3</box:shelf></arc:box>)", schema);
}

// Changes an array of the description from one form to another.
Changes arrayForm(const std::string& property, const std::string& from, const std::string& to) {
    return {{"<" + property + "><rdf:" + from + ">", "<" + property + "><rdf:" + to + ">"},
            {"</rdf:" + from + "></" + property + ">", "</rdf:" + to + "></" + property + ">"}};
}

// Each condition of the extension schema rules, on the complete description of the fixture: a
// field missing, of another value type or under another prefix fails its rule; the fields the
// description may leave out, a field written as an attribute and an xml:lang qualifier fail none.
TEST(PdfaRules, ExtensionSchemaDescriptionsFollowTheirTables) {
    const struct {
        const char* condition;
        Changes changes;
        std::set<std::string> rules;
    } cases[] = {
        {"complete description", {}, {}},
        {"container written as a Seq",
         arrayForm("pdfaExtension:schemas", "Bag", "Seq"),
         {"6.6.2.3.3-1"}},
        {"container under another prefix",
         {{"<pdfaExtension:schemas>",
           R"(<ext:schemas xmlns:ext="http://www.aiim.org/pdfa/ns/extension/">)"},
          {"</pdfaExtension:schemas>", "</ext:schemas>"}},
         {"6.6.2.3.3-1"}},
        {"schema without its name",
         {{"<pdfaSchema:schema>Archive schema</pdfaSchema:schema>", ""}},
         {"6.6.2.3.3-2"}},
        {"schema namespace that is no URI",
         {{">http://example.org/archive/</pdfaSchema:namespaceURI>",
           ">example archive</pdfaSchema:namespaceURI>"}},
         {"6.6.2.3.3-3", "6.6.2.3.1-1"}},
        {"schema without its prefix",
         {{"<pdfaSchema:prefix>arc</pdfaSchema:prefix>", ""}},
         {"6.6.2.3.3-4"}},
        {"schema field under another prefix",
         {{"<pdfaSchema:prefix>arc</pdfaSchema:prefix>",
           R"(<s:prefix xmlns:s="http://www.aiim.org/pdfa/ns/schema#">arc</s:prefix>)"}},
         {"6.6.2.3.3-4"}},
        {"properties in a Bag", arrayForm("pdfaSchema:property", "Seq", "Bag"), {"6.6.2.3.3-5"}},
        {"value types in a Bag", arrayForm("pdfaSchema:valueType", "Seq", "Bag"), {"6.6.2.3.3-6"}},
        {"property without its name",
         {{"<pdfaProperty:name>box</pdfaProperty:name>", ""}},
         {"6.6.2.3.3-7", "6.6.2.3.1-1"}},
        {"property of a type nothing declares",
         {{"<pdfaProperty:valueType>Box<", "<pdfaProperty:valueType>Crate<"}},
         {"6.6.2.3.3-8"}},
        {"property of an array of a declared type",
         {{"<pdfaProperty:valueType>Box<", "<pdfaProperty:valueType>Bag Box<"}},
         {"6.6.2.3.1-2"}},
        {"property without its category",
         {{"<pdfaProperty:category>external</pdfaProperty:category>", ""}},
         {"6.6.2.3.3-9"}},
        {"value type without its name",
         {{"<pdfaType:type>Box</pdfaType:type>", ""}},
         {"6.6.2.3.3-11", "6.6.2.3.3-8"}},
        {"value type namespace that is no URI",
         {{">http://example.org/archive/box/<", ">box<"}},
         {"6.6.2.3.3-12", "6.6.2.3.1-2"}},
        {"value type without its prefix",
         {{"<pdfaType:prefix>box</pdfaType:prefix>", ""}},
         {"6.6.2.3.3-13"}},
        {"value type without its description",
         {{"<pdfaType:description>An archive box</pdfaType:description>", ""}},
         {"6.6.2.3.3-14"}},
        {"value type fields in a Bag", arrayForm("pdfaType:field", "Seq", "Bag"), {"6.6.2.3.3-15"}},
        {"field without its name",
         {{"<pdfaField:name>shelf</pdfaField:name>", ""}},
         {"6.6.2.3.3-16", "6.6.2.3.1-2"}},
        {"field without its value type",
         {{"<pdfaField:valueType>Integer</pdfaField:valueType>", ""}},
         {"6.6.2.3.3-17"}},
        {"field without its description",
         {{"<pdfaField:description>The shelf number</pdfaField:description>", ""}},
         {"6.6.2.3.3-18"}},
        {"field under another prefix",
         {{"<pdfaField:description>The shelf number</pdfaField:description>",
           R"(<f:description xmlns:f="http://www.aiim.org/pdfa/ns/field#">The shelf number</f:description>)"}},
         {"6.6.2.3.3-18"}},
        {"field the field table does not define",
         {{"<pdfaField:name>shelf</pdfaField:name>",
           "<pdfaField:name>shelf</pdfaField:name><pdfaField:unit>m</pdfaField:unit>"}},
         {"6.6.2.3.2-1"}},
        {"property field of another namespace",
         {{"<pdfaProperty:name>box</pdfaProperty:name>",
           "<pdfaProperty:name>box</pdfaProperty:name><pdfaType:name>box</pdfaType:name>"}},
         {"6.6.2.3.2-1"}},
        {"field described with attributes",
         {{R"(<rdf:li rdf:parseType="Resource">
        <pdfaField:name>shelf</pdfaField:name>
        <pdfaField:valueType>Integer</pdfaField:valueType>
        <pdfaField:description>The shelf number</pdfaField:description>
      </rdf:li>)",
           R"(<rdf:li><rdf:Description pdfaField:name="shelf" pdfaField:valueType="Integer"
        pdfaField:description="The shelf number"/></rdf:li>)"}},
         {}},
        {"field written as an empty element with attributes",
         {{R"(<rdf:li rdf:parseType="Resource">
        <pdfaField:name>shelf</pdfaField:name>
        <pdfaField:valueType>Integer</pdfaField:valueType>
        <pdfaField:description>The shelf number</pdfaField:description>
      </rdf:li>)",
           R"(<rdf:li pdfaField:name="shelf" pdfaField:valueType="Integer"
        pdfaField:description="The shelf number"/>)"}},
         {}},
        {"schema namespace written as a resource",
         {{"<pdfaSchema:namespaceURI>http://example.org/archive/</pdfaSchema:namespaceURI>",
           R"(<pdfaSchema:namespaceURI rdf:resource="http://example.org/archive/"/>)"}},
         {}},
        {"value type with a language qualifier",
         {{R"(<pdfaSchema:valueType><rdf:Seq><rdf:li rdf:parseType="Resource">)",
           R"(<pdfaSchema:valueType><rdf:Seq><rdf:li xml:lang="en" rdf:parseType="Resource">)"}},
         {}},
    };
    const Bytes unchanged = withDescribedBox({});
    for (const auto& c : cases) {
        const Bytes bytes = withDescribedBox(c.changes);
        EXPECT_EQ(addedFailures(bytes, "2b", unchanged), c.rules) << c.condition;
    }
}

// A schema may leave out its properties or value types and a value type its fields; a value of a
// declared structure type then holds only the fields the type declares, each of its value type.
TEST(PdfaRules, DeclaredStructuresHoldTheirFields) {
    const std::string properties =
        replaced(replaced(extensionSchema, "<pdfaSchema:property>", "<!--"),
                 "</pdfaSchema:property>", "-->");
    const std::string fieldless =
        replaced(replaced(extensionSchema, "<pdfaType:field>", "<!--"), "</pdfaType:field>", "-->");
    const struct {
        const char* condition;
        std::string schema;
        std::string value;
        std::set<std::string> rules;
    } cases[] = {
        {"declared field of its type",
         extensionSchema,
         R"(<arc:box rdf:parseType="Resource"><box:shelf>3</box:shelf></arc:box>)",
         {}},
        {"schema without properties", properties, "", {}},
        {"value type without fields and no value", fieldless, "", {}},
        {"field the value type does not declare",
         extensionSchema,
         R"(<arc:box rdf:parseType="Resource"><box:aisle>3</box:aisle></arc:box>)",
         {"6.6.2.3.1-2"}},
        {"field of a value type that declares none",
         fieldless,
         R"(<arc:box rdf:parseType="Resource"><box:shelf>3</box:shelf></arc:box>)",
         {"6.6.2.3.1-2"}},
        {"field value of another type",
         extensionSchema,
         R"(<arc:box rdf:parseType="Resource"><box:shelf>third</box:shelf></arc:box>)",
         {"6.6.2.3.1-2"}},
        {"field in the schema's namespace",
         extensionSchema,
         R"(<arc:box rdf:parseType="Resource"><arc:shelf>3</arc:shelf></arc:box>)",
         {"6.6.2.3.1-2"}},
    };
    for (const auto& c : cases) {
        const Bytes bytes = withDescription(c.value, c.schema);
        EXPECT_EQ(addedFailures(bytes, "2b"), c.rules) << c.condition;
    }
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int time = 0; time < times; ++time) {
        all += text;
    }
    return all;
}

// q operators nest within one content stream: a form painted at some depth starts its own count.
TEST(PdfaRules, GraphicsStateNestingCountsEachContentStream) {
    auto withForm = [](int pageLevels, int formLevels) {
        return withPageResource(
            "/XObject",
            [&](QPDF& pdf) {
                return newStream(pdf, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>",
                                 repeated("q ", formLevels) + repeated("Q ", formLevels));
            },
            "", repeated("q ", pageLevels) + "/R0 Do" + repeated(" Q", pageLevels));
    };
    EXPECT_EQ(resultOf(validated(withForm(20, 20), "1b"), "6.1.12", 8).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(withForm(0, 29), "1b"), "6.1.12", 8).outcome.failed(), 1u);
    EXPECT_EQ(
        resultOf(validated(withContent(repeated("q ", 29) + repeated("Q ", 29)), "2b"), "6.1.13", 8)
            .outcome.failed(),
        1u);
}

// Which edition of the XMP Specification predefines a property, and with which value type: each
// row's property fails the rules of PDF/A-1 (the 2004 edition) or PDF/A-2 (2005) as it says.
TEST(PdfaRules, PredefinedPropertiesFollowTheirEdition) {
    const struct {
        const char* property;
        bool failsPdfA1;
        bool failsPdfA2;
    } cases[] = {
        {R"(<xmpMM:InstanceID xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/">uuid:1</xmpMM:InstanceID>)",
         false, false},
        {R"(<crs:Exposure xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/">+0.50</crs:Exposure>)",
         true, false},
        {R"(<xmpDM:timeScaleParams xmlns:xmpDM="http://ns.adobe.com/xmp/1.0/DynamicMedia/"
              rdf:parseType="Resource"><xmpDM:quality>High</xmpDM:quality>
              <xmpDM:frameSize>10</xmpDM:frameSize>
              <xmpDM:frameOverlappingPercentage>20.5</xmpDM:frameOverlappingPercentage>
            </xmpDM:timeScaleParams>)",
         true, false},
        {R"(<xmpDM:resampleParams xmlns:xmpDM="http://ns.adobe.com/xmp/1.0/DynamicMedia/"
              rdf:parseType="Resource"><xmpDM:frameSize>10</xmpDM:frameSize>
            </xmpDM:resampleParams>)",
         true, true},
        // A rating is written as an integer or a real number.
        {"<xmp:Rating>1</xmp:Rating>", true, false},
        {"<xmp:Rating>1.0</xmp:Rating>", true, false},
        {"<xmp:Rating>high</xmp:Rating>", true, true},
    };
    for (const auto& c : cases) {
        const Bytes bytes = withDescription(c.property);
        const ValidationReport pdfA1 = validated(bytes, "1b");
        EXPECT_EQ(resultOf(pdfA1, "6.7.9", 2).outcome.failed() +
                          resultOf(pdfA1, "6.7.9", 3).outcome.failed() >
                      0,
                  c.failsPdfA1)
            << c.property;
        const ValidationReport pdfA2 = validated(bytes, "2b");
        EXPECT_EQ(resultOf(pdfA2, "6.6.2.3.1", 1).outcome.failed() +
                          resultOf(pdfA2, "6.6.2.3.1", 2).outcome.failed() >
                      0,
                  c.failsPdfA2)
            << c.property;
    }
}

// The identification schema of ISO 19005-1 has part, conformance and amd: pdfaid:corr came with
// ISO 19005-2. The claim fixture's identification written as attributes of its description.
TEST(PdfaRules, PdfA1IdentificationHasNoCorrigendum) {
    const Bytes corrected = withMetadata([](std::string packet) {
        packet = replaced(packet, "<pdfaid:part>2</pdfaid:part>", "");
        packet = replaced(packet, "<pdfaid:conformance>B</pdfaid:conformance>", "");
        return replaced(packet, "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">",
                        "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" pdfaid:part=\"1\" "
                        "pdfaid:conformance=\"B\" pdfaid:corr=\"2015\">");
    });
    const ValidationReport pdfA1 = validated(corrected, "1b");
    ASSERT_EQ(resultOf(pdfA1, "6.7.9", 2).outcome.failed(), 1u);
    EXPECT_NE(resultOf(pdfA1, "6.7.9", 2).outcome.failures()[0].context.find("pdfaid:corr"),
              std::string::npos);
    EXPECT_EQ(resultOf(validated(corrected, "2b"), "6.6.2.3.1", 1).outcome.failed(), 0u);
}

// Hostile XMP packets give the rules' failures, never a crash or a hang.
TEST(PdfaRules, HostileMetadataFailsItsRules) {
    const Bytes entities = withMetadata([](std::string) {
        return "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\">"
               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;"
               "&b;&b;&b;\">]><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">&c;</x:xmpmeta>";
    });
    const std::set<std::string> failed = failedRules(validated(entities, "2b"));
    EXPECT_EQ(failed.count("6.6.2.1-4"), 1u); // XMP allows no document type declaration
    const Bytes broken = withMetadata([](std::string packet) { return packet.substr(0, 200); });
    EXPECT_EQ(failedRules(validated(broken, "2b")).count("6.6.2.1-4"), 1u);
    // PDF/A-1 has no rule of well-formed metadata, but a packet cut short specifies no
    // identification.
    EXPECT_EQ(failedRules(validated(broken, "1b")).count("6.7.11-1"), 1u);
    EXPECT_EQ(failedRules(validated(PdfFixture::pdfaClaim(), "1b")).count("6.7.11-1"), 0u);
    // Nesting deeper than the XML reader allows makes the packet ill-formed.
    const Bytes deep = withMetadata([](std::string packet) {
        std::string nested = "<pdfaExtension:schemas xmlns:pdfaExtension="
                             "\"http://www.aiim.org/pdfa/ns/extension/\">";
        for (int level = 0; level < 5000; ++level) {
            nested += "<rdf:Bag><rdf:li rdf:parseType=\"Resource\">";
        }
        return replaced(packet, "</rdf:RDF>",
                        "<rdf:Description rdf:about=\"\">" + nested +
                            "</rdf:Description></rdf:RDF>");
    });
    EXPECT_EQ(failedRules(validated(deep, "2b")).count("6.6.2.1-4"), 1u);
    // A huge description fails each incomplete schema once and still ends.
    const Bytes huge = withMetadata([](std::string packet) {
        std::string schemas;
        for (int item = 0; item < 2000; ++item) {
            schemas += "<rdf:li rdf:parseType=\"Resource\"><pdfaSchema:prefix>p</pdfaSchema:prefix>"
                       "</rdf:li>";
        }
        return replaced(packet, "</rdf:RDF>",
                        replaced(extensionSchema, "<rdf:li rdf:parseType=\"Resource\">",
                                 schemas + "<rdf:li rdf:parseType=\"Resource\">") +
                            "</rdf:RDF>");
    });
    EXPECT_EQ(resultOf(validated(huge, "2b"), "6.6.2.3.3", 2).outcome.failed(), 2000u);
    const Bytes utf32 = PdfFixture::utf32Metadata();
    EXPECT_EQ(failedRules(validated(utf32, "2b")).count("6.6.2.1-5"), 1u);
}

// The output profile's header values fill the rule's message; a version 4 profile passes.
TEST(PdfaRules, OutputProfileHeadersAreReadWithLittleCms) {
    const ValidationReport versionFive = validated(withOutputProfile(iccHeader(5)), "2b");
    const RuleResult& five = resultOf(versionFive, "6.2.3", 1);
    ASSERT_EQ(five.outcome.failed(), 1u);
    EXPECT_NE(five.outcome.failures()[0].detail.find("Device Class = mntr, color space = RGB , "
                                                     "version = 5"),
              std::string::npos)
        << five.outcome.failures()[0].detail;
    const ValidationReport versionFour = validated(withOutputProfile(iccHeader(4)), "2b");
    const RuleResult& four = resultOf(versionFour, "6.2.3", 1);
    EXPECT_EQ(four.outcome.failed(), 0u);
    EXPECT_EQ(four.outcome.passed(), 1u);
}

// Each flavour's conformance rule accepts the levels its set names: a level A file meets B.
TEST(PdfaRules, ConformanceLevelsFollowEachFlavoursSet) {
    const Bytes levelA = withMetadata([](std::string packet) {
        return replaced(packet, ">B</pdfaid:conformance>", ">A</pdfaid:conformance>");
    });
    EXPECT_EQ(resultOf(validated(levelA, "2b"), "6.6.4", 3).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(levelA, "2a"), "6.6.4", 3).outcome.failed(), 0u);
    EXPECT_EQ(resultOf(validated(PdfFixture::pdfaClaim(), "2u"), "6.6.4", 3).outcome.failed(), 1u);
}

} // namespace
} // namespace pelorin::validator
