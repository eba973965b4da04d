#pragma once

// Escaping and table markup shared by the HTML reports. Reports are built by plain
// concatenation, so every text taken from a record goes through `escape` first.

#include <string>
#include <string_view>
#include <vector>

namespace pelorin::HTMLText {

// Replaces "&" first, then "<", ">", the double quote and the apostrophe by their character
// references; nothing else changes (line feeds stay line feeds).
std::string escape(std::string_view text);

// `escape`, then every line feed becomes "<br>".
std::string escapeLines(std::string_view text);

// "<table><caption>…</caption><thead><tr>" with one `th scope="col"` per column, "</tr></thead>
// <tbody>", the rows as given and "</tbody></table>". Caption and columns are inserted as given.
std::string table(std::string_view caption, const std::vector<std::string_view>& columns,
                  const std::string& rows);

// "<tr><th scope='row'>" header, then each cell in its own `td`, "</tr>". Inserted as given.
std::string row(std::string_view header, const std::vector<std::string>& cells);

} // namespace pelorin::HTMLText
