/*
 * Builds HTML fragments as strings. Text is escaped first, then wrapped in cells by `row`, and the
 * joined rows are passed to `table`.
 */
#include "core/evidence/HTMLText.h"

namespace pelorin::HTMLText {

// Works in one pass over the source characters, so the ampersand of an inserted reference is not
// escaped again: "a<b&c" gives "a&lt;b&amp;c". Bytes of multi-byte UTF-8 characters match no case
// and are copied as they are.
std::string escape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&#39;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string escapeLines(std::string_view text) {
    std::string result;
    // Escaping comes before the line breaks are inserted; the other way round, the "<br>" markup
    // would itself be escaped and show up as text.
    for (const char c : escape(text)) {
        if (c == '\n')
            result += "<br>";
        else
            result += c;
    }
    return result;
}

std::string table(std::string_view caption, const std::vector<std::string_view>& columns,
                  const std::string& rows) {
    std::string result = "<table><caption>";
    result += caption;
    result += "</caption><thead><tr>";
    for (const std::string_view column : columns) {
        result += "<th scope=\"col\">";
        result += column;
        result += "</th>";
    }
    result += "</tr></thead><tbody>";
    result += rows;
    result += "</tbody></table>";
    return result;
}

// With no cells the row holds just its header.
std::string row(std::string_view header, const std::vector<std::string>& cells) {
    std::string result = "<tr><th scope='row'>";
    result += header;
    result += "</th>";
    for (const std::string& cell : cells) {
        result += "<td>";
        result += cell;
        result += "</td>";
    }
    result += "</tr>";
    return result;
}

} // namespace pelorin::HTMLText
