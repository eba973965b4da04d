#include "core/evidence/ReviewCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace pelorin {
namespace {

std::vector<std::string> idsStartingWith(std::string_view prefix) {
    std::vector<std::string> ids;
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        if (criterion.id.starts_with(prefix))
            ids.emplace_back(criterion.id);
    }
    return ids;
}

TEST(ReviewCatalog, HoldsSixtyFourUniqueCriteriaInItsGroups) {
    std::set<std::string_view> ids;
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        EXPECT_FALSE(criterion.id.empty());
        EXPECT_FALSE(criterion.category.empty()) << criterion.id;
        EXPECT_FALSE(criterion.title.empty()) << criterion.id;
        EXPECT_TRUE(criterion.guidance.ends_with('.')) << criterion.id;
        ids.insert(criterion.id);
    }
    EXPECT_EQ(ids.size(), 64u);
    EXPECT_EQ(idsStartingWith("WCAG-").size(), 55u);
    EXPECT_EQ(idsStartingWith("PDF-").size(), 7u);
    EXPECT_EQ(idsStartingWith("AT-").size(), 2u);
}

TEST(ReviewCatalog, RequiresExactlyTheSevenPdfAndReaderChecks) {
    std::vector<std::string> required;
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        if (criterion.required)
            required.emplace_back(criterion.id);
    }
    EXPECT_EQ(required,
              (std::vector<std::string>{"PDF-CONTENT", "PDF-ARTIFACTS", "PDF-TEXT", "PDF-STRUCTURE",
                                        "PDF-SECURITY", "AT-PRIMARY", "AT-SECONDARY"}));
}

TEST(ReviewCatalog, KeepsTheStandardsNumberingOrder) {
    const std::vector<std::string> wcag = idsStartingWith("WCAG-");
    const auto position = [&](const std::string& id) {
        return std::find(wcag.begin(), wcag.end(), id) - wcag.begin();
    };
    EXPECT_EQ(wcag.front(), "WCAG-1.1.1");
    EXPECT_EQ(wcag.back(), "WCAG-4.1.3");
    EXPECT_LT(position("WCAG-1.4.5"), position("WCAG-1.4.10"));
    EXPECT_LT(position("WCAG-2.4.7"), position("WCAG-2.4.11"));
    EXPECT_EQ(ReviewCatalog::criteria[55].id, "PDF-CONTENT");
    EXPECT_EQ(ReviewCatalog::criteria[61].id, "PDF-SECURITY");
    EXPECT_EQ(ReviewCatalog::criteria[62].id, "AT-PRIMARY");
    EXPECT_EQ(ReviewCatalog::criteria[63].id, "AT-SECONDARY");
}

TEST(ReviewCatalog, WcagTitlesStartWithTheirNumberAndAMiddleDot) {
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        if (!criterion.id.starts_with("WCAG-"))
            continue;
        const std::string number(criterion.id.substr(5));
        EXPECT_TRUE(criterion.title.starts_with(number + " \u00B7 ")) << criterion.title;
    }
    EXPECT_EQ(ReviewCatalog::find("WCAG-1.1.1")->title, "1.1.1 · Meaningful alternatives");
    EXPECT_EQ(ReviewCatalog::find("WCAG-1.4.3")->category, "Perception");
    EXPECT_EQ(ReviewCatalog::find("WCAG-4.1.3")->category, "Compatibility");
}

TEST(ReviewCatalog, FindsOnlyExactIds) {
    struct Case {
        const char* id;
        bool found;
    };
    const Case cases[] = {
        {"WCAG-1.4.3", true},  {"PDF-TABLES", true},  {"AT-SECONDARY", true}, {"wcag-1.4.3", false},
        {"pdf-tables", false}, {"WCAG-4.1.1", false}, {"WCAG-1.4.3 ", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReviewCatalog::find(c.id) != nullptr, c.found) << c.id;
    }
}

TEST(ReviewCatalog, ReferencesWcagOrTheMatterhornProtocol) {
    EXPECT_EQ(ReviewCatalog::find("WCAG-2.5.8")->reference(), ReviewCriterion::wcagReference);
    EXPECT_EQ(ReviewCatalog::find("PDF-TABLES")->reference(), ReviewCriterion::matterhornReference);
    EXPECT_EQ(ReviewCatalog::find("AT-SECONDARY")->reference(),
              ReviewCriterion::matterhornReference);
}

} // namespace
} // namespace pelorin
