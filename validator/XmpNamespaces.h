#pragma once

#include <string_view>

// The XML namespaces of the XMP schemas the validator's metadata rules read (ISO 16684-1,
// ISO 19005 and ISO 14289 identification and extension schemas).
namespace pelorin::validator::XmpNamespaces {

inline constexpr std::string_view rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view xml = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view dc = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view pdf = "http://ns.adobe.com/pdf/1.3/";
inline constexpr std::string_view xmp = "http://ns.adobe.com/xap/1.0/";
inline constexpr std::string_view pdfaId = "http://www.aiim.org/pdfa/ns/id/";
inline constexpr std::string_view pdfuaId = "http://www.aiim.org/pdfua/ns/id/";
inline constexpr std::string_view pdfaExtension = "http://www.aiim.org/pdfa/ns/extension/";

} // namespace pelorin::validator::XmpNamespaces
