#pragma once

// Plans for the grouping sheet's tests: a document whose paragraphs follow one another.

#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "tests/structure/PlanTesting.h"

#include <string>

namespace pelorin::test {

// "D" with the paragraphs p1 to p`count` under it, each holding one content item, and a figure
// of another section after them.
inline Plan paragraphPlan(int count) {
    Plan plan{element("D", "Document")};
    for (int index = 1; index <= count; ++index)
        plan.push_back(
            element("p" + std::to_string(index), "P", "D", {"c" + std::to_string(index)}));
    plan.push_back(element("S", "Sect", "D"));
    plan.push_back(element("fig", "Figure", "S", {"image"}));
    return plan;
}

// The label the workspace would show: "Text of " and the id.
inline ElementLabel idLabel() {
    return [](const StructureItem& item) { return "Text of " + item.id; };
}

} // namespace pelorin::test
