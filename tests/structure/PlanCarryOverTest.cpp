#include "core/structure/PlanCarryOver.h"

#include "core/structure/StructurePlan.h"
#include "tests/structure/PlanTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using namespace test;

PDFContentItem item(const std::string& id, const std::string& kind, Ids children = {}) {
    std::optional<std::vector<PDFContentItem>> parts;
    if (!children.empty()) {
        parts.emplace();
        for (const std::string& child : children)
            parts->push_back(contentItem(child, kind));
    }
    return contentItem(id, kind, std::move(parts));
}

// One page (object 5) as the earlier engine listed it: a heading block, a paragraph whose last
// run carries a link, a picture, a link, a decorative picture and a caption drawn by a form
// XObject (object 12).
PDFInspection earlierReading() {
    return untagged({
        item("text 5.0:10..30", "text", {"run 5.0:10..12", "run 5.0:20..30"}),
        item("text 5.0:40..60", "text", {"run 5.0:40..44", "run 5.0:50..60"}),
        item("image 5.0:70", "image"),
        item("image 5.0:75", "image"),
        item("text 5.0:80/12.0:3..9", "text", {"run 5.0:80/12.0:3..9"}),
        item("link 9.0", "link"),
    });
}

// The same page as the engine reads it now: the link's run is split from the text around it, a
// drawing of paths is listed, the decorative picture is not, and the caption is two blocks.
PDFInspection laterReading() {
    return untagged({
        item("text 5.0:10..30", "text", {"run 5.0:10..12", "run 5.0:20..30"}),
        item("text 5.0:40..60", "text", {"run 5.0:40..44", "run 5.0:50..52", "run 5.0:53..60"}),
        item("drawing 5.0:61..68", "drawing", {"path 5.0:61..63", "path 5.0:65..68"}),
        item("image 5.0:70", "image"),
        item("text 5.0:80/12.0:3..5", "text", {"run 5.0:80/12.0:3..5"}),
        item("text 5.0:80/12.0:7..9", "text", {"run 5.0:80/12.0:7..9"}),
        item("link 9.0", "link"),
    });
}

Plan personsPlan() {
    Plan plan{
        element("D", "Document"),
        element("H", "H1", "D", {"text 5.0:10..30"}),
        element("P", "P", "D", {"run 5.0:40..44"}),
        element("L", "Link", "P", {"run 5.0:50..60", "link 9.0"}),
        element("F", "Figure", "D", {"image 5.0:70"}),
        element("C", "Caption", "D", {"text 5.0:80/12.0:3..9"}),
        element("A", "Artifact", std::nullopt, {"image 5.0:75"}),
    };
    find(plan, "F").alt = "A map of the garden";
    find(plan, "P").language = "en-GB";
    return plan;
}

TEST(PlanCarryOver, EachItemOfTheNewReadingGoesToTheElementThatHeldItsOperators) {
    const Plan plan = personsPlan();
    ASSERT_NO_THROW(StructurePlan::validate(plan, earlierReading()));
    ASSERT_EQ(sentenceOf([&] { StructurePlan::validate(plan, laterReading()); }),
              "Assign every page-content item exactly once.");

    const PlanCarryOver::Carried carried =
        PlanCarryOver::carry(plan, earlierReading(), laterReading());
    EXPECT_NO_THROW(StructurePlan::validate(carried.plan, laterReading()));
    EXPECT_EQ(carried.changes, (PlanCarryOver::Changes{1, 0, 2, 1}));

    ASSERT_EQ(carried.plan.size(), plan.size());
    Plan expected = plan;
    expected.pop_back(); // the artifact whose picture is no longer listed
    find(expected, "L").content = {"run 5.0:50..52", "run 5.0:53..60", "link 9.0"};
    find(expected, "C").content = {"text 5.0:80/12.0:3..5", "text 5.0:80/12.0:7..9"};
    expected.push_back(carried.plan.back());
    EXPECT_EQ(carried.plan, expected) << "ids, roles, texts, parents and order stay";
    const StructureItem& drawing = carried.plan.back();
    EXPECT_EQ(drawing.role, "Artifact");
    EXPECT_EQ(drawing.content, (Ids{"drawing 5.0:61..68"}));
    EXPECT_FALSE(drawing.parent);
    EXPECT_EQ(drawing.id.size(), 36u) << "a UUID";

    EXPECT_EQ(PlanCarryOver::carry(plan, earlierReading(), laterReading()).plan, carried.plan)
        << "the same draft carries over alike, so the history's drafts stay comparable";
}

TEST(PlanCarryOver, OtherReadings) {
    const struct {
        const char* name;
        PDFInspection before;
        PDFInspection after;
        Plan plan;
        Plan expected;
        PlanCarryOver::Changes changes;
    } cases[] = {
        {"a plan that fits comes back as it is",
         earlierReading(),
         earlierReading(),
         personsPlan(),
         personsPlan(),
         {}},
        {"runs joined go to the element of the first",
         untagged({item("text 5.0:1..9", "text", {"run 5.0:1..4", "run 5.0:6..9"})}),
         untagged({item("text 5.0:1..9", "text", {"run 5.0:1..9"})}),
         {element("P", "P", std::nullopt, {"run 5.0:1..4"}),
          element("Q", "P", std::nullopt, {"run 5.0:6..9"})},
         {element("P", "P", std::nullopt, {"text 5.0:1..9"}), element("Q", "P")},
         {0, 0, 1, 1}},
        {"a repeated drawing is another drawing",
         untagged({item("image 5.0:4", "image")}),
         untagged({item("image 5.0:4", "image"), item("image 5.0:4#2", "image")}),
         {element("F", "Figure", std::nullopt, {"image 5.0:4"})},
         {},
         {1, 0, 0, 0}},
        {"a tagged document gets no artifacts",
         untagged({item("image 5.0:4", "image")}),
         [] {
             PDFInspection after = untagged({item("image 5.0:4..6", "image")});
             after.nodes = {node("1 0", "Document")};
             return after;
         }(),
         {element("1 0", "Document"), element("F", "Figure", "1 0", {"image 5.0:4"})},
         {element("1 0", "Document"), element("F", "Figure", "1 0", {"image 5.0:4..6"})},
         {0, 0, 1, 0}},
        {"ids of no known form are held by id alone",
         untagged({item("text 5.0:9..1", "text"), item("image x:y", "image"),
                   item("text 5.0:1..", "text")}),
         untagged({item("text 5.0:1..9", "text"), item("image x:y", "image")}),
         {element("P", "P", std::nullopt, {"text 5.0:9..1", "image x:y", "text 5.0:1.."})},
         {},
         {1, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanCarryOver::Carried carried = PlanCarryOver::carry(c.plan, c.before, c.after);
        EXPECT_EQ(carried.changes, c.changes);
        if (!c.expected.empty()) {
            EXPECT_EQ(carried.plan, c.expected);
        }
        EXPECT_NO_THROW(StructurePlan::validate(carried.plan, c.after));
    }
}

} // namespace
} // namespace pelorin
