// The page's links among the reading-order regions, as assistive technology meets them.

#include "Pelorin/ui/widgets/canvas/CanvasChildOrder.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// A page of a heading above two paragraphs, the second in two boxes (it runs over a column), in
// default user space (y grows upwards).
const std::vector<std::vector<PageRectangle>> regions{
    {{72, 700, 400, 20}},
    {{72, 600, 400, 80}},
    {{72, 100, 200, 400}, {300, 400, 200, 100}},
};

CanvasChild link(std::size_t index) {
    return {true, index};
}
CanvasChild region(std::size_t index) {
    return {false, index};
}

TEST(CanvasChildOrder, LinksComeWhereTheyAreReadAmongTheRegions) {
    const struct {
        const char* name;
        std::vector<PageRect> links;
        std::vector<CanvasChild> order;
    } cases[] = {
        {"a link in the second paragraph is heard after the heading and that paragraph",
         {{100, 620, 150, 632}},
         {region(0), region(1), link(0), region(2)}},
        {"a link in the second box of the third region",
         {{320, 450, 360, 460}},
         {region(0), region(1), region(2), link(0)}},
        {"a link over the heading and the first paragraph goes with the one it covers most",
         {{100, 670, 150, 705}},
         {region(0), region(1), link(0), region(2)}},
        {"a link in no region comes before the first region below it",
         {{72, 760, 120, 770}, {72, 550, 120, 560}},
         {link(0), region(0), region(1), link(1), region(2)}},
        {"a link below every region comes last",
         {{72, 20, 120, 30}},
         {region(0), region(1), region(2), link(0)}},
        {"links in one region keep their order",
         {{300, 640, 330, 650}, {100, 640, 130, 650}},
         {region(0), region(1), link(0), link(1), region(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvasChildOrder(c.links, regions), c.order);
    }
    EXPECT_EQ(canvasChildOrder({{0, 0, 1, 1}, {5, 5, 6, 6}}, {}), (std::vector{link(0), link(1)}))
        << "without the overlay, the links alone";
}

// A contents page as a tagged PDF gives it: a box around the whole page (its background, tagged),
// then for each entry a bullet, the link's annotation and the text drawn under the link, which
// reaches a little past the link's box.
TEST(CanvasChildOrder, EachLinkIsMetOnceInThePlaceOfWhatItGives) {
    const std::vector<std::vector<PageRectangle>> contents{
        {{0, 0, 595, 842}},     // 0: the background
        {{60, 780, 6, 6}},      // 1: a bullet
        {{70, 776, 200, 18}},   // 2: the first link's annotation
        {{72, 775.5, 198, 19}}, // 3: its text
        {{60, 750, 6, 6}},      // 4: a bullet
        {{70, 746, 160, 18}},   // 5: the second link's annotation
        {{72, 745.5, 158, 19}}, // 6: its text
        {{72, 600, 400, 100}},  // 7: a paragraph
    };
    const std::vector<PageRect> links{{70, 776, 270, 794}, {70, 746, 230, 764}};
    EXPECT_EQ(canvasChildOrder(links, contents),
              (std::vector{region(0), region(1), link(0), region(4), link(1), region(7)}));

    // A link inside the paragraph comes after it, not after the background that holds it too.
    EXPECT_EQ(canvasChildOrder({{100, 650, 150, 662}}, contents),
              (std::vector{region(0), region(1), region(2), region(3), region(4), region(5),
                           region(6), region(7), link(0)}));

    // A link around the whole paragraph and more holds it rather than giving it (the paragraph
    // fills too little of the link's box): it is met just before it.
    EXPECT_EQ(canvasChildOrder({{60, 500, 500, 720}}, {contents[0], contents[7]}),
              (std::vector{region(0), link(0), region(1)}));
}

} // namespace
} // namespace pelorin
