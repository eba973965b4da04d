/*
 * Checks how positioned glyphs are joined into lines of text, using page content built by hand
 * instead of a parsed PDF. A small builder appends runs and their glyphs with exact boxes, then
 * feeds the glyphs by index, in drawing order, to the joiner and takes the finished lines. The
 * expected spaces and line breaks therefore follow from simple sums over x, y, advance and font
 * size. Later tests fill in marked content or call the joiner directly to look at its segments.
 */
#include "core/pdf/TextLines.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

// Builds page content by hand: each run places its glyphs one after another along a baseline,
// every glyph `advance` points wide and one em (`size`) high.
class Page {
public:
    // A run of single-character glyphs; `gaps[i]` points of extra space before glyph i.
    Page& run(const std::string& text, double x, double y, double size, double advance = 6,
              std::vector<double> gaps = {}, int markedContent = -1) {
        // The run's index and first glyph are taken from the current sizes, before anything is
        // appended, so runs and glyphs must be added in step.
        TextRun run;
        run.firstGlyph = content.glyphs.size();
        run.pageFontSize = size;
        run.markedContent = markedContent;
        const int index = static_cast<int>(content.runs.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A gap shifts this glyph and those after it. Glyphs beyond the end of `gaps` get no
            // extra space.
            x += i < gaps.size() ? gaps[i] : 0;
            TextGlyph glyph;
            glyph.text = std::string(1, text[i]);
            // The box reaches below and above the baseline: at size 10 and y 700 it spans 698 to
            // 708.
            glyph.box = {x, y - 0.2 * size, x + advance, y + 0.8 * size};
            glyph.run = index;
            content.glyphs.push_back(glyph);
            x += advance;
        }
        run.glyphCount = text.size();
        content.runs.push_back(run);
        return *this;
    }

    // A run drawn downwards, as text turned by 90 degrees.
    Page& verticalRun(const std::string& text, double x, double y, double size,
                      std::vector<double> gaps) {
        // Here the text advances by lowering y, 6 points a glyph, and the font size is the width
        // of the box instead of its height.
        const int index = static_cast<int>(content.runs.size());
        TextRun run;
        run.pageFontSize = size;
        for (std::size_t i = 0; i < text.size(); ++i) {
            y -= i < gaps.size() ? gaps[i] : 0;
            TextGlyph glyph;
            glyph.text = std::string(1, text[i]);
            glyph.box = {x, y - 6, x + size, y};
            glyph.run = index;
            content.glyphs.push_back(glyph);
            y -= 6;
        }
        content.runs.push_back(run);
        return *this;
    }

    // Joins the whole page in drawing order and keeps just the text of the lines.
    std::vector<std::string> lines(double maxGap = 3) const {
        TextLines joined(content, maxGap);
        for (std::size_t i = 0; i < content.glyphs.size(); ++i) {
            joined.add(i);
        }
        std::vector<std::string> texts;
        for (const auto& line : joined.take()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    // Open to the tests, which add marked content entries here for runs to refer to by index.
    PageContent content;
};

using Lines = std::vector<std::string>;

TEST(TextLines, GapsBecomeSpacesAndBaselinesBecomeLines) {
    struct Case {
        const char* name;
        Page page;
        Lines expected;
    };
    // With an advance of 6, "Hi" from 72 ends at 84. A next run at 90 leaves 6 points, 0.6 of the
    // font size, and gets a space; one at 84.5 leaves half a point and gets none. In the
    // superscript case "2" starts at 78, where "x" ends, and ends at 84, so the space comes before
    // "y" at 90.
    const Case cases[] = {
        {"a gap of half an em is a word break",
         Page().run("Hi", 72, 700, 10).run("you", 90, 700, 10),
         {"Hi you"}},
        {"kerning is no word break",
         Page().run("Hi", 72, 700, 10).run("you", 84.5, 700, 10),
         {"Hiyou"}},
        {"a drawn space is not doubled",
         Page().run("Hi", 72, 700, 10).run(" you", 90, 700, 10),
         {"Hi you"}},
        {"a positioning offset inside one run",
         Page().run("Hiyou", 72, 700, 10, 6, {0, 0, 5}),
         {"Hi you"}},
        {"the next baseline is the next line",
         Page().run("Hi", 72, 700, 10).run("you", 72, 686, 10),
         {"Hi", "you"}},
        {"a superscript stays on its line",
         Page().run("x", 72, 700, 10).run("2", 78, 704, 6).run("y", 90, 700, 10),
         {"x2 y"}},
        {"a step back to the line start is a new line",
         Page().run("Hello", 72, 700, 10).run("you", 72, 700, 10),
         {"Hello", "you"}},
        {"text turned by 90 degrees measures gaps along its line",
         Page().verticalRun("Hiyou", 300, 500, 10, {0, 0, 5}),
         {"Hi you"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.page.lines(), c.expected) << c.name;
    }
}

TEST(TextLines, AGapWiderThanTheLimitStartsAnotherLine) {
    // "Name" ends at 96, so 204 points, over twenty times the font size, lie before "Value". An
    // infinite limit keeps both on one line, with a single space.
    const auto page = Page().run("Name", 72, 700, 10).run("Value", 300, 700, 10);
    EXPECT_EQ(page.lines(), (Lines{"Name", "Value"}));
    EXPECT_EQ(page.lines(std::numeric_limits<double>::infinity()), (Lines{"Name Value"}));
}

TEST(TextLines, ActualTextStandsForTheGlyphsOfItsSequence) {
    Page page;
    MarkedContentEntry span;
    span.tag = "Span";
    span.actualText = "fi";
    page.content.markedContent.push_back(span);
    MarkedContentEntry inner;
    inner.tag = "Span";
    // The inner sequence has no replacement text of its own; its parent index leads to entry 0,
    // which has it.
    inner.parent = 0;
    page.content.markedContent.push_back(inner);
    // The runs touch (66, 72, 78), so no spaces arise. "f" lies directly in the outer sequence and
    // "i" in the nested one, yet "fi" must appear once; repeated for each glyph, it would give
    // "xfifine".
    page.run("x", 60, 700, 10).run("f", 66, 700, 10, 6, {}, 0).run("i", 72, 700, 10, 6, {}, 1);
    page.run("ne", 78, 700, 10);
    EXPECT_EQ(page.lines(), (Lines{"xfine"}));
}

TEST(TextLines, SegmentsTellWhichRunDrewWhichText) {
    const auto page = Page().run("Hi", 72, 700, 10).run("you", 90, 700, 10);
    TextLines joined(page.content);
    for (std::size_t i = 0; i < page.content.glyphs.size(); ++i) {
        joined.add(i);
    }
    const auto lines = joined.take();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].segments.size(), 2u);
    // The segment's offsets index the joined line, with `end` exclusive: in "Hi you" the second
    // run covers 3 to 6, after the inserted space. Its three glyphs run from 90 to 108, which is
    // also the right edge of the line.
    const auto& second = lines[0].segments[1];
    EXPECT_EQ(second.run, 1u);
    EXPECT_EQ(lines[0].text.substr(second.begin, second.end - second.begin), "you");
    EXPECT_DOUBLE_EQ(second.box.x0, 90);
    EXPECT_DOUBLE_EQ(lines[0].box.x1, 108);
    EXPECT_DOUBLE_EQ(lines[0].fontSize, 10);
}

TEST(TextLines, JoinedLinesAreTrimmedAndSpaced) {
    // The fourth line keeps its default empty text. Neither it nor the blank one may leave an
    // extra space in the result.
    std::vector<TextLine> lines(4);
    lines[0].text = " First line ";
    lines[1].text = "   ";
    lines[2].text = "second";
    EXPECT_EQ(joinLines(lines), "First line second");
    EXPECT_EQ(joinLines({}), "");
}

} // namespace
} // namespace pelorin
