/*
 * Checks how a raw heading becomes a readable title and how the headings a user approves become
 * nested outline entries. Titles borrow the spelling of a matching page line or, failing that,
 * have letter-spaced text closed up. Nesting works on the approved headings alone, in document
 * order, by comparing their levels.
 */
#include "core/checks/HeadingOutline.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(HeadingOutline, ReadableTitles) {
    const std::vector<std::string> lines{"Contents", "  Annual   Report ", "---", "Résumé"};
    struct Case {
        const char* heading;
        std::vector<std::string> lines;
        const char* title;
    };
    // Without a matching line, spaced letters are joined only when single letters clearly
    // dominate. They are 9 of 10 pieces in the row that becomes ABCDEFGHIJK, but 2 of 3 in "A B
    // CD", which stays as it is.
    const Case cases[] = {
        {"ANNUAL  REPORT", lines, "Annual Report"},
        {"RESUME", lines, "RESUME"}, // é is a letter of its own, so no line matches
        {"résumé", lines, "Résumé"},
        {"***", lines, "---"}, // no letters or digits: the first such line
        {"S U M M A R Y", {}, "SUMMARY"},
        {"A B CD", {}, "A B CD"},
        {"A B C DE F G H I J K", {}, "ABCDEFGHIJK"},
        {"A B C DE FG HI JK", {}, "A B C DE FG HI JK"}, // 3 of 7 pieces
        {"A  B  C  D", {}, "ABCD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeadingOutline::readable(c.heading, c.lines), c.title) << c.heading;
    }
    EXPECT_EQ(HeadingOutline::clean(" a\t\nb  c "), "a b c");
}

TEST(HeadingOutline, ApprovedHeadingsNestByLevel) {
    const auto proposalOf = [](std::vector<std::int64_t> levels) {
        HeadingOutlineProposal proposal;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            proposal.headings.push_back(
                {"h" + std::to_string(i), levels[i], "Title " + std::to_string(i), 1});
        }
        return proposal;
    };
    const auto parents = [](const std::vector<OutlineEntry>& entries) {
        std::vector<int> indices;
        for (const auto& entry : entries) {
            // A parent id that matches no entry would give entries.size() as its index, so a
            // dangling reference cannot pass for a root, which is -1.
            const auto parent = std::ranges::find(entries, entry.parent, &OutlineEntry::id);
            indices.push_back(entry.parent ? static_cast<int>(parent - entries.begin()) : -1);
        }
        return indices;
    };
    const std::set<std::string> all{"h0", "h1", "h2", "h3", "h4"};
    // Each heading hangs from the nearest earlier one of a lower level. The level 3 heading at
    // index 3 therefore goes under index 2, not index 1.
    const auto nested = HeadingOutline::approved(proposalOf({1, 2, 2, 3, 1}), all);
    EXPECT_EQ(parents(nested), (std::vector<int>{-1, 0, 0, 2, -1}));
    EXPECT_EQ(nested[3].title, "Title 3");
    EXPECT_EQ(nested[3].page, 1);
    EXPECT_EQ(nested[3].element, "h3") << "it leads to the heading's tag too";
    EXPECT_NE(nested[0].id, nested[1].id);
    // A level 2 heading with nothing before it is a root, and the level 1 heading after it does
    // not adopt it.
    EXPECT_EQ(parents(HeadingOutline::approved(proposalOf({2, 1}), all)),
              (std::vector<int>{-1, -1}));
    // Unselected headings do not take part in the nesting.
    EXPECT_EQ(parents(HeadingOutline::approved(proposalOf({1, 2, 3}), {"h0", "h2"})),
              (std::vector<int>{-1, 0}));
    // With both possible ancestors left out, a level 3 heading becomes a root.
    EXPECT_EQ(parents(HeadingOutline::approved(proposalOf({1, 2, 3}), {"h2"})),
              (std::vector<int>{-1}));
    EXPECT_TRUE(HeadingOutline::approved(proposalOf({1}), {}).empty());
}

} // namespace
} // namespace pelorin
