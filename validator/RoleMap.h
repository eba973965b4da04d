#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin::validator {

// The structure tree's /RoleMap and the standard structure types of ISO 32000-1 (14.8.4).
class RoleMap {
public:
    RoleMap() = default;
    explicit RoleMap(QPDFObjectHandle roleMap);

    static bool isStandard(std::string_view type);

    // The standard type a structure type stands for: a standard type is itself; any other type
    // follows the role map until it reaches a standard type. Nothing when the chain ends on a
    // non-standard type, on a value that is not a name, or runs in a circle.
    std::optional<std::string> standardType(const std::string& type) const;

    // Whether following the role map from `type` comes back to a type already passed.
    bool isCircular(const std::string& type) const;

    // The mapped type of an entry; nothing when the key is absent or its value is not a name.
    std::optional<std::string> target(const std::string& type) const;

    const std::map<std::string, std::optional<std::string>>& entries() const { return entries_; }

private:
    std::map<std::string, std::optional<std::string>> entries_;
};

} // namespace pelorin::validator
