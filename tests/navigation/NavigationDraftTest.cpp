// The navigation editor's bookmark and page-label modes: the tree listing, rearranging,
// parent choice, destinations and label ranges.

#include "Pelorin/model/tools/BookmarkDraft.h"
#include "tests/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::NavigationTest;

constexpr const char* parentRefusal =
    "Bookmark parents must exist, without cycles or more than 32 levels.";

// A chain of `count` bookmarks, each the child of the one before.
std::vector<OutlineEntry> chain(int count) {
    std::vector<OutlineEntry> entries;
    for (int level = 0; level < count; ++level)
        entries.push_back(
            {"c" + std::to_string(level),
             level == 0 ? std::nullopt : std::optional("c" + std::to_string(level - 1)),
             "Level " + std::to_string(level), 1});
    return entries;
}

TEST(BookmarkDraft, ListsDepthFirstAndLeavesOutWhatNoTopLevelEntryReaches) {
    const std::vector<OutlineEntry> entries{
        {"b1", "b", "B one", 1},        {"a", std::nullopt, "A", 1}, {"b", std::nullopt, "B", 1},
        {"lost", "missing", "Lost", 1}, {"x", "y", "Cycle x", 1},    {"y", "x", "Cycle y", 1},
        {"a1", "a", "A one", 1},        {"b1a", "b1", "B one a", 1}};
    std::vector<std::string> listed;
    for (const OutlineEntry& entry : BookmarkDraft::ordered(entries))
        listed.push_back(entry.id);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "a1", "b", "b1", "b1a"}));
    // The rows list the same entries, each with its depth.
    std::vector<std::pair<std::string, std::int64_t>> rows;
    for (const BookmarkDraft::Row& row : BookmarkDraft::rows(entries))
        rows.emplace_back(entries[row.index].id, row.depth);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"a", 0}, {"a1", 1}, {"b", 0}, {"b1", 1}, {"b1a", 2}}));
    EXPECT_EQ(BookmarkDraft::depth(entries, entries[7]), 2);
    EXPECT_EQ(BookmarkDraft::depth(entries, entries[3]), 1) << "a dangling parent is one level";
    EXPECT_EQ(BookmarkDraft::depth(entries, entries[4]), BookmarkDraft::maximumDepth)
        << "a cycle stops at the deepest level";

    // 33 entries reach depth 32 and are all listed; a 34th is too deep.
    const std::vector<OutlineEntry> deep = chain(34);
    const std::vector<OutlineEntry> shown = BookmarkDraft::ordered(deep);
    ASSERT_EQ(shown.size(), 33u);
    EXPECT_EQ(BookmarkDraft::depth(deep, shown.back()), 32);

    // Repeated ids list their children under each, within bounds.
    std::vector<OutlineEntry> repeated{{"r", std::nullopt, "R", 1}};
    for (int copy = 0; copy < 200; ++copy)
        repeated.push_back({"r", "r", "R again", 1});
    EXPECT_LE(BookmarkDraft::ordered(repeated).size(), repeated.size() * 33);
}

TEST_F(NavigationTest, RemovePromotesChildrenInPlaceAndSelectsTheFirst) {
    model.load();
    model.setSelected("a");
    model.remove();
    EXPECT_EQ(model.entries(),
              (std::vector<OutlineEntry>{{"a1", std::nullopt, "Scope", std::nullopt},
                                         {"a2", std::nullopt, "Terms", std::nullopt},
                                         {"b", std::nullopt, "Body", std::nullopt}}));
    EXPECT_EQ(model.selected(), "a1");

    while (!model.entries().empty())
        model.remove();
    EXPECT_FALSE(model.selected());
    EXPECT_EQ(model.selectedEntry(), nullptr) << "the right pane is empty";
}

TEST_F(NavigationTest, MovesOnlyAmongSiblings) {
    model.load();
    const std::vector<OutlineEntry> loaded = model.entries();
    model.setSelected("a");
    model.move(-1);
    EXPECT_EQ(model.entries(), loaded) << "Earlier on the first sibling";
    model.setSelected("a2");
    model.move(+1);
    EXPECT_EQ(model.entries(), loaded) << "Later on the last child: never to another level";
    model.move(-1);
    EXPECT_EQ(ids(model.entries()), (std::vector<std::string>{"a", "a2", "a1", "b"}));
    EXPECT_EQ(model.selected(), "a2");
    model.setSelected("a");
    model.move(+1);
    EXPECT_EQ(ids(model.entries()), (std::vector<std::string>{"b", "a2", "a1", "a"}))
        << "top-level entries swap places; the children between keep theirs";
    EXPECT_EQ(ids(model.ordered()), (std::vector<std::string>{"b", "a", "a2", "a1"}));
}

TEST_F(NavigationTest, AParentChoiceIsValidatedAgainstTheWholeDraft) {
    model.load();
    std::vector<std::string> offered;
    for (const auto& choice : model.parentChoices())
        offered.push_back(choice.title + "=" + choice.value);
    EXPECT_EQ(offered, (std::vector<std::string>{"Top level=", "Scope=a1", "Terms=a2", "Body=b"}))
        << "everything but the selected entry, descendants included";

    const std::vector<OutlineEntry> loaded = model.entries();
    model.chooseParent("a1");
    EXPECT_EQ(model.error(), parentRefusal);
    EXPECT_EQ(model.entries(), loaded);
    EXPECT_EQ(model.parentValue(), "");

    model.setSelected("a2");
    model.chooseParent("");
    EXPECT_FALSE(model.error()) << "a passing choice clears the line";
    EXPECT_EQ(ids(model.ordered()), (std::vector<std::string>{"a", "a1", "a2", "b"}))
        << "Top level places it by its array position";
    EXPECT_EQ(model.depth(model.entries()[2]), 0);

    model.setSelected("a1");
    model.setTitle(" ");
    model.setSelected("b");
    model.chooseParent("a");
    EXPECT_EQ(model.error(), "Every bookmark needs a title and a valid destination. New "
                             "bookmarks need a physical page number.")
        << "refused while another bookmark has a blank title";
    EXPECT_EQ(model.parentValue(), "");

    // With no project open the choice is taken unchecked.
    host.open.reset();
    model.chooseParent("a1");
    EXPECT_EQ(model.parentValue(), "a1");
    model.setSelected("a1");
    model.chooseParent("b");
    EXPECT_EQ(model.parentValue(), "b") << "even a cycle";
    EXPECT_FALSE(model.error());
}

TEST_F(NavigationTest, OnlyTheDocumentsOwnBookmarksMayKeepTheirDestination) {
    model.load();
    EXPECT_TRUE(model.canReplaceDestination());
    EXPECT_FALSE(model.selectedEntry()->page) << "Original destination preserved";
    model.replaceDestination(true);
    EXPECT_EQ(model.selectedEntry()->page, 1);
    model.setPage(40);
    EXPECT_EQ(model.selectedEntry()->page, 10) << "the stepper stops at the last page";
    model.setPage(0);
    EXPECT_EQ(model.selectedEntry()->page, 1);
    model.replaceDestination(false);
    EXPECT_FALSE(model.selectedEntry()->page);
    EXPECT_FALSE(model.changed()) << "back to the preserved destination";

    model.addBookmark();
    const OutlineEntry* added = model.selectedEntry();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->title, "New bookmark");
    EXPECT_EQ(added->page, 1);
    EXPECT_FALSE(added->parent);
    EXPECT_EQ(model.ordered().back().id, added->id) << "the last top-level bookmark";
    EXPECT_FALSE(model.canReplaceDestination()) << "a new bookmark always keeps its page";

    host.open.reset();
    model.setSelected("a");
    EXPECT_FALSE(model.canReplaceDestination()) << "disabled without a project";
}

// The fixture tagged: on page 5 a paragraph, a heading and an artifact of the draft; the
// document's bookmark "a" already leads to a tag, "b" (page 5) only to its page.
LocalProject taggedNavigationProject() {
    LocalProject project = test::navigationProject();
    PDFInspection inspection = *project.inspection;
    const auto node = [](const char* id, const char* role, std::optional<std::string> parent,
                         std::optional<std::int64_t> page) {
        PDFNode made;
        made.id = id;
        made.role = made.effectiveRole = role;
        made.parent = std::move(parent);
        made.page = page;
        return made;
    };
    inspection.nodes = {node("1 0", "Document", std::nullopt, 1), node("2 0", "H1", "1 0", 1),
                        node("3 0", "P", "1 0", 5), node("4 0", "H2", "1 0", 5)};
    inspection.nodeMarks = std::map<std::string, std::vector<PDFMark>>{
        {"3 0", {PDFMark{5, "text", "Beans  grow fast.", std::nullopt, std::nullopt}}},
        {"4 0", {PDFMark{5, "text", "Sowing", std::nullopt, std::nullopt}}}};
    (*inspection.outline)[0].element = "2 0";
    project.inspection = inspection;
    return project;
}

// A bookmark that leads to a page but not to a tag is given an element of its destination page,
// headings first; one that already leads to a tag offers none; the draft keeps the choice with
// the original destination, and a new page drops it again.
TEST_F(NavigationTest, ABookmarkToAPageIsGivenATagOnThatPage) {
    host.open = taggedNavigationProject();
    model.load();
    EXPECT_EQ(model.tagChoices(), std::nullopt) << "\"Intro\" already leads to a tag";

    model.setSelected("b");
    EXPECT_EQ(model.destinationPage(), 5) << "the page its kept destination leads to";
    const std::vector<NavigationModel::TagChoice> onPageFive{
        {"No tag (page only)", ""},
        {"Heading 2 · Sowing", "4 0"},
        {"Paragraph · Beans grow fast.", "3 0"}};
    EXPECT_EQ(model.tagChoices(), onPageFive);
    EXPECT_EQ(model.tagValue(), "");
    model.chooseTag("4 0");
    EXPECT_EQ(model.tagValue(), "4 0");
    EXPECT_TRUE(model.changed());
    model.save();
    ASSERT_EQ(host.stores.size(), 1u);
    const OutlineEntry& stored = host.stores.back().outline.back();
    EXPECT_EQ(stored.page, std::nullopt) << "its destination kept";
    EXPECT_EQ(stored.element, "4 0");

    model.load();
    model.setSelected("b");
    EXPECT_EQ(model.tagValue(), "4 0") << "the draft's choice comes back";
    model.replaceDestination(true);
    EXPECT_EQ(model.tagValue(), "") << "a new page no longer leads to that tag";
    model.addBookmark();
    ASSERT_TRUE(model.tagChoices());
    EXPECT_EQ(model.tagChoices()->at(1).value, "2 0") << "a new bookmark on page 1, heading first";
}

TEST_F(NavigationTest, LabelRangesAddAfterTheLastOneEntered) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> pages; // the ranges before "Add label range"
        std::int64_t added;
    };
    const std::vector<Case> cases{
        {"empty: page 1", {}, 1},
        {"last on 4: page 5", {1, 4}, 5},
        {"last entered, not the highest", {1, 8, 3}, 4},
        {"last on the last page: that page again", {1, 10}, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        model.load();
        while (!model.labels().empty())
            model.removeLabelRange(0);
        for (std::size_t index = 0; index < test.pages.size(); ++index) {
            model.addLabelRange();
            model.setLabelPage(index, test.pages[index]);
        }
        model.addLabelRange();
        EXPECT_EQ(model.labels().back(), (PageLabelRange{test.added, "D", "", 1}));
    }
    model.save();
    EXPECT_EQ(model.error(), "Page-label ranges start on physical page 1, increase without "
                             "duplicates and use a positive start number.");
}

TEST_F(NavigationTest, AddingStopsAtOneRangePerPage) {
    LocalProject project = *host.open;
    PDFInspection inspection = *project.inspection;
    inspection.pageCount = 2;
    project.inspection = inspection;
    host.open = project;
    model.load();
    EXPECT_FALSE(model.canAddLabelRange()) << "two ranges, two pages";
    model.removeLabelRange(1);
    EXPECT_TRUE(model.canAddLabelRange());

    model.setLabelStart(0, 0);
    EXPECT_EQ(model.labels()[0].start, 1);
    model.setLabelStart(0, 2'000'000);
    EXPECT_EQ(model.labels()[0].start, NavigationModel::maximumStart);
    model.setLabelPage(0, 3);
    EXPECT_EQ(model.labels()[0].page, 2) << "no later than the last page";

    // "Prefix only" with an empty prefix is a valid range.
    model.setLabelPage(0, 1);
    model.setLabelStart(0, 1);
    model.setLabelStyle(0, "");
    model.setLabelPrefix(0, "");
    model.save();
    EXPECT_FALSE(model.error());
    ASSERT_EQ(host.stores.size(), 1u);
    EXPECT_EQ(host.stores[0].labels, (std::vector<PageLabelRange>{{1, "", "", 1}}));
}

} // namespace
} // namespace pelorin
