// Colour, button state, role mapping and Unicode map edits of the draft's optional lists.

#include "core/model/ButtonStateEdit.h"
#include "core/model/ColorEdit.h"
#include "core/model/RoleMappingEdit.h"
#include "core/model/UnicodeMapEdit.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

// The round trip proves only that the edits can be stored; whether they suit a PDF is decided
// elsewhere.
TEST(RepairEdits, RoundTripExactlyAsWritten) {
    // A colour in lower-case digits is kept as it is, not normalised.
    EXPECT_EQ(test::expectRoundTrip<ColorEdit>(R"({"id":"c1","color":"#18202b"})"),
              (ColorEdit{"c1", "#18202b"}));
    EXPECT_EQ(test::expectRoundTrip<ButtonStateEdit>(R"({"id":"f1","state":"Off"})"),
              (ButtonStateEdit{"f1", "Off"}));
    const auto mapping =
        test::expectRoundTrip<RoleMappingEdit>(R"({"custom":"Heading1","standard":"H1"})");
    // The JSON has no id key, so the custom name serves as the id.
    EXPECT_EQ(mapping.id(), "Heading1");
    // An empty mapping list can be read, although SemanticRepair::validate rejects such an edit.
    EXPECT_EQ(test::expectRoundTrip<UnicodeMapEdit>(R"({"font_id":"F1","mappings":[]})"),
              (UnicodeMapEdit{"F1", {}}));
    EXPECT_EQ(test::expectRoundTrip<UnicodeMapEdit>(
                  R"({"font_id":"F1","mappings":[{"code":"01","text":"fi"}]})"),
              (UnicodeMapEdit{"F1", {{"01", "fi"}}}));
}

TEST(RepairEdits, BrokenDocumentsFailAtTheirPath) {
    // The braces hold a label, the JSON text and the path at which reading must fail.
    test::expectFailsAtPath<ColorEdit>({"no colour", R"({"id":"c"})", "color"});
    test::expectFailsAtPath<ButtonStateEdit>({"numeric state", R"({"id":"f","state":1})", "state"});
    test::expectFailsAtPath<RoleMappingEdit>({"no standard", R"({"custom":"X"})", "standard"});
    // Paths count list entries from zero: the first mapping is complete, so the missing text is
    // reported at mappings[1].
    const BrokenDocument maps[] = {
        {"no mappings", R"({"font_id":"F"})", "mappings"},
        {"mapping without text",
         R"({"font_id":"F","mappings":[{"code":"1","text":"a"},{"code":"2"}]})",
         "mappings[1].text"},
        {"numeric font", R"({"font_id":1,"mappings":[]})", "font_id"},
    };
    for (const auto& broken : maps)
        test::expectFailsAtPath<UnicodeMapEdit>(broken);
}

TEST(RepairEdits, CodesAndNamesCompareExactly) {
    // Both spell the same colour, but the strings are compared as written.
    EXPECT_NE((ColorEdit{"c", "#AABBCC"}), (ColorEdit{"c", "#aabbcc"}));
    EXPECT_NE((ButtonStateEdit{"f", "Yes"}), (ButtonStateEdit{"f", "yes"}));
    EXPECT_NE((RoleMappingEdit{"Heading", "H1"}), (RoleMappingEdit{"heading", "H1"}));
    // Mapped text is the exception to exact comparison: the composed and decomposed forms are
    // equal.
    EXPECT_EQ((UnicodeMapEdit{"F", {{"1", "\xC3\xA9"}}}),
              (UnicodeMapEdit{"F", {{"1", "e\xCC\x81"}}}));
    // The same two mappings in another order make a different edit.
    EXPECT_NE((UnicodeMapEdit{"F", {{"1", "a"}, {"2", "b"}}}),
              (UnicodeMapEdit{"F", {{"2", "b"}, {"1", "a"}}}));
}

} // namespace
} // namespace pelorin
