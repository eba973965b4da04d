#include "engine/checks/StructureChecks.h"

#include "engine/inspect/StructureReader.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelorin::engine::StructureChecks {

namespace {

using namespace InspectionChecks;

bool isOneOf(std::string_view role, std::initializer_list<std::string_view> roles) {
    return std::ranges::find(roles, role) != roles.end();
}

// 1 to 6 for H1 to H6; 0 for anything else.
int headingLevel(std::string_view role) {
    return role.size() == 2 && role[0] == 'H' && role[1] >= '1' && role[1] <= '6' ? role[1] - '0'
                                                                                  : 0;
}

bool describes(const PDFNode& node) {
    return !node.alt.empty() || !node.actualText.empty();
}

// The id of the table that holds `node` (the nearest ancestor, or itself, with role Table).
std::optional<std::string> tableOf(const CheckContext& context, const PDFNode& node) {
    const PDFNode* current = &node;
    for (int step = 0; current != nullptr && step <= StructureReader::maximumDepth; ++step) {
        if (current->effectiveRole == "Table") {
            return current->id;
        }
        current = current->parent ? context.node(*current->parent) : nullptr;
    }
    return std::nullopt;
}

// Checks that every tag of `role` has alternative or replacement text.
Finding describedTags(const CheckContext& context, std::string_view id, std::string_view title,
                      std::string_view role, std::string_view one, std::string_view many) {
    const auto tags = context.withRole(role);
    if (tags.empty()) {
        return finding(id, title, notPresent,
                       "This PDF has no " + std::string(many) + " tagged as such.");
    }
    Problems problems;
    problems.add(static_cast<std::size_t>(std::ranges::count_if(
                     tags, [](const auto* node) { return !describes(*node); })),
                 std::string(one) + " has", std::string(many) + " have", " no alternative text.");
    return problems.result(id, title, "Every " + std::string(one) + " has alternative text.");
}

std::size_t imagesOfUntaggedPages(const PDFInspection& inspection) {
    if (!inspection.content) {
        return 0;
    }
    return static_cast<std::size_t>(std::ranges::count_if(
        *inspection.content, [](const auto& item) { return item.kind == "image"; }));
}

} // namespace

Finding readingOrder(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Reading order";
    if (!context.tagged()) {
        return finding(id, title, fail,
                       "Without tags, assistive technology reads the content in the order it was "
                       "written into the file, which may differ from the order on the page.");
    }
    return finding(id, title, needsReview,
                   "Check that the tags follow the order in which the pages should be read.");
}

Finding headings(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Headings";
    std::size_t unnumbered = 0;
    std::size_t numbered = 0;
    std::size_t skips = 0;
    int previous = 0;
    for (const auto& node : context.inspection.nodes) {
        if (node.effectiveRole == "H") {
            ++unnumbered;
        } else if (const int level = headingLevel(node.effectiveRole); level > 0) {
            ++numbered;
            skips += level > previous + 1 ? 1 : 0;
            previous = level;
        }
    }
    if (unnumbered + numbered == 0) {
        return finding(id, title, notPresent, "This PDF has no heading tags.");
    }
    Problems problems;
    if (unnumbered > 0 && numbered > 0) {
        problems.add("The document mixes numbered headings (H1 to H6) with unnumbered ones.");
    }
    problems.add(skips, "heading skips", "headings skip",
                 " a level, such as an H3 straight after an H1, or a first heading below H1.");
    return problems.result(id, title, "The headings start at the top level and never skip one.");
}

Finding alternatives(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Alternative text";
    if (!context.tagged()) {
        if (const auto images = imagesOfUntaggedPages(context.inspection); images > 0) {
            return finding(id, title, fail,
                           counted(images, "image has", "images have") +
                               " no alternative text, because the document has no tags.");
        }
    }
    return describedTags(context, id, title, "Figure", "figure", "figures");
}

Finding formulas(const CheckContext& context, std::string_view id) {
    return describedTags(context, id, "Formulas", "Formula", "formula", "formulas");
}

Finding tables(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Table headers";
    const auto tableTags = context.withRole("Table");
    if (tableTags.empty()) {
        return finding(id, title, notPresent, "This PDF has no tables tagged as such.");
    }
    std::set<std::string> referenced;
    std::size_t wrongReferences = context.facts.unresolvedHeaders;
    std::size_t misplaced = 0;
    for (const auto& node : context.inspection.nodes) {
        for (const auto& header : node.headers) {
            const auto* target = context.node(header);
            referenced.insert(header);
            wrongReferences += target == nullptr || target->effectiveRole != "TH" ? 1 : 0;
        }
        const auto parent = context.parentRole(node);
        if ((node.effectiveRole == "TR" &&
             !isOneOf(parent, {"Table", "THead", "TBody", "TFoot"})) ||
            (isOneOf(node.effectiveRole, {"TH", "TD"}) && parent != "TR")) {
            ++misplaced;
        }
    }
    std::size_t unscoped = 0;
    std::set<std::string> tablesWithHeaders;
    for (const auto* header : context.withRole("TH")) {
        unscoped += header->scope.empty() && !referenced.contains(header->id) ? 1 : 0;
        if (auto table = tableOf(context, *header)) {
            tablesWithHeaders.insert(std::move(*table));
        }
    }
    Problems problems;
    problems.add(unscoped, "header cell has", "header cells have",
                 " no scope and no data cell refers to it.");
    problems.add(wrongReferences, "header reference points", "header references point",
                 " to something other than a header cell.");
    problems.add(misplaced, "table row or cell sits", "table rows or cells sit",
                 " outside a table or a table row.");
    const auto bare = tableTags.size() - std::min(tableTags.size(), tablesWithHeaders.size());
    if (problems.empty() && bare > 0) {
        return finding(id, title, needsReview,
                       counted(bare, "table has", "tables have") +
                           " no header cells. Check whether they need them.");
    }
    return problems.result(id, title,
                           "Every header cell has a scope or is referred to by its data cells.");
}

Finding continuedTables(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Tables across pages";
    std::map<std::string, std::set<std::int64_t>> pagesOfTable;
    for (const auto* table : context.withRole("Table")) {
        pagesOfTable[table->id];
    }
    for (const auto* row : context.withRole("TR")) {
        if (const auto table = tableOf(context, *row); table && row->page) {
            pagesOfTable[*table].insert(*row->page);
        }
    }
    // A table over several pages, or a table that starts on the page after the previous one ends.
    std::size_t continued = 0;
    std::optional<std::int64_t> previousEnd;
    for (const auto* table : context.withRole("Table")) {
        const auto& pages = pagesOfTable[table->id];
        if (pages.empty()) {
            continue;
        }
        if (pages.size() > 1 || (previousEnd && *pages.begin() == *previousEnd + 1)) {
            ++continued;
        }
        previousEnd = *pages.rbegin();
    }
    if (continued == 0) {
        return finding(id, title, notPresent, "No table continues from one page to the next.");
    }
    return finding(id, title, needsReview,
                   counted(continued, "table continues", "tables continue") +
                       " across pages. Check that readers can tell which header belongs to each "
                       "cell on every page.");
}

Finding lists(const CheckContext& context, std::string_view id) {
    constexpr std::string_view title = "Lists";
    if (context.withRole("L").empty()) {
        return finding(id, title, notPresent, "This PDF has no lists tagged as such.");
    }
    std::size_t misplaced = 0;
    for (const auto& node : context.inspection.nodes) {
        const auto& role = node.effectiveRole;
        const auto parent = context.parentRole(node);
        const bool wrong = (role == "LI" && parent != "L") ||
                           (isOneOf(role, {"Lbl", "LBody"}) && parent != "LI") ||
                           (parent == "L" && !isOneOf(role, {"LI", "Caption", "L"})) ||
                           (parent == "LI" && !isOneOf(role, {"Lbl", "LBody"}));
        misplaced += wrong ? 1 : 0;
    }
    Problems problems;
    problems.add(misplaced, "list tag is", "list tags are",
                 " not arranged as list, list item, label and item text.");
    return problems.result(id, title,
                           "Every list is made of list items with their labels and item text.");
}

} // namespace pelorin::engine::StructureChecks
