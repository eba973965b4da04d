// XMP values read from their RDF forms and judged against the value types of the predefined
// schemas.

#include "validator/XmpValueTypes.h"
#include "validator/XmpPacket.h"
#include "validator/XmpPredefinedSchemas.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::validator {
namespace {

using XmpPredefinedSchemas::Edition;

// A packet with one rdf:Description holding `properties`, with the prefixes the cases use.
std::string packet(const std::string& properties) {
    // The properties land as child elements of the one rdf:Description, so a case may use only the
    // prefixes bound here: rdf, ex and stDim, besides the built-in xml. An unbound prefix would
    // break the packet's namespaces and not test the value.
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>)"
           R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF )"
           R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
           R"(<rdf:Description rdf:about="" xmlns:ex="http://example.org/ns/" )"
           R"(xmlns:stDim="http://ns.adobe.com/xap/1.0/sType/Dimensions#">)" +
           properties + R"(</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";
}

// Whether the one property of the packet is of the type.
bool valueMatches(const std::string& property, const std::string& type) {
    // The value goes through the whole packet reader, so a case covers both the reading of the RDF
    // form and the judgement of its type.
    const XmpPacket read = XmpPacket::parse(packet(property));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a function that returns bool.
    EXPECT_TRUE(read.tree.validSerialization) << property;
    EXPECT_EQ(read.tree.properties.size(), 1u) << property;
    // The expectations above do not stop the function, so the empty check keeps the index in
    // range. The false it then returns could agree with a row that expects false, but the failed
    // expectations still fail the test.
    return !read.tree.properties.empty() &&
           XmpValueTypes::matches(read.tree.properties[0].value, type);
}

// Rows that expect false must still be valid RDF, since valueMatches also expects a valid
// serialization; only the value may be at fault. One bad item rejects a whole array: in the Seq
// Integer row 8 passes and 8.0 does not. The container kind counts too, so a Bag is no Seq.
TEST(XmpValueTypes, JudgesEachFormAndSimpleType) {
    const struct {
        const char* property;
        const char* type;
        bool matches;
    } cases[] = {
        {"<ex:p>42</ex:p>", "Integer", true},
        {"<ex:p>-7</ex:p>", "Integer", true},
        {"<ex:p>2.0</ex:p>", "Integer", false},
        {"<ex:p>4/1</ex:p>", "Closed Choice of Integer", false},
        {"<ex:p>-0.5</ex:p>", "Real", true},
        {"<ex:p>13/1</ex:p>", "Real", false},
        {"<ex:p>True</ex:p>", "Boolean", true},
        {"<ex:p>true</ex:p>", "Boolean", false},
        {"<ex:p>2016-02-01T13:19:21+01:00</ex:p>", "Date", true},
        {"<ex:p>2016</ex:p>", "Date", true},
        {"<ex:p>Date: 2016-02-01</ex:p>", "Date", false},
        {"<ex:p>-1/3</ex:p>", "Rational", true},
        {"<ex:p>0.3</ex:p>", "Rational", false},
        {"<ex:p>67,19,26S</ex:p>", "GPSCoordinate", true},
        {"<ex:p>43,40.5W</ex:p>", "GPSCoordinate", true},
        {"<ex:p>43,40,53</ex:p>", "GPSCoordinate", false},
        {R"(<ex:p rdf:resource="http://example.org/"/>)", "URI", true},
        {"<ex:p><rdf:Seq><rdf:li>A</rdf:li></rdf:Seq></ex:p>", "Seq ProperName", true},
        {"<ex:p><rdf:Bag><rdf:li>A</rdf:li></rdf:Bag></ex:p>", "Seq ProperName", false},
        {"<ex:p>A</ex:p>", "Seq ProperName", false},
        {"<ex:p><rdf:Seq><rdf:li>8</rdf:li><rdf:li>8.0</rdf:li></rdf:Seq></ex:p>", "Seq Integer",
         false},
        {R"(<ex:p><rdf:Alt><rdf:li xml:lang="x-default">T</rdf:li></rdf:Alt></ex:p>)", "Lang Alt",
         true},
        {"<ex:p><rdf:Alt><rdf:li>T</rdf:li></rdf:Alt></ex:p>", "Lang Alt", false},
        // A qualified value is judged by its rdf:value.
        {"<ex:p><rdf:Bag><rdf:li><rdf:Description><rdf:value>v</rdf:value><ex:q>s</ex:q>"
         "</rdf:Description></rdf:li></rdf:Bag></ex:p>",
         "Bag Text", true},
        // Structures: their fields in the type's namespace, each of its type.
        {R"(<ex:p rdf:parseType="Resource"><stDim:w>8.5</stDim:w><stDim:unit>inch</stDim:unit>)"
         "</ex:p>",
         "Dimensions", true},
        {R"(<ex:p><rdf:Description stDim:w="8.5" stDim:h="11"/></ex:p>)", "Dimensions", true},
        {R"(<ex:p rdf:parseType="Resource"><stDim:w>wide</stDim:w></ex:p>)", "Dimensions", false},
        {R"(<ex:p rdf:parseType="Resource"><stDim:depth>1</stDim:depth></ex:p>)", "Dimensions",
         false},
        {R"(<ex:p rdf:parseType="Resource"><ex:w>1</ex:w></ex:p>)", "Dimensions", false},
        {"<ex:p>w:720, h: 480</ex:p>", "Dimensions", false},
        // A type the checker does not know (an extension's own) admits any value.
        {"<ex:p>anything</ex:p>", "Box", true},
    };
    // The property and the type are both printed on failure, since the same value appears under
    // different types.
    for (const auto& c : cases) {
        EXPECT_EQ(valueMatches(c.property, c.type), c.matches) << c.property << " as " << c.type;
    }
}

// Each PDF/A part admits the schemas of its edition of the XMP Specification.
TEST(XmpValueTypes, PredefinedPropertiesFollowTheEdition) {
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    const std::string photoshop = "http://ns.adobe.com/photoshop/1.0/";
    const std::string dynamicMedia = "http://ns.adobe.com/xmp/1.0/DynamicMedia/";
    using XmpPredefinedSchemas::propertyType;
    // A property that the edition has yields the name of its type, in the form that
    // XmpValueTypes::matches takes; one it lacks yields an empty result, which the EXPECT_FALSE
    // lines look for.
    EXPECT_EQ(propertyType(xmp, "CreateDate", Edition::Xmp2004), "Date");
    EXPECT_FALSE(propertyType(xmp, "Label", Edition::Xmp2004));
    EXPECT_EQ(propertyType(xmp, "Label", Edition::Xmp2005), "Text");
    EXPECT_FALSE(propertyType(dynamicMedia, "videoFrameSize", Edition::Xmp2004));
    EXPECT_EQ(propertyType(dynamicMedia, "videoFrameSize", Edition::Xmp2005), "Dimensions");
    // The edition decides the type as well as the presence of a property: this one is a single
    // Text in the earlier edition and a Bag Text in the later.
    EXPECT_EQ(propertyType(photoshop, "SupplementalCategories", Edition::Xmp2004), "Text");
    EXPECT_EQ(propertyType(photoshop, "SupplementalCategories", Edition::Xmp2005), "Bag Text");
    // Namespace and name must both match. Here the namespace is known and the name is not; in the
    // next line CreateDate is a known name in a foreign namespace.
    EXPECT_FALSE(propertyType(xmp, "Author", Edition::Xmp2005));
    EXPECT_FALSE(propertyType("http://example.org/ns/", "CreateDate", Edition::Xmp2005));
}

// RDF that XMP does not allow, and packets written in UTF-32, which libxml2 does not read itself.
TEST(XmpValueTypes, ReadsTheSerializationsXmpAllows) {
    // A property element may hold a single node element; two bare children would need
    // rdf:parseType="Resource" or an rdf:Description around them.
    EXPECT_FALSE(XmpPacket::parse(packet("<ex:p><ex:a/><ex:b/></ex:p>")).tree.validSerialization);
    // The items of an rdf:Bag must be rdf:li elements.
    EXPECT_FALSE(XmpPacket::parse(packet("<ex:p><rdf:Bag><ex:item/></rdf:Bag></ex:p>"))
                     .tree.validSerialization);
    // Well-formed XML is not enough: this packet has no rdf:RDF element.
    EXPECT_FALSE(
        XmpPacket::parse("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>").tree.validSerialization);
    const std::string text = packet("<ex:p>42</ex:p>");
    // The same text is read in both byte orders. Its first character, "<", is 00 00 00 3C in
    // big-endian order and 3C 00 00 00 in little-endian order.
    for (bool bigEndian : {true, false}) {
        std::string utf32;
        for (char c : text) {
            // The brace list keeps the three zero bytes, where a string built from a C literal
            // would end at the first. Widening one char to one unit is right only for ASCII
            // characters.
            const std::string unit{'\0', '\0', '\0', c};
            utf32 += bigEndian ? unit : std::string(unit.rbegin(), unit.rend());
        }
        const XmpPacket read = XmpPacket::parse(utf32);
        EXPECT_TRUE(read.wellFormed) << bigEndian;
        // Fatal, because the next line indexes the first property.
        ASSERT_EQ(read.tree.properties.size(), 1u) << bigEndian;
        EXPECT_EQ(read.tree.properties[0].value.text, "42");
    }
}

} // namespace
} // namespace pelorin::validator
