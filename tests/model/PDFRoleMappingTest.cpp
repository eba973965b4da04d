/*
 * Covers reading, identity and comparison of PDFRoleMapping records, from JSON texts and from
 * records built in code. A mapping has no id key of its own: id() answers with the custom name.
 */
#include "core/model/PDFRoleMapping.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(PDFRoleMapping, ReadsUnusedRolesAndIsIdentifiedByItsCustomName) {
    const auto mapping = test::expectRoundTrip<PDFRoleMapping>(
        R"({"custom":"Subhead","standard":"H2","uses":0,"invalid_standard_override":false})");
    EXPECT_EQ(mapping.id(), "Subhead");
    // Zero uses is a valid count, kept as a number and not treated as missing.
    EXPECT_EQ(mapping.uses, 0);
}

TEST(PDFRoleMapping, EveryKeyIsRequired) {
    // A null fails at its key just as a missing key does, so no default steps in for either.
    const test::BrokenDocument cases[] = {
        {"no custom", R"({"standard":"P","uses":1,"invalid_standard_override":false})", "custom"},
        {"no uses", R"({"custom":"A","standard":"P","invalid_standard_override":false})", "uses"},
        {"null override",
         R"({"custom":"A","standard":"P","uses":1,"invalid_standard_override":null})",
         "invalid_standard_override"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFRoleMapping>(broken);
}

TEST(PDFRoleMapping, RoleNamesCompareExactly) {
    // Each unequal record below changes a single field of base.
    const PDFRoleMapping base{"Subhead", "H2", 3, false};
    EXPECT_EQ(base, (PDFRoleMapping{"Subhead", "H2", 3, false}));
    EXPECT_NE(base, (PDFRoleMapping{"subhead", "H2", 3, false}));
    EXPECT_NE(base, (PDFRoleMapping{"Subhead", "H2", 4, false}));
    EXPECT_NE(base, (PDFRoleMapping{"Subhead", "H2", 3, true}));
}

} // namespace
} // namespace pelorin
