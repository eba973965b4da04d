#include "validator/RoleMap.h"

#include <gtest/gtest.h>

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
