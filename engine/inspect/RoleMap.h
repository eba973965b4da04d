#pragma once

#include "core/model/PDFRoleMapping.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// The document's role map (/RoleMap of the structure tree root): which standard structure type
// each custom type stands for.
//
// The effective role of a structure type: a standard type of ISO 32000-1 (section 14.8.4) is its
// own effective role and is never looked up, even when the role map redefines it (which PDF/UA
// forbids). Any other type follows the role map from name to name until a standard type is
// reached; a chain that ends at an unmapped custom type gives that type. A chain that returns
// to a name it passed, or that is longer than `maximumChain`, is broken: the effective role is
// then the type as written.
class RoleMap {
public:
    static constexpr int maximumChain = 32;

    RoleMap() = default;
    // `roleMap` is the /RoleMap dictionary; anything else reads as an empty role map.
    explicit RoleMap(QPDFObjectHandle roleMap);

    std::string effectiveRole(const std::string& role) const;

    // The standard structure types of ISO 32000-1.
    static bool isStandard(std::string_view role);

    // One entry per custom type: every key of the role map, and every non-standard type that
    // `uses` counts but the role map leaves unmapped (with an empty `standard`). `standard` is
    // where the entry leads now (the effective role of its target); `invalidStandardOverride`
    // marks a key that is a standard type. Sorted by `custom`.
    std::vector<PDFRoleMapping> entries(const std::map<std::string, std::int64_t>& uses) const;

private:
    std::map<std::string, std::string, std::less<>> targets_;
};

} // namespace pelorin::engine
