#include "validator/RoleMap.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

namespace pelorin::validator {
namespace {

RoleMap roleMap(const std::string& syntax) {
    return RoleMap(QPDFObjectHandle::parse(syntax));
}

TEST(RoleMap, FollowsChainsToAStandardType) {
    RoleMap map = roleMap("<< /Standard /TextBody /TextBody /P /Lower /p /Loop1 /Loop2 "
                          "/Loop2 /Loop1 /Empty () /Heading /H1 >>");
    EXPECT_EQ(map.standardType("P"), "P");
    EXPECT_EQ(map.standardType("Standard"), "P");
    EXPECT_EQ(map.standardType("Heading"), "H1");
    EXPECT_EQ(map.standardType("Lower"), std::nullopt); // p is not P
    EXPECT_EQ(map.standardType("Loop1"), std::nullopt);
    EXPECT_EQ(map.standardType("Empty"), std::nullopt);
    EXPECT_EQ(map.standardType("Unmapped"), std::nullopt);
}

// Types of a namespace follow its /RoleMapNS into other namespaces; a name value maps into the
// default namespace, whose types follow the /RoleMap; a circle ends without a type.
TEST(RoleMap, FollowsNamespaceRoleMapsToAStandardType) {
    QPDFObjectHandle pdf2 = QPDFObjectHandle::parse("<< /NS (http://iso.org/pdf2/ssn) >>");
    QPDFObjectHandle pdf17 = QPDFObjectHandle::parse("<< /NS (http://iso.org/pdf/ssn) >>");
    QPDFObjectHandle html = QPDFObjectHandle::parse("<< /NS (http://www.w3.org/1999/xhtml) >>");
    // A namespace that names itself is an indirect object, as in a file: its owner ends the
    // reference circle.
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle loop = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /NS (urn:loop) >>"));
    QPDFObjectHandle roles = QPDFObjectHandle::newDictionary();
    roles.replaceKey("/h1", QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/H1"), pdf2}));
    roles.replaceKey("/aside",
                     QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/Aside"), pdf2}));
    roles.replaceKey("/div", QPDFObjectHandle::newName("/Chapter"));
    roles.replaceKey("/blockquote",
                     QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/Aside"), pdf17}));
    html.replaceKey("/RoleMapNS", roles);
    loop.replaceKey("/RoleMapNS", QPDFObjectHandle::newDictionary());
    loop.getKey("/RoleMapNS")
        .replaceKey("/A", QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/A"), loop}));
    const RoleMap map = roleMap("<< /Chapter /Sect /FENote /Note >>");
    const QPDFObjectHandle none = QPDFObjectHandle::newNull();
    const std::pair<NamespacedType, std::optional<std::string>> cases[] = {
        {{"FENote", pdf2}, "FENote"},         // standard in PDF 2.0 ...
        {{"FENote", none}, "Note"},           // ... but not in the default namespace
        {{"H12", pdf2}, "H12"},               // any heading level in PDF 2.0
        {{"H7", pdf17}, std::nullopt},        // PDF 1.7 stops at H6
        {{"h1", html}, "H1"},                 // through RoleMapNS
        {{"aside", html}, "Aside"},           // into PDF 2.0
        {{"div", html}, "Sect"},              // a name: the default namespace and its RoleMap
        {{"blockquote", html}, std::nullopt}, // Aside is not a PDF 1.7 type
        {{"span", html}, std::nullopt},       // not mapped
        {{"A", loop}, std::nullopt},          // a circle
    };
    for (const auto& [type, standard] : cases) {
        EXPECT_EQ(map.standardType(type), standard) << type.type;
    }
}

TEST(RoleMap, FindsCircularMappings) {
    RoleMap map = roleMap("<< /LI /LI /A /B /B /A /C /P >>");
    EXPECT_TRUE(map.isCircular("LI"));
    EXPECT_TRUE(map.isCircular("A"));
    EXPECT_FALSE(map.isCircular("C"));
}

TEST(RoleMap, KnowsTheStandardTypes) {
    for (const char* type : {"Document", "Form", "TOCI", "Formula", "H6", "Warichu"}) {
        EXPECT_TRUE(RoleMap::isStandard(type)) << type;
    }
    for (const char* type : {"p", "H7", "Book", "", "Artifact"}) {
        EXPECT_FALSE(RoleMap::isStandard(type)) << type;
    }
}

} // namespace
} // namespace pelorin::validator
