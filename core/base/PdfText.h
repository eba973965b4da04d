#pragma once

#include <string>
#include <string_view>

// The one rule for texts that come out of a PDF before they enter a record: a record's text is
// always well-formed UTF-8, whatever bytes the file holds. Pure functions, safe from any thread.
namespace pelorin::PdfText {

// `text` as well-formed UTF-8: each maximal ill-formed subsequence becomes one U+FFFD
// REPLACEMENT CHARACTER. A text string is first decoded to UTF-8 (PDFDocEncoding, UTF-16BE or
// UTF-8 with its byte order mark), then passed through this.
std::string wellFormed(std::string text);

// A PDF name's bytes (without the slash) as UTF-8 text that keeps them all: the bytes of
// well-formed UTF-8 sequences stand as they are, every other byte and every "#" is written as
// "#" and two upper-case hexadecimal digits, as PDF name syntax writes them ("Rectangle#C2" for
// the bytes "Rectangle" and C2).
std::string nameText(std::string_view bytes);

// The bytes of the name that nameText() wrote as `text`, so that an edit naming it finds it
// again. A "#" not followed by two hexadecimal digits stands for itself.
std::string nameBytes(std::string_view text);

} // namespace pelorin::PdfText
