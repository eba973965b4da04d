/*
 * Checks how AdvisoryFacts is read from JSON, written back and compared. One full record feeds
 * both the round trip and the equality test, while short records cover null, unknown and faulty
 * input. A faulty record must fail with the path of the exact key at fault, so the cases pair each
 * document with the path expected.
 */
#include "core/checks/AdvisoryFacts.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

// The second colour line has an empty kind and no context, which sets a required but empty string
// beside an absent optional one. The equality test changes entries by index, so it needs one
// invisible run and two colour lines, the first with a context.
constexpr const char* everyKey =
    R"({"reason":"","invisible":[{"page":1,"text":"Scanned words","over_image":true}],)"
    R"("color_lines":[{"page":2,"kind":"words","text":"Required","color":"#FF0000",)"
    R"("context":"Fields in red are required","neighbor_color":"#000000"},)"
    R"({"page":3,"kind":"","text":"Total","color":"red","neighbor_color":"black"}],)"
    R"("color_phrases":[{"page":4,"phrase":"the red items","context":"See the red items below."}]})";

TEST(AdvisoryFacts, FullRecordRoundTrips) {
    const auto facts = test::expectRoundTrip<AdvisoryFacts>(everyKey);
    ASSERT_EQ(facts.colorLines.size(), 2u);
    EXPECT_EQ(facts.colorLines[0].context, "Fields in red are required");
    EXPECT_FALSE(facts.colorLines[1].context);
    // An empty string is kept as a value, unlike the missing context above, which reads as no
    // value.
    EXPECT_EQ(facts.colorLines[1].kind, "");
    EXPECT_TRUE(facts.invisible.at(0).overImage);
    EXPECT_EQ(facts.colorPhrases.at(0).phrase, "the red items");
}

TEST(AdvisoryFacts, EmptyListsAndNullContextAndUnknownKeysRead) {
    // The unknown key "version" is skipped, and empty lists with an empty reason equal a
    // default-constructed record.
    const auto empty = test::readRecord<AdvisoryFacts>(
        R"({"version":2,"reason":"","invisible":[],"color_lines":[],"color_phrases":[]})");
    EXPECT_EQ(empty, AdvisoryFacts{});
    const auto line = test::readRecord<AdvisoryFacts::ColorLine>(
        R"({"page":1,"kind":"line","text":"t","color":"a","context":null,"neighbor_color":"b",)"
        R"("extra":[1]})");
    EXPECT_FALSE(line.context);
    // A null context is written by leaving its key out, and the unknown "extra" is not carried
    // over.
    EXPECT_EQ(test::writeRecord(line),
              R"({"page":1,"kind":"line","text":"t","color":"a","neighbor_color":"b"})");
}

TEST(AdvisoryFacts, BrokenDocumentsFailAtTheirPath) {
    // Paths join keys with dots and count list entries from 0. In the second case the first colour
    // line is complete and the next lacks its neighbour colour, hence color_lines[1]. A page of
    // 1.5 is refused, not rounded, and a null list is not taken for an empty one.
    const BrokenDocument cases[] = {
        {"no reason", R"({"invisible":[],"color_lines":[],"color_phrases":[]})", "reason"},
        {"line without neighbour colour",
         R"({"reason":"","invisible":[],"color_lines":[{"page":1,"kind":"k","text":"t",)"
         R"("color":"c","neighbor_color":"n"},{"page":1,"kind":"k","text":"t","color":"c"}],)"
         R"("color_phrases":[]})",
         "color_lines[1].neighbor_color"},
        {"over_image as text",
         R"({"reason":"","invisible":[{"page":1,"text":"t","over_image":"yes"}],)"
         R"("color_lines":[],"color_phrases":[]})",
         "invisible[0].over_image"},
        {"phrase without context",
         R"({"reason":"","invisible":[],"color_lines":[],"color_phrases":[{"page":1,"phrase":"p"}]})",
         "color_phrases[0].context"},
        {"fractional page",
         R"({"reason":"","invisible":[{"page":1.5,"text":"t","over_image":false}],)"
         R"("color_lines":[],"color_phrases":[]})",
         "invisible[0].page"},
        {"null list", R"({"reason":"","invisible":null,"color_lines":[],"color_phrases":[]})",
         "invisible"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<AdvisoryFacts>(broken);
}

TEST(AdvisoryFacts, EqualityComparesEveryField) {
    const auto base = test::readRecord<AdvisoryFacts>(everyKey);
    auto precomposed = base;
    // These bytes are é as one code point, U+00E9. Below, the same letter is e followed by the
    // combining accent U+0301. The bytes differ but the text is canonically equivalent, so the two
    // records must compare equal.
    precomposed.invisible[0].text = "Caf\xC3\xA9";
    auto decomposed = base;
    decomposed.invisible[0].text = "Cafe\xCC\x81";
    auto otherReason = base;
    otherReason.reason = "The page layout facts could not be read.";
    auto otherColor = base;
    // Only the case differs from "red", and that is enough to make the records unequal.
    otherColor.colorLines[1].color = "Red";
    auto noContext = base;
    noContext.colorLines[0].context.reset();
    auto notOverImage = base;
    notOverImage.invisible[0].overImage = false;
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_NE(base, otherReason);
    EXPECT_NE(base, otherColor);
    EXPECT_NE(base, noContext);
    EXPECT_NE(base, notOverImage);
}

} // namespace
} // namespace pelorin
