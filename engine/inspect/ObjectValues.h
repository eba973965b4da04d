#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Plain values read from PDF objects the way every object reader of the engine needs them:
// type-checked first (a wrong type reads as "none", never as a qpdf warning or exception), texts
// always well-formed UTF-8, numbers always finite.
namespace pelorin::engine::ObjectValues {

// A text string decoded to UTF-8 (PDFDocEncoding, UTF-16BE or UTF-8 with its byte order mark);
// ill-formed sequences become U+FFFD. Empty for anything that is no string.
std::string text(QPDFObjectHandle value);

// A name without its slash as text, such as "Table" for /Table (PdfText::nameText: bytes that
// are no UTF-8 written as "#xx"); empty for anything that is no name.
std::string name(QPDFObjectHandle value);

// The name object that name() reads as `text` (PdfText::nameBytes: "#xx" stands for its byte),
// so that a name an edit took from a record is written back with the bytes it had. Its unparse()
// escapes whitespace and delimiters, so it stays one token wherever it is written.
QPDFObjectHandle newName(std::string_view text);

// An integer; nothing for anything that is no integer.
std::optional<std::int64_t> integer(QPDFObjectHandle value);

// "<obj> <gen>" of an indirect object; empty for a direct one.
std::string reference(QPDFObjectHandle object);
std::string reference(QPDFObjGen objectGeneration);

// A rectangle array [x0 y0 x1 y1] with its corners ordered (x0 <= x1, y0 <= y1); nothing when
// it is no array of four numbers. Coordinates beyond 1e9 in size are clamped.
std::optional<std::array<double, 4>> rectangle(QPDFObjectHandle value);

// The decoded data of a stream, or nothing when `object` is no stream, its filters cannot be
// decoded or it decodes to more than `limit` bytes (so a small compressed stream cannot expand
// without bound).
std::optional<std::string> streamData(QPDFObjectHandle object, std::size_t limit);

// The dictionary's value for `key`, or null when `object` is no dictionary.
QPDFObjectHandle member(QPDFObjectHandle object, const std::string& key);

} // namespace pelorin::engine::ObjectValues
