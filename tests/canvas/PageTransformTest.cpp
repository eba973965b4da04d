#include "Pelorin/ui/widgets/canvas/PageTransform.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// An A4 crop box offset by (10, 20), shown at 2 pixels per point with its top-left at (30, 40).
struct TransformCase {
    const char* name;
    int rotate;
    QPointF bottomLeftCorner; // where the crop box's corner (10, 20) lands
    QSizeF displayed;
};

TEST(PageTransformTest, PlacesTheCropBoxCornerAsTheRotationTurnsThePage) {
    const PageRect crop{10, 20, 605, 862};
    const TransformCase cases[] = {
        {"upright: the bottom-left corner is at the bottom left",
         0,
         {30, 40 + 842 * 2},
         {595 * 2, 842 * 2}},
        {"a quarter turn clockwise brings it to the top left", 90, {30, 40}, {842 * 2, 595 * 2}},
        {"upside down it is at the top right", 180, {30 + 595 * 2, 40}, {595 * 2, 842 * 2}},
        {"three quarter turns bring it to the bottom right",
         -90,
         {30 + 842 * 2, 40 + 595 * 2},
         {842 * 2, 595 * 2}},
        {"a turn that is no multiple of 90 is ignored", 45, {30, 40 + 842 * 2}, {595 * 2, 842 * 2}},
    };
    for (const TransformCase& row : cases) {
        SCOPED_TRACE(row.name);
        const PageTransform transform({crop, row.rotate}, 2, {30, 40});
        expectNear(transform.pageToView({10, 20}), row.bottomLeftCorner);
        EXPECT_EQ(transform.pageRect(), QRectF(QPointF(30, 40), row.displayed));
        const QPointF inside(123.5, 456.25);
        expectNear(transform.viewToPage(transform.pageToView(inside)), inside);
        EXPECT_EQ(transform.pageToView(QRectF(10, 20, 595, 842)).toRect(),
                  transform.pageRect().toRect());
    }
}

} // namespace
} // namespace pelorin::test
