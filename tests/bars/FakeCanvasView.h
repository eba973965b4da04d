#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasView.h"

#include <string>
#include <vector>

namespace pelorin::test {

// A page view that records every command it is given, in order, and moves as a page view does.
class FakeCanvasView final : public CanvasView {
public:
    int pages = 0;
    std::optional<int> index;
    double scale = 1.0;
    bool autoScales = false;
    std::vector<std::string> commands;

    int pageCount() const override { return pages; }
    std::optional<int> currentPageIndex() const override { return index; }
    double scaleFactor() const override { return scale; }

    void goToPreviousPage() override { commands.push_back("previous"); }
    void goToNextPage() override { commands.push_back("next"); }
    void setAutoScales(bool on) override {
        autoScales = on;
        commands.push_back(on ? "auto on" : "auto off");
    }
    void setScaleFactor(double value) override {
        scale = value;
        commands.push_back("scale");
    }
    void zoomIn() override { commands.push_back("zoom in"); }
    void zoomOut() override { commands.push_back("zoom out"); }
};

} // namespace pelorin::test
