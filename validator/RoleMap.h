#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin::validator {

// A structure type and the namespace dictionary it belongs to (null: the default namespace,
// that of ISO 32000-1).
struct NamespacedType {
    std::string type;
    QPDFObjectHandle space;
};

// The structure tree's /RoleMap, the namespace role maps (/RoleMapNS) of PDF 2.0, and the
// standard structure types of ISO 32000-1 (14.8.4) and ISO 32000-2 (14.8.6).
class RoleMap {
public:
    RoleMap() = default;
    explicit RoleMap(QPDFObjectHandle roleMap);

    static bool isStandard(std::string_view type);

    // The standard type a structure type stands for: a standard type is itself; any other type
    // follows the role map until it reaches a standard type. Nothing when the chain ends on a
    // non-standard type, on a value that is not a name, or runs in a circle.
    std::optional<std::string> standardType(const std::string& type) const;

    // The standard type of a type in a namespace (ISO 32000-2, 14.8.6): a type of the PDF 1.7
    // or PDF 2.0 standard namespace that is standard there is itself; other types follow the
    // namespace's /RoleMapNS, and types of the default namespace the /RoleMap. Nothing when the
    // chain ends on a non-standard type or runs longer than real maps do (a circle).
    std::optional<std::string> standardType(const NamespacedType& type) const;

    // One step of the namespace role maps: the type and namespace a /RoleMapNS entry maps
    // `from` to (a name value maps into the default namespace); nothing when it has no entry.
    static std::optional<NamespacedType> mappedInNamespace(const NamespacedType& from);

    // Whether following the role map from `type` comes back to a type already passed.
    bool isCircular(const std::string& type) const;

    // The mapped type of an entry; nothing when the key is absent or its value is not a name.
    std::optional<std::string> target(const std::string& type) const;

    const std::map<std::string, std::optional<std::string>>& entries() const { return entries_; }

private:
    std::map<std::string, std::optional<std::string>> entries_;
};

} // namespace pelorin::validator
