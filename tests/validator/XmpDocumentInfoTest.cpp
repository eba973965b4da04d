#include "validator/XmpDocumentInfo.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

// A PDF date and an XMP date are equivalent when they name one instant, whatever their time zones
// and however many optional fields they write.
TEST(XmpDocumentInfo, DatesAreComparedAsInstants) {
    struct Case {
        const char* pdf;
        const char* xmp;
        bool equivalent;
    };
    const Case cases[] = {
        {"D:20150310171921+01'00'", "2015-03-10T17:19:21+01:00", true},
        {"D:20150310171921+01'00'", "2015-03-10T16:19:21Z", true},
        {"D:20150310171921+01'00", "2015-03-10T17:19:21.25+01:00", true},
        {"D:2015031017", "2015-03-10T17:00Z", true},
        {"D:2015", "2015", true},
        {"D:20150310171921+01'00'", "2015-03-10T17:19:22+01:00", false},
        {"D:20150310171921+01'00'", "2015-03-10T17:19:21+02:00", false},
        {"D:20150310171921Z", "2015-03-10 17:19:21", false},
        {"not a date", "2015-03-10T17:19:21Z", false},
        {"D:20150310171921+01'00'", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(datesAreEquivalent(c.pdf, c.xmp), c.equivalent) << c.pdf << " / " << c.xmp;
    }
}

// The properties are read whether written as elements or as attributes; dc:title and
// dc:description give their x-default item, dc:creator all its items.
TEST(XmpDocumentInfo, ReadsTheInformationProperties) {
    const XmpDocumentInfo info = XmpDocumentInfo::parse(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
   <dc:title><rdf:Alt><rdf:li xml:lang="de">Titel</rdf:li>
    <rdf:li xml:lang="x-default">Title</rdf:li></rdf:Alt></dc:title>
   <dc:creator><rdf:Seq><rdf:li>One</rdf:li><rdf:li>Two</rdf:li></rdf:Seq></dc:creator>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:pdf="http://ns.adobe.com/pdf/1.3/" pdf:Producer="Maker">
   <pdf:Keywords>a, b</pdf:Keywords>
  </rdf:Description>
 </rdf:RDF></x:xmpmeta>)");
    EXPECT_EQ(info.title, "Title");
    EXPECT_EQ(info.creators, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(info.producer, "Maker");
    EXPECT_EQ(info.keywords, "a, b");
    EXPECT_FALSE(info.description);
    EXPECT_FALSE(XmpDocumentInfo::parse("<x:xmpmeta").title);
}

} // namespace
} // namespace pelorin::validator
