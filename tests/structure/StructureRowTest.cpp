#include "core/structure/StructureRow.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(StructureRow, NamesRolesForPeople) {
    const std::pair<const char*, const char*> cases[] = {
        {"H3", "Heading 3"},
        {"H0", "Heading 0"},
        {"H\xD9\xA3", "Heading \xD9\xA3"}, // ARABIC-INDIC DIGIT THREE is numeric
        {"H", "Heading"},
        {"H10", "H10"},
        {"Hx", "Hx"},
        {"TH", "Header cell"},
        {"LBody", "List text"},
        {"Artifact", "Decorative (not read aloud)"},
        {"Document", "Document"},
        {"Table", "Table"},
        {"p", "p"},
        {"", ""},
    };
    for (const auto& [role, name] : cases)
        EXPECT_EQ(StructureRow::name(role), name) << role;
}

} // namespace
} // namespace pelorin
