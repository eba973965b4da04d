#include "engine/repair/ContentMarker.h"

#include "core/base/LocalError.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

using Claim = ContentMarker::Claim;

// A range is widened to the text objects and marked-content sequences it cuts through when that
// takes in nothing of another tag.
TEST(ContentMarker, WidensARangeToTheGroupsItCuts) {
    const struct {
        const char* name;
        std::string content;
        std::size_t first;
        std::size_t last;
        std::string marked;
    } cases[] = {
        {"inside one text object", "BT (a) Tj (b) Tj ET", 2, 2,
         "BT /Artifact BMC\n(a) Tj\nEMC\n /P <</MCID 0>> BDC\n(b) Tj\nEMC\n ET"},
        {"across two text objects", "BT (a) Tj ET BT (b) Tj ET", 1, 4,
         "/P <</MCID 0>> BDC\nBT (a) Tj ET BT (b) Tj ET\nEMC\n"},
        {"out of a sequence nested in a text object", "BT /X BMC (a) Tj EMC (b) Tj ET", 2, 4,
         "BT /P <</MCID 0>> BDC\n/X BMC (a) Tj EMC (b) Tj\nEMC\n ET"},
        {"into a sequence left open", "(a) Tj /X BMC (b) Tj", 0, 2,
         "/P <</MCID 0>> BDC\n(a) Tj /X BMC (b) Tj\nEMC\n"},
        {"an inline image from its BI", "BI /W 1 /H 1 /CS /G /BPC 8 ID x EI (a) Tj", 0, 0,
         "/P <</MCID 0>> BDC\nBI /W 1 /H 1 /CS /G /BPC 8 ID x EI\nEMC\n /Artifact BMC\n(a) Tj\n"
         "EMC\n"},
    };
    for (const auto& [name, content, first, last, marked] : cases) {
        SCOPED_TRACE(name);
        const auto result = ContentMarker::mark(content, {{first, last, 0}}, {"P"});
        EXPECT_EQ(result.content, marked);
        EXPECT_EQ(result.owners, std::vector<int>{0});
    }
}

// A paragraph whose lines lie in two text objects, with a tag before and after it in the same
// text objects: each text object's part is marked on its own, each part with its MCID in stream
// order; a rule drawn between the text objects goes with the paragraph around it, and a part
// inside a sequence nested in the text object stays inside it.
TEST(ContentMarker, MarksEachTextObjectsPartApartWhenWideningTakesInAnotherTag) {
    const struct {
        const char* name;
        std::string content;
        std::vector<Claim> claims;
        std::string marked;
        std::vector<int> owners;
    } cases[] = {
        {"a rule between the text objects",
         "BT (a) Tj (b) Tj ET 0 0 5 5 re f BT (c) Tj (d) Tj ET",
         {{8, 8, 2}, {2, 2, 1}, {7, 7, 1}, {1, 1, 0}},
         "BT /H1 <</MCID 0>> BDC\n(a) Tj\nEMC\n /P <</MCID 1>> BDC\n(b) Tj\nEMC\n ET /P <</MCID "
         "2>> BDC\n0 0 5 5 re f\nEMC\n BT /P <</MCID 3>> BDC\n(c) Tj\nEMC\n /P <</MCID 4>> "
         "BDC\n(d) Tj\nEMC\n ET",
         {0, 1, 1, 1, 2}},
        {"out of a sequence in the first text object",
         "BT /Span BMC (a) Tj (b) Tj EMC ET BT (c) Tj ET",
         {{2, 2, 0}, {3, 3, 1}, {7, 7, 1}},
         "BT /Span BMC /H1 <</MCID 0>> BDC\n(a) Tj\nEMC\n /P <</MCID 1>> BDC\n(b) Tj\nEMC\n EMC "
         "ET BT /P <</MCID 2>> BDC\n(c) Tj\nEMC\n ET",
         {0, 1, 1}},
    };
    for (const auto& [name, content, claims, marked, owners] : cases) {
        SCOPED_TRACE(name);
        const auto result = ContentMarker::mark(content, claims, {"H1", "P", "P"});
        EXPECT_EQ(result.content, marked);
        EXPECT_EQ(result.owners, owners);
    }
}

// What lies between two claims of one tag goes with them unless another tag claims something
// there: an image drawn between two lines of a paragraph stays the image's.
TEST(ContentMarker, KeepsWhatAnotherTagClaimsBetweenTwoClaimsApart) {
    const std::string content = "BT (a) Tj ET /Im1 Do BT (b) Tj ET";
    const auto result =
        ContentMarker::mark(content, {{1, 1, 0}, {5, 5, 0}, {3, 3, 1}}, {"P", "Figure"});
    EXPECT_EQ(result.content, "BT /P <</MCID 0>> BDC\n(a) Tj\nEMC\n ET /Figure <</MCID 1>> "
                              "BDC\n/Im1 Do\nEMC\n BT /P <</MCID 2>> BDC\n(b) Tj\nEMC\n ET");
    EXPECT_EQ(result.owners, (std::vector<int>{0, 1, 0}));
}

// A claim from the operator that paints a path takes in the path's construction, since no
// marked content may stand inside a path object; the rule after it stays an artifact.
TEST(ContentMarker, MarksAPathFromItsConstruction) {
    const std::string content = "q 1 w 0 0 m 10 10 l 20 0 l h S Q 0 5 m 20 5 l S";
    const auto result = ContentMarker::mark(content, {{6, 6, 0}}, {"Figure"});
    EXPECT_EQ(result.content, "q 1 w /Figure <</MCID 0>> BDC\n0 0 m 10 10 l 20 0 l h S\nEMC\n Q "
                              "/Artifact BMC\n0 5 m 20 5 l S\nEMC\n");
}

// A Do whose form is marked inside is left as it is; the claims of one tag may repeat.
TEST(ContentMarker, LeavesKeptOperatorsAndRepeatedClaimsAlone) {
    const auto result = ContentMarker::mark(
        "/Fm1 Do /Fm2 Do", {{0, 0, ContentMarker::kept}, {1, 1, 0}, {1, 1, 0}}, {"Figure"});
    EXPECT_EQ(result.content, "/Fm1 Do /Figure <</MCID 0>> BDC\n/Fm2 Do\nEMC\n");
}

TEST(ContentMarker, RefusesAnOperatorThatTwoTagsClaim) {
    const struct {
        const char* name;
        std::vector<Claim> claims;
    } cases[] = {
        {"two tags", {{1, 1, 0}, {1, 2, 1}}},
        {"a tag and an artifact", {{1, 1, 0}, {1, 1, ContentMarker::artifact}}},
        {"a tag and a kept Do", {{1, 1, 0}, {1, 1, ContentMarker::kept}}},
    };
    for (const auto& [name, claims] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ContentMarker::mark("BT (a) Tj (b) Tj ET", claims, {"P", "P"}), LocalError);
    }
}

// Dropped operators (a stale sequence's BDC and EMC) are left out and group nothing: the claim
// is not widened to the stale sequence, and the unclaimed path becomes an artifact beside the
// tag rather than inside the stale sequence.
TEST(ContentMarker, LeavesOutDroppedOperatorsAndGroupsNothingByThem) {
    const std::string content = "/P <</MCID 0>> BDC BT (a) Tj ET 0 0 5 5 re f EMC";
    const auto result = ContentMarker::mark(content, {{2, 2, 0}}, {"H1"},
                                            {true, false, false, false, false, false, true});
    EXPECT_EQ(result.content,
              "  BT /H1 <</MCID 0>> BDC\n(a) Tj\nEMC\n ET /Artifact BMC\n0 0 5 5 re "
              "f\nEMC\n  ");
    EXPECT_EQ(result.owners, std::vector<int>{0});
}

// A producer that draws a logo wraps it in a /Span with /ActualText and may open that span inside
// a text object and close it after the ET, or open it before a BT and close it inside the text
// object. Such a text object does not nest with the spans, so it groups nothing: a tag that starts
// with the span takes the span in whole, and every span closes around its own glyphs alone.
TEST(ContentMarker, KeepsSpansThatCrossTextObjectsWhole) {
    const std::string content =
        "BT (or) Tj /Span <</ActualText (Xe)>> BDC ET q BT (X) Tj ET Q EMC "
        "/Span <</ActualText (TeX)>> BDC 1 0 0 1 0 0 cm BT (T) Tj EMC (at least) Tj ET";
    const auto result = ContentMarker::mark(content, {{0, 9, 0}, {11, 15, 1}}, {"P", "P"});
    EXPECT_EQ(result.content,
              "/P <</MCID 0>> BDC\nBT (or) Tj /Span <</ActualText (Xe)>> BDC ET q BT (X) Tj ET Q "
              "EMC\nEMC\n /P <</MCID 1>> BDC\n/Span <</ActualText (TeX)>> BDC 1 0 0 1 0 0 cm BT "
              "(T) Tj EMC (at least) Tj\nEMC\n ET");
    EXPECT_EQ(result.owners, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace pelorin::engine
