/*
 * Turns a chain of parent-linked path steps into text, collecting them from the innermost step up
 * to the root and writing them in reverse.
 */
#include "core/json/JsonPath.h"

#include <vector>

namespace pelorin::json {

std::string Path::text() const {
    std::vector<const Path*> chain;
    for (const Path* step = this; step != nullptr && step->kind_ != Kind::root;
         step = step->parent_) {
        chain.push_back(step);
    }
    std::string result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path& step = **it;
        if (step.kind_ == Kind::index) {
            result += '[';
            result += std::to_string(step.position_);
            result += ']';
        } else {
            // A dot goes only between steps: key nodes, index 3, key actual_text grows as "nodes",
            // "nodes[3]", "nodes[3].actual_text".
            if (!result.empty())
                result += '.';
            result += step.name_;
        }
    }
    return result;
}

} // namespace pelorin::json
