#pragma once

#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {

// A shown canvas of 700 by 900 pixels with its state object.
class CanvasFixture : public ::testing::Test {
protected:
    PDFCanvasState state;
    PDFCanvas canvas{state};

    CanvasFixture() {
        canvas.resize(700, 900);
        canvas.show();
    }

    // Shows `content` once its document (if any) is open.
    void show(const CanvasContent& content) {
        canvas.setContent(content);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.loading(); }, 10'000));
    }
};

} // namespace pelorin::test
