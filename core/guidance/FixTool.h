#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// The place where one issue of the guided fix queue is repaired: a tab of the document tools
// sheet, the alternative text of an element of given roles, a page of the checked output, an
// advisory check, or one of the workspaces, the inspector or the Checks section of the sidebar.
// A plain value; build it with the named constructors so that only the kind's own value is set.
struct FixTool {
    enum class Kind {
        tools,
        alternative,
        checkedPage,
        advisories,
        structure,
        navigation,
        colors,
        semantics,
        review,
        inspector,
        checks,
    };

    Kind kind = Kind::checks;
    // The tab of `tools`, or the advisory identifier of `advisories`.
    std::string name;
    // The roles of `alternative`, in the order given.
    std::vector<std::string> roles;
    // The 1-based page of `checkedPage`.
    std::int64_t page = 0;

    static FixTool tools(std::string tab) { return {Kind::tools, std::move(tab), {}, 0}; }
    static FixTool alternative(std::vector<std::string> roles) {
        return {Kind::alternative, {}, std::move(roles), 0};
    }
    static FixTool checkedPage(std::int64_t page) { return {Kind::checkedPage, {}, {}, page}; }
    static FixTool advisories(std::string check) {
        return {Kind::advisories, std::move(check), {}, 0};
    }
    static FixTool of(Kind kind) { return {kind, {}, {}, 0}; }

    bool operator==(const FixTool&) const = default;
};

} // namespace pelorin
