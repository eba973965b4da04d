/*
 * Checks what three advisory checks take from a tagged inspection: headings to propose as
 * bookmarks, passages that are hard to read, and texts whose language can be tested. Each check
 * also receives the user's PDFEdits, and values set there replace or extend the inspected ones.
 * The inspections are built by hand, so every tag in them stands for one rule about roles, pages,
 * text or language.
 */
#include "core/checks/HeadingOutline.h"
#include "core/checks/LanguageAdvisory.h"
#include "core/checks/PlainLanguage.h"
#include "core/structure/ReadingOrder.h"
#include "tests/checks/AdvisoryTesting.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::Tag;
using test::taggedWith;
using test::textMark;

TEST(HeadingProposal, QualifyingHeadingsTitlesAndCounts) {
    // Of the seven tags with roles H1 to H6, h3 to h6 are skipped, h2 is already bookmarked, and
    // h1 and h7 are proposed. The six x tags have roles that are not heading levels, such as H7,
    // H0 or lower-case h1. They are passed over without adding to the skipped count.
    auto inspection = taggedWith({
        {"h1", "H1", {textMark(2, "ANNUAL  REPORT")}},
        {"h2", "H2", {textMark(3, "Introduction ")}},
        {"h3", "H3", {textMark(std::nullopt, "No page")}},
        {"h4", "H4", {}, "", "Actual text without marks"},
        {"h5", "H5", {textMark(40, "Beyond the last page")}},
        {"h6", "H6", {textMark(2, "   ")}},
        {"x1", "H7", {textMark(2, "Not a heading")}},
        {"x2", "H10", {textMark(2, "Not a heading")}},
        {"x3", "h1", {textMark(2, "Not a heading")}},
        {"x4", "Heading", {textMark(2, "Not a heading")}},
        {"x5", "H", {textMark(2, "Not a heading")}},
        {"x6", "H0", {textMark(2, "Not a heading")}},
        {"h7", "H2", {textMark(2, "Introduction")}},
    });
    // This bookmark matches h2 by title and page, ignoring case and the trailing space. h7 has the
    // same title on page 2, so it is still proposed; a title alone is not enough.
    inspection.outline = std::vector<OutlineEntry>{{"o1", std::nullopt, "introduction", 3}};
    // Page 2 offers a line with the same letters as h1, which is why the proposal reads "Annual
    // Report" instead of the capitals in the tag.
    const auto lines = [](std::int64_t page) {
        return page == 2 ? std::vector<std::string>{"Annual Report"} : std::vector<std::string>{};
    };
    const auto proposal = HeadingOutline::proposal(inspection, {}, lines);
    ASSERT_EQ(proposal.headings.size(), 2u);
    EXPECT_EQ(proposal.headings[0], (HeadingProposal{"h1", 1, "Annual Report", 2}));
    EXPECT_EQ(proposal.headings[1], (HeadingProposal{"h7", 2, "Introduction", 2}));
    EXPECT_EQ(proposal.skipped, 4) << "no page, no marks, page 40 of 30, empty text";
    EXPECT_EQ(proposal.alreadyBookmarked, 1);
    // Without the bookmark every qualifying heading is proposed, as the count says.
    EXPECT_EQ(HeadingOutline::proposable(inspection, ReadingOrder::tags(inspection, {})), 3);

    // A replacement outline without that bookmark no longer suppresses the heading; an entry
    // without page takes the inspected page of its id.
    PDFEdits replaced;
    // An outline that is set but empty still replaces the inspected one, unlike an outline that
    // was never set.
    replaced.outline = std::vector<OutlineEntry>{};
    EXPECT_EQ(HeadingOutline::proposal(inspection, replaced).alreadyBookmarked, 0);
    replaced.outline =
        std::vector<OutlineEntry>{{"o1", std::nullopt, "INTRODUCTION", std::nullopt}};
    EXPECT_EQ(HeadingOutline::proposal(inspection, replaced).alreadyBookmarked, 1);
    PDFEdits added;
    // Added bookmarks count alongside the inspected outline. This one covers h1 and the inspected
    // entry still covers h2, which makes two.
    added.bookmarks = {{"Annual report", 2}};
    EXPECT_EQ(HeadingOutline::proposal(inspection, added, lines).alreadyBookmarked, 2);
}

TEST(PlainLanguageHints, RolesLanguagesAndPages) {
    // This makes one sentence of 41 words, long enough to earn a hint in any language, so the role
    // alone decides which tags are reported.
    std::string longSentence = "This";
    for (int i = 0; i < 40; ++i) {
        longSentence += " word";
    }
    longSentence += ".";
    auto inspection = taggedWith({
        {"p", "P", {textMark(std::nullopt, longSentence)}, "en-GB"},
        {"h", "H1", {textMark(1, longSentence)}},
        {"t", "Table", {textMark(1, longSentence)}},
        {"d", "LI", {textMark(5, longSentence)}, "de"},
        {"n", "Note", {}, "", longSentence},
    });
    inspection.language = "fr";
    const auto hints = PlainLanguage::hints(inspection, {});
    // The P, LI and Note tags give hints; the heading and the table do not. The Note has no marks
    // and is judged by its actual text.
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0].element, "p");
    EXPECT_FALSE(hints[0].page);
    EXPECT_TRUE(hints[0].readingEase) << "en-GB counts as English in a French document";
    EXPECT_EQ(hints[1].page, 5);
    EXPECT_FALSE(hints[1].readingEase);
    EXPECT_FALSE(hints[2].readingEase) << "French document language";
    PDFEdits english;
    english.language = "EN_us";
    // The Note has no language of its own and follows the document. The edited "EN_us" overrides
    // the inspected "fr", and neither its case nor its underscore keeps it from counting as
    // English.
    EXPECT_TRUE(PlainLanguage::hints(inspection, english)[2].readingEase);
}

TEST(LanguageSources, TagsFirstThenPageContentChunks) {
    const auto tagged = taggedWith({
        {"a", "P", {textMark(1, "  Some   text ")}, "de"},
        {"b", "Artifact", {textMark(1, "Running header")}},
        {"c", "P", {}},
        {"d", "P", {textMark(std::nullopt, "No page")}},
    });
    // Only the first tag is usable: the second is an artifact, the third has no text and the
    // fourth has no page.
    const auto sources = LanguageAdvisory::sources(tagged, {});
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].elementID, "a");
    EXPECT_EQ(sources[0].text, "Some text");
    EXPECT_EQ(sources[0].language, "de");

    const auto item = [](std::string id, std::int64_t page, std::string text,
                         std::string kind = "text") {
        auto made = test::contentItem(std::move(id), std::move(kind));
        made.page = page;
        made.text = std::move(text);
        return made;
    };
    // The first three texts join to 203 characters and fill a chunk, so "d" starts the next one.
    // The image item adds nothing, and a change of page always starts a new chunk, however short
    // the last one was.
    auto untagged = test::untagged({item("1", 1, std::string(100, 'a')), item("2", 1, "b"),
                                    item("3", 1, std::string(100, 'c')), item("4", 1, "d"),
                                    item("5", 1, "image", "image"), item("6", 2, "e  f")});
    const auto chunks = LanguageAdvisory::sources(untagged, {});
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].text, std::string(100, 'a') + " b " + std::string(100, 'c'));
    EXPECT_EQ(chunks[1].text, "d");
    EXPECT_EQ(chunks[2].page, 2);
    EXPECT_EQ(chunks[2].text, "e f");
    EXPECT_FALSE(chunks[2].elementID);
    // All tags are artifacts: page content is read instead.
    auto artifacts = taggedWith({{"b", "Artifact", {textMark(1, "Running header")}}});
    artifacts.content = untagged.content;
    EXPECT_EQ(LanguageAdvisory::sources(artifacts, {}).size(), 3u);
}

} // namespace
} // namespace pelorin
