#include "engine/inspect/NavigationReader.h"
#include "core/pdf/PDFDocument.h"
#include "tests/engine/ObjectReading.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

using test::FixtureDocument;
using test::ref;

NavigationReader::Result navigationOf(const Bytes& bytes) {
    return test::readObjects(bytes, NavigationReader::read);
}

TEST(NavigationReader, ReadsTheOutlineAndThePageLabels) {
    const auto bytes = test::PdfFixture::outlineAndLabels();
    const auto result = navigationOf(bytes);
    ASSERT_EQ(result.outline.size(), 4u);
    std::vector<std::string> titles;
    std::vector<std::optional<std::int64_t>> pages;
    for (const auto& entry : result.outline) {
        titles.push_back(entry.title);
        pages.push_back(entry.page);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Contents", "Chapter 1", "Section 1.1", "Section 1.2"}));
    EXPECT_EQ(pages, (std::vector<std::optional<std::int64_t>>{2, 3, 3, 4}));
    EXPECT_FALSE(result.outline[0].parent);
    EXPECT_FALSE(result.outline[1].parent);
    EXPECT_EQ(result.outline[2].parent, result.outline[1].id);
    EXPECT_EQ(result.outline[3].parent, result.outline[1].id);
    EXPECT_EQ(result.pageLabels, (std::vector<PageLabelRange>{{1, "r", "", 1}, {3, "D", "A-", 1}}));

    PDFDocument document{SharedBytes(Bytes(bytes))};
    EXPECT_TRUE(NavigationReader::hasOutline(document.objects()));
}

TEST(NavigationReader, FollowsDestinationsAndSurvivesLoops) {
    FixtureDocument document;
    auto first = document.addPage(test::ContentStream());
    auto second = document.addPage(test::ContentStream());
    auto outlines = document.add("<< /Type /Outlines >>");
    auto named = document.add("<< /Title (Named) /Dest (there) >>");
    auto byName = document.add("<< /Title (By name) /Dest /here >>");
    auto action =
        document.add("<< /Title (Action) /A << /S /GoTo /D [ " + ref(first) + " /Fit ] >> >>");
    auto nowhere = document.add("<< /Title (Nowhere) /Dest [ 99 /Fit ] >>");
    outlines.replaceKey("/First", named);
    named.replaceKey("/Next", byName);
    byName.replaceKey("/Next", action);
    action.replaceKey("/Next", nowhere);
    nowhere.replaceKey("/Next", named);  // the chain loops back to the start
    action.replaceKey("/First", action); // and an item is its own child
    document.catalog().replaceKey("/Outlines", outlines);
    document.catalog().replaceKey("/Names", document.parse("<< /Dests << /Names [ (there) [ " +
                                                           ref(second) + " /Fit ] ] >> >>"));
    document.catalog().replaceKey(
        "/Dests", document.parse("<< /here << /D [ " + ref(first) + " /Fit ] >> >>"));
    document.catalog().replaceKey(
        "/PageLabels",
        document.parse(
            "<< /Nums [ 1 << /S /A /St 0 >> 0 << /S /x /P (Cover) >> 7 << /S /D >> ] >>"));

    const auto result = navigationOf(document.bytes());
    std::vector<std::string> titles;
    std::vector<std::optional<std::int64_t>> pages;
    for (const auto& entry : result.outline) {
        titles.push_back(entry.title);
        pages.push_back(entry.page);
        EXPECT_FALSE(entry.parent);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Named", "By name", "Action", "Nowhere"}));
    EXPECT_EQ(pages, (std::vector<std::optional<std::int64_t>>{2, 1, 1, std::nullopt}));
    EXPECT_EQ(result.pageLabels,
              (std::vector<PageLabelRange>{{1, "", "Cover", 1}, {2, "A", "", 1}}));
}

} // namespace
} // namespace pelorin::engine
