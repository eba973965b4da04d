#include "core/model/PDFFont.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

const char* const minimalFont =
    R"({"id":"F2","name":"Symbol","subtype":"Type1","embedded":true,"encoding":"Builtin",)"
    R"("pages":[4],"editable":false,"reason":"","codes":[]})";

TEST(PDFFont, OptionalFactsMayAllBeMissing) {
    const auto font = test::readRecord<PDFFont>(minimalFont);
    EXPECT_FALSE(font.hasUnicodeMap || font.recovery || font.recoveryReason || font.embeddable ||
                 font.embedReason);
    EXPECT_EQ(test::writeRecord(font), minimalFont);
}

TEST(PDFFont, EmbeddingFactsAreWrittenFirst) {
    const char* const full =
        R"({"embeddable":true,"embed_reason":"","id":"F1","name":"Arial","subtype":"TrueType",)"
        R"("embedded":false,"encoding":"Identity-H","pages":[1],"editable":true,)"
        R"("reason":"One code has no Unicode text.","codes":[{"code":"0003","text":""}],)"
        R"("recovery":[],"has_unicode_map":true,"recovery_reason":"No glyph names."})";
    const auto font = test::readRecord<PDFFont>(full);
    EXPECT_EQ(test::writeRecord(font), full);
    EXPECT_EQ(font.codes.at(0).id(), "0003");
    EXPECT_TRUE(font.recovery && font.recovery->empty());
}

TEST(PDFFont, BrokenFontsFailAtTheirPath) {
    const test::BrokenDocument cases[] = {
        {"no codes even when not editable",
         R"({"id":"F","name":"","subtype":"","embedded":true,"encoding":"","pages":[],)"
         R"("editable":false,"reason":""})",
         "codes"},
        {"code without text",
         R"({"id":"F","name":"","subtype":"","embedded":true,"encoding":"","pages":[],)"
         R"("editable":false,"reason":"","codes":[{"code":"1"}]})",
         "codes[0].text"},
        {"proposal without code",
         R"({"id":"F","name":"","subtype":"","embedded":true,"encoding":"","pages":[],)"
         R"("editable":false,"reason":"","codes":[],"recovery":[{"text":"a","source":""}]})",
         "recovery[0].code"},
        {"embeddable as text",
         R"({"id":"F","name":"","subtype":"","embedded":true,"encoding":"","pages":[],)"
         R"("editable":false,"reason":"","codes":[],"embeddable":"no"})",
         "embeddable"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFFont>(broken);
}

TEST(RecoveredUnicode, IsIdentifiedByItsCodeAndKeepsItsKeyOrder) {
    const auto proposal =
        test::readRecord<RecoveredUnicode>(R"({"source":"glyph name","text":"fi","code":"0C"})");
    EXPECT_EQ(proposal.id(), "0C");
    EXPECT_EQ(test::writeRecord(proposal), R"({"code":"0C","text":"fi","source":"glyph name"})");
}

} // namespace
} // namespace pelorin
