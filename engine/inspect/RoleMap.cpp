#include "engine/inspect/RoleMap.h"

#include "core/base/PdfText.h"
#include "core/model/RoleMappingEdit.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <set>

namespace pelorin::engine {

namespace {

// Mapping table sizes stay far below this; a larger one is cut, as a hostile file may be huge.
constexpr std::size_t maximumEntries = 10'000;

} // namespace

RoleMap::RoleMap(QPDFObjectHandle roleMap) {
    if (!roleMap.isDictionary()) {
        return;
    }
    for (const auto& key : roleMap.getKeys()) {
        if (targets_.size() >= maximumEntries) {
            break;
        }
        auto target = ObjectValues::name(roleMap.getKey(key));
        if (key.size() > 1 && !target.empty()) {
            targets_.emplace(PdfText::nameText(std::string_view(key).substr(1)), std::move(target));
        }
    }
}

bool RoleMap::isStandard(std::string_view role) {
    return std::ranges::binary_search(standardStructureRoles, role);
}

std::string RoleMap::effectiveRole(const std::string& role) const {
    std::set<std::string_view> passed;
    std::string_view current = role;
    for (int step = 0; step <= maximumChain; ++step) {
        if (isStandard(current)) {
            return std::string(current);
        }
        const auto target = targets_.find(current);
        if (target == targets_.end()) {
            return std::string(current);
        }
        if (!passed.insert(current).second) {
            break;
        }
        current = target->second;
    }
    return role;
}

std::vector<PDFRoleMapping>
RoleMap::entries(const std::map<std::string, std::int64_t>& uses) const {
    const auto usesOf = [&uses](const std::string& role) {
        const auto found = uses.find(role);
        return found == uses.end() ? std::int64_t{0} : found->second;
    };
    std::map<std::string, PDFRoleMapping> byRole;
    for (const auto& [custom, target] : targets_) {
        byRole[custom] = {custom, effectiveRole(target), usesOf(custom), isStandard(custom)};
    }
    for (const auto& [role, count] : uses) {
        if (!isStandard(role) && count > 0 && !byRole.contains(role)) {
            byRole[role] = {role, "", count, false};
        }
    }
    std::vector<PDFRoleMapping> result;
    result.reserve(byRole.size());
    for (auto& [role, entry] : byRole) {
        result.push_back(std::move(entry));
    }
    return result;
}

} // namespace pelorin::engine
