#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/PageFrame.h"

#include <vector>

namespace pelorin::engine {

// A page as a viewer shows it: its crop box, turned by its /Rotate. Boxes of page content (in
// default user space) are placed on it in points, origin at the displayed page's bottom-left
// corner, y upwards.
class DisplayedPage {
public:
    explicit DisplayedPage(const PageContent& content)
        : frame_{content.cropBox, content.rotation} {}

    // Left, bottom, right and top of `box` on the displayed page.
    std::vector<double> bounds(const PageRect& box) const;
    // The same, clipped to the displayed page: the part a viewer shows. A box that lies wholly
    // off the page keeps no area, and a corner that is not a number lies on the page's edge.
    std::vector<double> boundsOnPage(const PageRect& box) const;

    // Width and height of the displayed page.
    std::vector<double> size() const { return {frame_.displayWidth(), frame_.displayHeight()}; }

private:
    PageFrame frame_;
};

} // namespace pelorin::engine
