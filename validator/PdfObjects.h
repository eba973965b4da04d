#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <string_view>

namespace pelorin::validator {

// Small readers over qpdf objects that never throw on a value of the wrong kind: a checker
// meets every kind of damaged dictionary and must judge it, not stop.
namespace PdfObjects {

// The value of `key` in a dictionary (or a stream's dictionary); null when absent or not a
// dictionary.
QPDFObjectHandle get(QPDFObjectHandle object, std::string_view key);
bool has(QPDFObjectHandle object, std::string_view key);

// A name without its slash; nothing when the object is not a name.
std::optional<std::string> name(QPDFObjectHandle object);
// `get(object, key)` as a name.
std::optional<std::string> nameAt(QPDFObjectHandle object, std::string_view key);
// A text string decoded to UTF-8 (PDFDocEncoding or UTF-16BE); nothing when not a string.
std::optional<std::string> text(QPDFObjectHandle object);
std::optional<std::string> textAt(QPDFObjectHandle object, std::string_view key);
// An integer value; nothing when not an integer or out of the int range.
std::optional<long long> integerAt(QPDFObjectHandle object, std::string_view key);
// A boolean value; nothing when not a boolean.
std::optional<bool> booleanAt(QPDFObjectHandle object, std::string_view key);

// The decoded data of a stream, or nothing when it is not a stream or cannot be decoded.
std::optional<std::string> streamData(QPDFObjectHandle stream);

// "(12 0 obj PDStructElem)" for an indirect object, "(PDStructElem)" for a direct one: the part
// of a report context that names the object, so a reader can find it in the file.
std::string label(QPDFObjectHandle object, std::string_view type);

} // namespace PdfObjects

} // namespace pelorin::validator
