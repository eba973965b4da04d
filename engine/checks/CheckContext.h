#pragma once

#include "core/model/Finding.h"
#include "core/model/PDFInspection.h"
#include "engine/checks/InspectionChecks.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelorin::engine {

// What each check reads, with the small lookups the checks share.
class CheckContext {
public:
    CheckContext(const PDFInspection& checked, const InspectionFacts& known);

    const PDFInspection& inspection;
    const InspectionFacts& facts;

    bool tagged() const { return !inspection.nodes.empty(); }

    // The nodes whose effective role is `role`, in node order.
    std::vector<const PDFNode*> withRole(std::string_view role) const;

    // The first node with id `id`; null when there is none.
    const PDFNode* node(const std::string& id) const;

    // The effective role of the node's parent; empty for a top-level node.
    std::string parentRole(const PDFNode& node) const;

private:
    std::unordered_map<std::string, const PDFNode*> byId_;
};

// The problems one check finds, as sentences; the check fails when there is any.
class Problems {
public:
    // Adds "<count> <one or many><rest>", such as "2 links have" + " no description.", when
    // `count` is not 0.
    void add(std::size_t count, std::string_view one, std::string_view many, std::string_view rest);
    void add(std::string sentence) { sentences_.push_back(std::move(sentence)); }

    bool empty() const { return sentences_.empty(); }

    // "fail" with the problems as its detail, or "pass" with `passed` when there are none.
    Finding result(std::string_view id, std::string_view title, std::string passed) const;

private:
    std::vector<std::string> sentences_;
};

// "1 figure" or "3 figures".
std::string counted(std::size_t count, std::string_view one, std::string_view many);

// The sentences joined by single spaces.
std::string sentences(const std::vector<std::string>& parts);

Finding finding(std::string_view id, std::string_view title, std::string_view status,
                std::string detail);

} // namespace pelorin::engine
