#include "validator/GlyphNames.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

TEST(ValidatorGlyphNames, KnowsListNamesUnicodeFormsSuffixesAndLigatures) {
    const std::pair<const char*, bool> cases[] = {
        {"grave", true},       {"a", true},       {"Aacute", true},    {"uni0041", true},
        {"uni00410042", true}, {"u1F600", true},  {"a.sc", true},      {"f_f_i", true},
        {"gravee", false},     {"uni041", false}, {"uni004g", false},  {"u12", false},
        {".notdef", false},    {"", false},       {"f_gravee", false}, {"g123", false},
    };
    for (const auto& [name, known] : cases) {
        EXPECT_EQ(isKnownGlyphName(name), known) << name;
    }
}

} // namespace
} // namespace pelorin::validator
