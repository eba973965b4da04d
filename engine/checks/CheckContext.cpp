#include "engine/checks/CheckContext.h"

#include "engine/inspect/Numbers.h"

namespace pelorin::engine {

CheckContext::CheckContext(const PDFInspection& checked, const InspectionFacts& known)
    : inspection(checked), facts(known) {
    for (const auto& node : inspection.nodes) {
        byId_.try_emplace(node.id, &node);
    }
}

const PDFNode* CheckContext::node(const std::string& id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

std::string CheckContext::parentRole(const PDFNode& child) const {
    const auto* parent = child.parent ? node(*child.parent) : nullptr;
    return parent == nullptr ? std::string() : parent->effectiveRole;
}

std::vector<const PDFNode*> CheckContext::withRole(std::string_view role) const {
    std::vector<const PDFNode*> found;
    for (const auto& node : inspection.nodes) {
        if (node.effectiveRole == role) {
            found.push_back(&node);
        }
    }
    return found;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return Numbers::integer(static_cast<std::int64_t>(count)) + " " +
           std::string(count == 1 ? one : many);
}

std::string sentences(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        if (!part.empty()) {
            joined += (joined.empty() ? "" : " ") + part;
        }
    }
    return joined;
}

void Problems::add(std::size_t count, std::string_view one, std::string_view many,
                   std::string_view rest) {
    if (count > 0) {
        sentences_.push_back(counted(count, one, many) + std::string(rest));
    }
}

Finding Problems::result(std::string_view id, std::string_view title, std::string passed) const {
    if (!sentences_.empty()) {
        return finding(id, title, InspectionChecks::fail, sentences(sentences_));
    }
    return finding(id, title, InspectionChecks::pass, std::move(passed));
}

Finding finding(std::string_view id, std::string_view title, std::string_view status,
                std::string detail) {
    return {std::string(id), std::string(title), std::string(status), std::move(detail)};
}

} // namespace pelorin::engine
