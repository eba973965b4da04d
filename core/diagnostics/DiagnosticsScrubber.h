#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keeps an error message for the diagnostics report only when it cannot identify a document or a
// file: no path, URL, file name, hash, UUID, token, e-mail address, quoted text or text of the
// open document. Stateless; safe from any thread.
namespace pelorin::DiagnosticsScrubber {

// The longest message kept, in user-perceived characters.
inline constexpr std::size_t maximumLength = 300;

// The trimmed message, or nothing when it is empty, too long, or may identify a document.
// `documentStrings` are the open document's names and titles; each of 3 or more characters
// (after trimming) rejects a message containing it in any letter case.
std::optional<std::string> clean(std::string_view message,
                                 const std::vector<std::string>& documentStrings);

} // namespace pelorin::DiagnosticsScrubber
